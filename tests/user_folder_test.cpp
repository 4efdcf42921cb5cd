// The player's own folder for --home: where it is, finding the delivered files, seeding it
// without ever overwriting what the player has.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "Fixture.h"
#include "programs/UserFolder.h"

namespace fs = std::filesystem;

namespace {

// A share folder holding the first `count` delivered files (the playable defaults), under the
// scratch folder.
fs::path WriteDelivered(const TempGameFolder& scratch, const std::string& where, int count = 4) {
  // Parent folders are made too, so the place may be nested, such as usr/share/vantor.
  fs::create_directories(scratch.Path / where);
  // The files go in by their order in DefaultSettingsFiles: gamelogic.txt, x_wing.txt, tiefig.txt,
  // tiedef.txt. A count of 3 thus leaves out tiedef.txt, and 2 leaves out tiefig.txt as well.
  for (int i = 0; i < count; ++i)
    scratch.Write(where + "/" + DefaultSettingsFiles[i].first, DefaultSettingsFiles[i].second);
  return scratch.Path / where;
}

// The data home counts only when it is an absolute path; unset, empty or relative, it gives way to
// .local/share under HOME. When HOME is no absolute path either, the call must throw, with HOME
// named in the message.
TEST(UserFolder, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* XdgDataHome;
    const char* Home;
    const char* Expected;  // empty: refused
  };
  const Case cases[] = {
      {"/data", "/home/p", "/data/vantor"},
      {nullptr, "/home/p", "/home/p/.local/share/vantor"},
      {"", "/home/p", "/home/p/.local/share/vantor"},
      {"relative/data", "/home/p", "/home/p/.local/share/vantor"},
      {nullptr, nullptr, ""},
      {"", "", ""},
      {"relative", "home/p", ""},
  };
  for (const Case& c : cases) {
    // A std::string cannot be made from a null pointer, so an unset variable is spelled out.
    SCOPED_TRACE(std::string(c.XdgDataHome ? c.XdgDataHome : "(unset)") + " " + (c.Home ? c.Home : "(unset)"));
    if (*c.Expected) {
      EXPECT_EQ(UserFolderPath(c.XdgDataHome, c.Home), fs::path(c.Expected));
    } else {
      EXPECT_NE(MessageOf<EUserFolderError>([&] { UserFolderPath(c.XdgDataHome, c.Home); }).find("HOME"), std::string::npos);
    }
  }
}

// A delivery can lie in share/vantor beside the program's folder, as for usr/games/vantor, or in
// share/vantor inside that folder, as for build/vantor.
TEST(UserFolder, FindsTheDeliveredFilesInstalledOrInTheBuildFolder) {
  TempGameFolder scratch;
  const fs::path installed = WriteDelivered(scratch, "usr/share/vantor");
  EXPECT_EQ(DeliveredFolder(scratch.Path / "usr/games/vantor"), installed);
  const fs::path built = WriteDelivered(scratch, "build/share/vantor");
  EXPECT_EQ(DeliveredFolder(scratch.Path / "build/vantor"), built);

  // An incomplete share folder is no delivery; the message names where it looked.
  WriteDelivered(scratch, "opt/share/vantor", 3);
  const std::string message = MessageOf<EUserFolderError>([&] { DeliveredFolder(scratch.Path / "opt/games/vantor"); });
  // Both places must be named: the one beside opt/games, which holds only three of the files, and
  // the one inside it, which does not exist.
  EXPECT_NE(message.find((scratch.Path / "opt/share/vantor").string()), std::string::npos) << message;
  EXPECT_NE(message.find((scratch.Path / "opt/games/share/vantor").string()), std::string::npos) << message;
}

// SeedUserFolder returns the names of the files it put in place, so the three runs here give four
// names, then one, then none.
TEST(UserFolder, SeedsAFreshFolderAndKeepsWhatThePlayerHas) {
  TempGameFolder scratch;
  const fs::path delivered = WriteDelivered(scratch, "share");
  const fs::path folder = scratch.Path / "home/.local/share/vantor";

  EXPECT_EQ(SeedUserFolder(folder, delivered).size(), 4u);
  for (const auto& [name, bytes] : DefaultSettingsFiles)
    EXPECT_EQ(scratch.Read(fs::path("home/.local/share/vantor") / name), bytes);

  // A changed file stays, a removed one comes back, and no temporary file is left behind.
  scratch.Write("home/.local/share/vantor/gamelogic.txt", "4\r\n30\r\nyes\r\n");
  fs::remove(folder / "tiedef.txt");
  EXPECT_EQ(SeedUserFolder(folder, delivered), std::vector<std::string>{"tiedef.txt"});
  EXPECT_EQ(scratch.Read("home/.local/share/vantor/gamelogic.txt"), "4\r\n30\r\nyes\r\n");
  EXPECT_EQ(scratch.Read("home/.local/share/vantor/tiedef.txt"), DefaultSettingsFiles[3].second);
  // Just the four settings files: a leftover temporary file would make it five.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
  EXPECT_TRUE(SeedUserFolder(folder, delivered).empty());
}

TEST(UserFolder, RefusesWhatItCannotDoAndLeavesNoHalfFiles) {
  TempGameFolder scratch;
  scratch.Write("in-the-way", "a file, not a folder");
  const fs::path delivered = WriteDelivered(scratch, "share", 2);

  std::string message = MessageOf<EUserFolderError>([&] { SeedUserFolder(scratch.Path / "in-the-way", delivered); });
  EXPECT_NE(message.find("cannot make the folder"), std::string::npos) << message;
  // The refusal must leave the file that stands in the folder's place untouched.
  EXPECT_EQ(scratch.Read("in-the-way"), "a file, not a folder");

  // The third delivered file is missing: the first two arrive, the third is named, nothing else.
  const fs::path folder = scratch.Path / "player";
  message = MessageOf<EUserFolderError>([&] { SeedUserFolder(folder, delivered); });
  EXPECT_NE(message.find("tiefig.txt"), std::string::npos) << message;
  EXPECT_TRUE(fs::exists(folder / "x_wing.txt"));
  // A half-written or temporary file for tiefig.txt would show up as a third entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(UserFolder, PrepareSeedsFromTheCopyBesideTheBuild) {
  TempGameFolder scratch;
  const char* previous = std::getenv("XDG_DATA_HOME");
  // The pointer from getenv may not survive the setenv below, so the value is copied; afterwards
  // the pointer only tells set from unset.
  const std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", (scratch.Path / "data").c_str(), 1);
  const fs::path folder = PrepareUserFolder();
  // Put back before the checks, so that later tests in this process see the environment as it was.
  // A variable that was unset is unset again, not left empty.
  if (previous) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(folder, scratch.Path / "data/vantor");
  for (const char* name : DeliveredSettingsFiles) EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
}

}  // namespace

// Run with the no-hard-links library preloaded (see tests/CMakeLists.txt); elsewhere it skips.
TEST(UserFolderWithoutHardLinks, SeedsByExclusiveCreateAndStillKeepsWhatThePlayerHas) {
  TempGameFolder scratch;
  scratch.Write("probe", "");
  // Only a link refused with EPERM lets the test go on; a link that works, or fails for another
  // reason, skips it.
  if (::link((scratch.Path / "probe").c_str(), (scratch.Path / "probe-link").c_str()) == 0 || errno != EPERM)
    GTEST_SKIP() << "hard links work here";
  const fs::path delivered = WriteDelivered(scratch, "share");
  const fs::path folder = scratch.Path / "player";
  // An empty delivered file must still be copied and reported as seeded, not taken for a failed
  // copy.
  scratch.Write("share/tiefig.txt", "");
  fs::create_directories(folder);
  scratch.Write("player/x_wing.txt", "the player's own");

  // The list leaves out x_wing.txt because the player already had one; the others come in the
  // order of delivery.
  EXPECT_EQ(SeedUserFolder(folder, delivered), (std::vector<std::string>{"gamelogic.txt", "tiefig.txt", "tiedef.txt"}));
  EXPECT_EQ(scratch.Read("player/gamelogic.txt"), DefaultSettingsFiles[0].second);
  EXPECT_EQ(scratch.Read("player/x_wing.txt"), "the player's own");
  EXPECT_EQ(scratch.Read("player/tiefig.txt"), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);  // no .part left
}
