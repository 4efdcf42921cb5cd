// A round recorded in the real window (Xvfb, real key presses: flying, firing, a console command,
// F12) plays again on the script driver to the same end: the same screenshots byte for byte, the
// same final picture as the window showed, the same fields.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fixture.h"
#include "support/WindowTesting.h"

namespace {

using namespace std::chrono_literals;
using namespace windowtest;
namespace fs = std::filesystem;

// Reads a folder's files whole into a map from bare name to bytes. A missing folder gives an empty
// map, because the error_code overload does not throw, so the size checks in the test catch it.
// The map sorts by name, which decides what begin() returns.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

class RecordedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Server = StartXServer(Display, "1024x768");
    Folder.WriteDefaults();
  }
  void TearDown() override {
    // The game goes first, while the X server it draws on is still running.
    Stop(Game);
    Stop(Server);
  }
  void Press(const std::string& key, std::chrono::milliseconds time = 150ms) {
    Shell("xdotool keydown " + key);
    std::this_thread::sleep_for(time);
    Shell("xdotool keyup " + key);
    std::this_thread::sleep_for(100ms);
  }

  TempGameFolder Folder;
  std::string Display;
  pid_t Server = 0, Game = 0;
};

TEST_F(RecordedWindow, PlaysAgainOnTheScriptDriverToTheSameEnd) {
  {
    Game = Spawn({VANTOR_BINARY}, Folder.Path.string());
    // With --sync, xdotool waits until a visible window matches. Its output ends in a newline,
    // which is stripped below before the id goes into other commands.
    std::string window = Shell("xdotool search --sync --onlyvisible --name '^Vantor by' 2>/dev/null | head -n 1");
    while (!window.empty() && window.back() == '\n') window.pop_back();
    ASSERT_FALSE(window.empty()) << "the game's window did not appear";
    Shell("xdotool windowfocus --sync " + window);
    std::this_thread::sleep_for(700ms);

    Press("Return", 300ms);  // the menu samples the keys ten times a second
    std::this_thread::sleep_for(300ms);
    Press("Right", 250ms);
    Press("Up", 700ms);
    Press("space", 400ms);
    Press("q", 300ms);
    Press("w", 500ms);
    Press("Insert");
    Press("Tab");
    Shell("xdotool type --delay 50 'x wing'");
    Press("Return");
    Shell("xdotool type --delay 50 'max speed'");
    Press("Return");
    // This is the value that the replay must end with, printed below as XWingParams.MaxSpeed=9.
    Shell("xdotool type --delay 50 '9'");
    Press("Insert");
    Press("Up", 500ms);
    Press("F12");
    std::this_thread::sleep_for(300ms);
    Press("F1");  // paused: the picture holds still for the last screenshot and the comparison
    std::this_thread::sleep_for(300ms);
    Press("F12");
    // Grabbed from the X server while the round is paused, so it must equal end.bmp, which the
    // script driver writes at the end of the replay.
    Shell("import -display " + Display + " -window " + window + " -depth 8 " + (Folder.Path / "window.png").string());
    Press("Escape");
    std::this_thread::sleep_for(300ms);
    Stop(Game);
    // Cleared so that TearDown does not hand a stale process id to Stop.
    Game = 0;
    // Set only now: the recorded game had to draw in the real window, while the script driver
    // started below inherits these variables.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  const auto replays = FilesIn(Folder.Path / "replays");
  ASSERT_EQ(replays.size(), 1u);
  const std::string& replay = replays.begin()->second;
  const auto recordedShots = FilesIn(Folder.Path / "screenshots");
  ASSERT_EQ(recordedShots.size(), 2u);
  // The newlines on both sides make each pattern match a whole line of the replay, not part of a
  // longer one.
  for (const char* line : {"\nkeydown Right\n", "\nkeydown Space\n", "\nkeydown Q\n", "\nkeydown Insert\n", "\ntype x\n",
                           "\nkeydown F12\n", "\nkeydown Escape\n"})
    EXPECT_NE(replay.find(line), std::string::npos) << line << " is in the replay:\n" << replay;

  // Elsewhere, with other settings files, on the script driver.
  TempGameFolder elsewhere;
  // If the replay took its settings from these files, the round would run differently and the
  // screenshots would not match.
  elsewhere.Write("gamelogic.txt", "3\r\n20\r\n");
  elsewhere.Write("x_wing.txt", "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  elsewhere.Write("tiefig.txt", "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  elsewhere.Write("tiedef.txt", "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  // The added commands run after the recorded input, so they report and draw the state in which
  // the round ended.
  elsewhere.Write("replay.vantor", replay + "print ScreenState XWingParams.MaxSpeed DXTimer.Enabled MessageText[1]\nshot end.bmp\n");
  const std::string printed = Shell(std::string(VANTOR_SCRIPT) + " replay.vantor");
  const std::string lastShot = (--recordedShots.end())->first;
  EXPECT_EQ(printed, "ScreenState=1\nXWingParams.MaxSpeed=9\nDXTimer.Enabled=0\nMessageText[1]=Screenshot saved: " +
                         recordedShots.begin()->first + "\n");
  EXPECT_TRUE(FilesIn(elsewhere.Path / "screenshots") == recordedShots) << "the screenshots differ";
  // The AE metric counts differing pixels and is printed to stderr, hence the redirection; null:
  // discards the difference image.
  EXPECT_EQ(Shell("compare -metric AE " + (Folder.Path / "window.png").string() + " " +
                  (elsewhere.Path / "end.bmp").string() + " null: 2>&1"),
            "0")
      << "the window's last picture and the replay's differ";
}

}  // namespace
