// Frames run again exactly as the first time: kept rounds that once ran differently from a
// snapshot, and random scripts of extreme settings, console commands and keys, all under synctest
// as the script driver plays them, each printing what it prints unchecked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Fixture.h"
#include "programs/Script.h"
#include "support/RandomScripts.h"

namespace {

struct TPlayed {
  int Exit = 0;
  std::string Printed, Errors;
};

TPlayed Play(const std::vector<std::pair<std::string, std::string>>& files, const std::string& script) {
  TempGameFolder folder;
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
  std::istringstream in(script);
  std::ostringstream out, err;
  TPlayed played;
  played.Exit = RunScript(in, out, err);
  played.Printed = out.str();
  played.Errors = err.str();
  return played;
}

// The script with its first line, `synctest N`, given another depth (0: unchecked).
std::string AtDepth(const std::string& script, int depth) {
  return "synctest " + std::to_string(depth) + script.substr(script.find('\n'));
}

void ExpectPassesAsUnchecked(const std::vector<std::pair<std::string, std::string>>& files, const std::string& script,
                             std::initializer_list<int> depths) {
  const TPlayed unchecked = Play(files, AtDepth(script, 0));
  ASSERT_EQ(unchecked.Exit, 0) << unchecked.Errors;
  for (int depth : depths) {
    SCOPED_TRACE("synctest " + std::to_string(depth));
    const TPlayed checked = Play(files, AtDepth(script, depth));
    EXPECT_EQ(checked.Exit, 0);
    EXPECT_EQ(checked.Errors, "");
    EXPECT_EQ(checked.Printed, unchecked.Printed);
  }
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each folder holds the settings files and the script; the script's console Return ran an end
// screen from a ship's draw step, whose keys came from the keyboard as it stood when run again.
TEST(SynctestScripts, KeptRoundsRunAgainAsTheFirstTime) {
  const char* const rounds[] = {"end-screen-after-console", "lost-screen-paused", "creation-numbers",
                                "sprite-count-alt-f4"};
  for (const char* round : rounds) {
    SCOPED_TRACE(round);
    const std::filesystem::path folder = std::filesystem::path(VANTOR_SYNCTEST_ROUNDS) / round;
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {"gamelogic.txt", "x_wing.txt", "tiefig.txt", "tiedef.txt"})
      files.emplace_back(name, ReadFile(folder / name));
    const std::string script = ReadFile(folder / "script.txt");
    ASSERT_EQ(script.rfind("synctest 8\n", 0), 0u);
    ExpectPassesAsUnchecked(files, script, {8, 1});
  }
}

// F12 run again names its picture as the first time and writes no second file, as a replay's F12
// does: the name shows in the message log, which the snapshots hold.
TEST(SynctestScripts, AScreenshotRunAgainKeepsItsNameAndIsWrittenOnce) {
  TempGameFolder folder;
  folder.WriteDefaults();
  const std::string script =
      "synctest 4\nkeydown Return\nframes 2\nkeyup Return\nframes 3\nkey F12\nframes 6\nprint MessageText[0]\n";
  std::istringstream in(script);
  std::ostringstream out, err;
  EXPECT_EQ(RunScript(in, out, err), 0);
  EXPECT_EQ(err.str(), "");
  const auto pictures = std::distance(std::filesystem::directory_iterator(folder.Path / "screenshots"),
                                      std::filesystem::directory_iterator());
  EXPECT_EQ(pictures, 1);
  EXPECT_NE(out.str().find("MessageText[0]=Screenshot saved: vantor-"), std::string::npos) << out.str();
}

TEST(SynctestScripts, RandomScriptsPass) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const TRandomScript round = RandomScript(seed, 8);
    ExpectPassesAsUnchecked(round.Files, round.Script, {8});
  }
}

}  // namespace
