// The settings files: line reading, atomic writing, errors by cause, and loading and saving on the form.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Fixture.h"
#include "base/Errors.h"
#include "tuning/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

TEST(ReadSettingsLines, LineEndsAndMissingLines) {
  TempGameFolder folder;
  // Three lines are asked for in every case, so shorter files show the padding with empty strings
  // and the four-line file shows the cut. Spaces are kept: " 30 " comes back untrimmed.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"1\r\n2\r\n3\r\n", {"1", "2", "3"}},
      {"1\n2\n3", {"1", "2", "3"}},          // LF alone, last line unterminated
      {"1\r2\r\n3\r\n", {"12", "3", ""}},   // a lone CR is dropped
      {"1\r\n", {"1", "", ""}},             // lines after the end read as empty
      {"", {"", "", ""}},
      {"1\r\n2\r\n3\r\n4\r\n", {"1", "2", "3"}},  // later lines are ignored
      {" 30 \r\n\r\n\r\r\n", {" 30 ", "", ""}},
  };
  for (const auto& [bytes, lines] : cases) {
    folder.Write("f.txt", bytes);
    // PrintToString escapes CR and LF, so a failure shows which line ends the case had.
    EXPECT_EQ(ReadSettingsLines("f.txt", 3), lines) << testing::PrintToString(std::string(bytes));
  }
  // A line has no length limit: all 10000 characters come back, with no cut and no spill into the
  // next line.
  folder.Write("long.txt", std::string(10000, '7') + "\r\n1\r\n");
  EXPECT_EQ(ReadSettingsLines("long.txt", 2)[0].size(), 10000u);
}

TEST(ReadSettingsLines, ErrorsByCause) {
  TempGameFolder folder;
  fs::create_directory(folder.Path / "dir.txt");
  EXPECT_EQ(MessageOf<EInOutError>([] { ReadSettingsLines("missing.txt", 3); }), "File not found");
  // 300 characters is more than the 255 bytes that common Linux file systems allow for one name.
  EXPECT_EQ(MessageOf<EInOutError>([] { ReadSettingsLines(std::string(300, 'n'), 3); }), "Invalid filename");
  // On Linux a directory can be opened for reading, and only the read fails, with EISDIR. That
  // code has no text of its own, so the message carries its number.
  EXPECT_EQ(MessageOf<EInOutError>([] { ReadSettingsLines("dir.txt", 3); }), "I/O error " + std::to_string(EISDIR));
}

// These numbers are not errno values throughout: access denied is 5 here, while EACCES is 13 on
// Linux. A code without a text, such as 32, is shown as a number.
TEST(InOutErrorMessage, KnownCodesAndTheRest) {
  const std::pair<int, const char*> cases[] = {
      {2, "File not found"},      {3, "Invalid filename"},        {4, "Too many open files"},
      {5, "File access denied"},  {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {32, "I/O error 32"},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(InOutErrorMessage(code), message);
}

TEST(WriteSettingsLines, WritesCrLfLinesAndReplacesTheFile) {
  TempGameFolder folder;
  // Longer than the new contents, so overwriting without truncating would leave a visible tail.
  folder.Write("f.txt", "old contents that are longer\r\n");
  WriteSettingsLines("f.txt", {"2", "-60"});
  EXPECT_EQ(folder.Read("f.txt"), "2\r\n-60\r\n");
  EXPECT_EQ(ReadSettingsLines("f.txt", 3), (std::vector<std::string>{"2", "-60", ""}));
  // The new contents go through a temporary file named after the target; none may be left once the
  // write is done.
  EXPECT_FALSE(fs::exists(folder.Path / "f.txt.tmp"));
}

TEST(WriteSettingsLines, FailureLeavesWhatWasThere) {
  TempGameFolder folder;
  // A file cannot be renamed over a directory, so the write fails at its last step. The folder
  // inside shows that the target was not removed to make room, and the temporary file has to be
  // cleaned up on this path too.
  fs::create_directory(folder.Path / "dir.txt");
  fs::create_directory(folder.Path / "dir.txt" / "inside");
  EXPECT_NE(MessageOf<EInOutError>([] { WriteSettingsLines("dir.txt", {"1"}); }), "");
  EXPECT_TRUE(fs::is_directory(folder.Path / "dir.txt" / "inside"));
  EXPECT_FALSE(fs::exists(folder.Path / "dir.txt.tmp"));
  EXPECT_EQ(MessageOf<EInOutError>([] { WriteSettingsLines("no-such-folder/f.txt", {"1"}); }), "File not found");
}

TEST(WriteSettingsLines, ProtectedFileOrFolderIsAccessDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempGameFolder folder;
  folder.Write("f.txt", "1\r\n");
  // Replacing a file by rename needs write permission on the folder only, so a read-only file
  // would be replaced without complaint unless the writer checks the file itself.
  fs::permissions(folder.Path / "f.txt", fs::perms::owner_read);
  EXPECT_EQ(MessageOf<EInOutError>([] { WriteSettingsLines("f.txt", {"2"}); }), "File access denied");
  EXPECT_EQ(folder.Read("f.txt"), "1\r\n");
  // The file is made writable again so that the second refusal can come only from the folder,
  // where no new file can be created.
  fs::permissions(folder.Path / "f.txt", fs::perms::owner_all);
  fs::permissions(folder.Path, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(MessageOf<EInOutError>([] { WriteSettingsLines("f.txt", {"2"}); }), "File access denied");
  // Restored so that the folder can be emptied and removed afterwards.
  fs::permissions(folder.Path, fs::perms::owner_all);
  EXPECT_EQ(folder.Read("f.txt"), "1\r\n");
}

// Start-up reads, on the whole form.

TEST(LoadSettings, ReadsTheFourFilesAndShowsTheMenu) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  const TGameForm& form = fixture.Form();
  EXPECT_TRUE(game.Errors.empty());
  EXPECT_EQ(form.ShipSize, 2);
  EXPECT_EQ(form.MaxFps, 60);
  EXPECT_EQ(form.XWingParams.TurnStep, 8);
  EXPECT_EQ(form.TieFigParams.HitPoints, 2);
  EXPECT_EQ(form.TieDefParams.HitPoints, 4);
  EXPECT_EQ(form.ScreenState, ssMainMenu);
  EXPECT_TRUE(form.FrameLimit);
  EXPECT_FALSE(form.ShowStats);
  // The menu's interval, set only when loading has gone through. The tests below use it to tell a
  // completed start from one cut short, which stays at 10 ms.
  EXPECT_EQ(form.DXTimer->Interval, 100u);
  EXPECT_FALSE(form.DXDraw->Options.Contains(doFullScreen));
}

TEST(LoadSettings, FiveLineShipFileStopsAtTheSixthValue) {
  GameFixture fixture;
  // The missing sixth line reads as an empty string, which does not convert to a number.
  // ReloadTime, the fifth value, is already stored by then, and HitPoints stays 0.
  fixture.Folder.Write("x_wing.txt", "5\r\n10\r\n20\r\n8\r\n10\r\n");
  THeadless& game = fixture.Start();
  const TGameForm& form = fixture.Form();
  EXPECT_EQ(game.Errors, std::vector<std::string>{"'' is not a valid integer value."});
  EXPECT_EQ(form.XWingParams.ReloadTime, 10);
  EXPECT_EQ(form.XWingParams.HitPoints, 0);
  EXPECT_EQ(form.TieFigParams.MaxSpeed, 0);  // later files are not read
  EXPECT_EQ(form.ScreenState, ssMainMenu);
  EXPECT_EQ(form.DXTimer->Interval, 10u);    // the menu never got its 100 ms
}

TEST(LoadSettings, MissingLastFileKeepsWhatWasRead) {
  GameFixture fixture;
  // The files are read in the order gamelogic, x_wing, tiefig, tiedef, so losing the last one
  // costs only the TieDefParams.
  fs::remove(fixture.Folder.Path / "tiedef.txt");
  THeadless& game = fixture.Start();
  const TGameForm& form = fixture.Form();
  EXPECT_EQ(game.Errors, std::vector<std::string>{"File not found."});
  EXPECT_EQ(form.ShipSize, 2);
  EXPECT_EQ(form.MaxFps, 60);
  EXPECT_EQ(form.XWingParams.HitPoints, 10);
  EXPECT_EQ(form.TieFigParams.HitPoints, 2);
  EXPECT_EQ(form.TieDefParams.MaxSpeed, 0);
  EXPECT_EQ(form.DXTimer->Interval, 10u);
  game.Frames(3);
  EXPECT_GT(form.MenuGlow[0], 0);  // the menu runs
}

TEST(LoadSettings, NoSettingsAtAll) {
  // The fixture is told not to write the default files. The first read already fails, so there is
  // a single error and every setting checked here stays 0.
  GameFixture fixture(false);
  THeadless& game = fixture.Start();
  EXPECT_EQ(game.Errors, std::vector<std::string>{"File not found."});
  EXPECT_EQ(fixture.Form().ShipSize, 0);
  EXPECT_EQ(fixture.Form().MaxFps, 0);
}

TEST(LoadSettings, OnlyTheExactWordYesStartsInFullScreen) {
  const std::pair<const char*, bool> cases[] = {
      {"yes", true}, {"Yes", false}, {"yes ", false}, {"YES", false}, {"", false}, {"no", false},
  };
  for (const auto& [third, fullScreen] : cases) {
    GameFixture fixture;
    // The word is the third line of gamelogic.txt and is compared exactly, with case and trailing
    // spaces counting. Any other text means a window and is no error.
    fixture.Folder.Write("gamelogic.txt", std::string("2\r\n60\r\n") + third + "\r\n");
    fixture.Start();
    const TGameForm& form = fixture.Form();
    EXPECT_EQ(form.DXDraw->Options.Contains(doFullScreen), fullScreen) << '"' << third << '"';
    EXPECT_EQ(form.BorderStyle(), fullScreen ? bsNone : bsSizeable) << '"' << third << '"';
    EXPECT_EQ(form.DXDraw->Cursor(), fullScreen ? crNone : crDefault) << '"' << third << '"';
    EXPECT_EQ(form.TieDefParams.HitPoints, 4) << '"' << third << '"';  // reading went on
  }
}

TEST(LoadSettings, DivisorsBelowOneAreRefusedWhereRead) {
  struct Case {
    const char* File;
    const char* Bytes;
    const char* Error;
  };
  // ShipSize, MaxFps and TurnStep must be at least 1. The message names the file, the line and the
  // field, so a player can find the value to correct.
  const Case cases[] = {
      {"gamelogic.txt", "0\r\n60\r\n",
       "gamelogic.txt, line 1: ShipSize 0 is below the smallest allowed value 1."},
      {"gamelogic.txt", "2\r\n-5\r\n",
       "gamelogic.txt, line 2: MaxFps -5 is below the smallest allowed value 1."},
      {"tiefig.txt", "3\r\n10\r\n20\r\n0\r\n20\r\n2\r\n",
       "tiefig.txt, line 4: TurnStep 0 is below the smallest allowed value 1."},
  };
  for (const Case& c : cases) {
    GameFixture fixture;
    fixture.Folder.Write(c.File, c.Bytes);
    THeadless& game = fixture.Start();
    EXPECT_EQ(game.Errors, std::vector<std::string>{c.Error});
    // Still 10 ms: the refusal stopped loading before the menu could set its 100 ms.
    EXPECT_EQ(fixture.Form().DXTimer->Interval, 10u);
  }
  // Fields before the refused one keep their values; the refused one and the rest stay 0.
  GameFixture fixture;
  fixture.Folder.Write("tiefig.txt", "3\r\n10\r\n20\r\n0\r\n20\r\n2\r\n");
  fixture.Start();
  const TGameForm& form = fixture.Form();
  EXPECT_EQ(form.TieFigParams.Brake, 20);
  EXPECT_EQ(form.TieFigParams.TurnStep, 0);
  EXPECT_EQ(form.TieFigParams.ReloadTime, 0);
  EXPECT_EQ(form.TieDefParams.MaxSpeed, 0);
}

// Saving, on the whole form.

TEST(SaveSettings, WritesTwoFilesThatReadBack) {
  GameFixture fixture;
  fixture.Start();
  TGameForm& form = fixture.Form();
  form.ShipSize = 3;
  form.MaxFps = 45;
  // A negative number, a zero and the largest int32_t must survive the round trip. The fourth
  // value, TurnStep, has to stay at 1 or more, or the second start would refuse the file.
  form.XWingParams = {9, 11, -12, 4, 0, 2147483647};
  form.SaveSettings();
  EXPECT_EQ(fixture.Folder.Read("gamelogic.txt"), "3\r\n45\r\n");
  EXPECT_EQ(fixture.Folder.Read("x_wing.txt"), "9\r\n11\r\n-12\r\n4\r\n0\r\n2147483647\r\n");
  // Saving covers gamelogic.txt and x_wing.txt only; the fighter's file keeps its default
  // contents.
  EXPECT_EQ(fixture.Folder.Read("tiefig.txt"), "3\r\n10\r\n20\r\n4\r\n20\r\n2\r\n");

  // The first game is destroyed before the second starts in the same folder, so the values checked
  // below can come only from the files.
  fixture.Game.reset();
  THeadless& again = fixture.Start();
  EXPECT_TRUE(again.Errors.empty());
  EXPECT_EQ(fixture.Form().ShipSize, 3);
  EXPECT_EQ(fixture.Form().MaxFps, 45);
  EXPECT_EQ(fixture.Form().XWingParams.Brake, -12);
  EXPECT_EQ(fixture.Form().XWingParams.HitPoints, 2147483647);
}

TEST(SaveSettings, KeepsTheFullScreenLine) {
  GameFixture fixture;
  fixture.Folder.Write("gamelogic.txt", "2\r\n60\r\nyes\r\n");
  fixture.Start();
  // The third line has to be written back, or a save would silently turn full screen off at the
  // next start. When there was no third line, none is added, as the two-line result in the test
  // above shows.
  fixture.Form().SaveSettings();
  EXPECT_EQ(fixture.Folder.Read("gamelogic.txt"), "2\r\n60\r\nyes\r\n");
}

TEST(SaveSettings, FailedSecondFileLeavesTheFirstReplaced) {
  GameFixture fixture;
  fixture.Start();
  TGameForm& form = fixture.Form();
  fs::remove(fixture.Folder.Path / "x_wing.txt");
  // A directory under the file's name makes the second write fail after the first has succeeded.
  // Each file is replaced atomically, but the pair is not: gamelogic.txt already holds the new
  // ShipSize of 4 and is not rolled back.
  fs::create_directory(fixture.Folder.Path / "x_wing.txt");
  form.ShipSize = 4;
  EXPECT_THROW(form.SaveSettings(), EInOutError);
  EXPECT_EQ(fixture.Folder.Read("gamelogic.txt"), "4\r\n60\r\n");
  EXPECT_TRUE(fs::is_directory(fixture.Folder.Path / "x_wing.txt"));
  EXPECT_FALSE(fs::exists(fixture.Folder.Path / "x_wing.txt.tmp"));
}

TEST(SaveSettings, FailedFirstFileWritesNothing) {
  GameFixture fixture;
  fixture.Start();
  TGameForm& form = fixture.Form();
  fs::remove(fixture.Folder.Path / "gamelogic.txt");
  // gamelogic.txt is written first, so its failure ends the save before x_wing.txt is touched, and
  // the 99 set below never reaches the disk.
  fs::create_directory(fixture.Folder.Path / "gamelogic.txt");
  form.XWingParams.MaxSpeed = 99;
  EXPECT_THROW(form.SaveSettings(), EInOutError);
  EXPECT_EQ(fixture.Folder.Read("x_wing.txt"), "5\r\n10\r\n20\r\n8\r\n10\r\n10\r\n");
}

}  // namespace
