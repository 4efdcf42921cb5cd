// Shared test helpers: a scratch game folder with settings files, the headless game, error messages.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <unistd.h>

#include "shell/GameForm.h"
#include "programs/Headless.h"

// Playable defaults: ships 50 x 50, a 60 frames-a-second cap, sturdy players.
inline constexpr std::pair<const char*, const char*> DefaultSettingsFiles[] = {
    {"gamelogic.txt", "2\r\n60\r\n"},
    {"x_wing.txt", "5\r\n10\r\n20\r\n8\r\n10\r\n10\r\n"},
    {"tiefig.txt", "3\r\n10\r\n20\r\n4\r\n20\r\n2\r\n"},
    {"tiedef.txt", "3\r\n10\r\n20\r\n4\r\n20\r\n4\r\n"}};

// A fresh working directory holding the given settings files (name -> exact bytes); the previous
// working directory comes back when it goes.
class TempGameFolder {
 public:
  TempGameFolder() : Previous(std::filesystem::current_path()) {
    Path = std::filesystem::temp_directory_path() /
           ("vantor-test-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
    std::filesystem::current_path(Path);
  }
  ~TempGameFolder() {
    std::filesystem::current_path(Previous);
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteDefaults() const {
    for (const auto& [name, bytes] : DefaultSettingsFiles) Write(name, bytes);
  }
  std::filesystem::path Path;

 private:
  std::filesystem::path Previous;
  static int& Counter() { static int n = 0; return n; }
};

// The message of the Error a call raises, or "" when it raises none.
template <typename Error, typename Call>
std::string MessageOf(Call call) {
  try {
    call();
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// The headless game started in a folder with the default settings files.
struct GameFixture {
  TempGameFolder Folder;
  std::unique_ptr<THeadless> Game;
  explicit GameFixture(bool writeDefaults = true) {
    if (writeDefaults) Folder.WriteDefaults();
  }
  THeadless& Start() {
    Game = std::make_unique<THeadless>();
    return *Game;
  }
  TGameForm& Form() { return *Game->Form; }
};
