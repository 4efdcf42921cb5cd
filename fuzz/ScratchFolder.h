// One scratch working directory for the whole fuzz run, with the playable settings files in it.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TScratchFolder {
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
    Write("gamelogic.txt", "2\r\n60\r\n");
    Write("x_wing.txt", "5\r\n10\r\n20\r\n8\r\n10\r\n10\r\n");
    Write("tiefig.txt", "3\r\n10\r\n20\r\n4\r\n20\r\n2\r\n");
    Write("tiedef.txt", "3\r\n10\r\n20\r\n4\r\n20\r\n4\r\n");
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path / name, std::ios::binary) << bytes;
  }
  std::filesystem::path Path;

 private:
  TScratchFolder() {
    Path = std::filesystem::temp_directory_path() / ("vantor-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Path);
    std::filesystem::current_path(Path);
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
};
