// One scratch working directory for the whole fuzz run, with the playable settings files in it.
#pragma once
#include <filesystem>

#include "tests/Fixture.h"

class TScratchFolder : public TempGameFolder {
 public:
  // Made on first use and entered; it holds nothing a previous input could have left behind
  // once Reset has run.
  static TScratchFolder& Get() {
    static TScratchFolder folder;
    return folder;
  }
  // Empties the folder and writes the playable settings files again.
  void Reset() const {
    for (const auto& entry : std::filesystem::directory_iterator(Path)) std::filesystem::remove_all(entry);
    WriteDefaults();
  }

 private:
  TScratchFolder() = default;
};
