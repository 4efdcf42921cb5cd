// A round recorded in the real window (Xvfb, real key presses: flying, firing, a console command,
// F12) plays again on the script driver to the same end: the same screenshots byte for byte, the
// same final picture as the window showed, the same fields. A round recorded headless plays in the
// window's player, which says over the picture that it is a replay and where it stands, and ends
// with Enter at the end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>

#include "Fixture.h"
#include "replay/Recorder.h"
#include "replay/Screenshots.h"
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
    std::string window = Shell("xdotool search --sync --onlyvisible --name '^Vantor by' 2>/dev/null | head -n 1");
    while (!window.empty() && window.back() == '\n') window.pop_back();
    ASSERT_FALSE(window.empty()) << "the game's window did not appear";
    Shell("xdotool windowfocus --sync " + window);
    ASSERT_TRUE(WaitFor([&] { return MenuTitleShows(ShotOf(Display, window)); })) << "the main menu did not show";

    // The round's recording starts with the round.
    ASSERT_TRUE(HoldUntil("Return", [this] { return FilesIn(Folder.Path / "replays").size() == 1; }))
        << "the round did not start";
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
    Shell("xdotool type --delay 50 '9'");
    Press("Insert");
    Press("Up", 500ms);
    Press("F12");
    Press("F1");  // paused: the picture holds still for the last screenshot and the comparison
    Press("F12");
    // The game takes the keys in order, however late: the second screenshot is of the paused picture.
    ASSERT_TRUE(WaitFor([this] { return FilesIn(Folder.Path / "screenshots").size() == 2; }));
    Shell("import -display " + Display + " -window " + window + " -depth 8 " + (Folder.Path / "window.png").string());
    Press("Escape");
    // Escape ends the round and its recording.
    EXPECT_TRUE(WaitFor([this] {
      const auto replays = FilesIn(Folder.Path / "replays");
      return !replays.empty() && replays.begin()->second.find("\nkeydown Escape\n") != std::string::npos;
    }));
    Stop(Game);
    Game = 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  const auto replays = FilesIn(Folder.Path / "replays");
  ASSERT_EQ(replays.size(), 1u);
  const std::string& replay = replays.begin()->second;
  const auto recordedShots = FilesIn(Folder.Path / "screenshots");
  ASSERT_EQ(recordedShots.size(), 2u);
  for (const char* line : {"\nkeydown Right\n", "\nkeydown Space\n", "\nkeydown Q\n", "\nkeydown Insert\n", "\ntype x\n",
                           "\nkeydown F12\n", "\nkeydown Escape\n"})
    EXPECT_NE(replay.find(line), std::string::npos) << line << " is in the replay:\n" << replay;

  // Elsewhere, with other settings files, on the script driver.
  TempGameFolder elsewhere;
  elsewhere.Write("gamelogic.txt", "3\r\n20\r\n");
  elsewhere.Write("x_wing.txt", "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  elsewhere.Write("tiefig.txt", "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  elsewhere.Write("tiedef.txt", "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  elsewhere.Write("replay.vantor", replay + "print ScreenState XWingParams.MaxSpeed DXTimer.Enabled MessageText[1]\nshot end.bmp\n");
  const std::string printed = Shell(std::string(VANTOR_SCRIPT) + " replay.vantor");
  // The first screenshot by the replay's order: two taken in one second are NAME.png, then
  // NAME-2.png, which sorts before it.
  const std::size_t firstShot = replay.find("\nscreenshot ") + std::string("\nscreenshot ").size();
  const std::string firstName = replay.substr(firstShot, replay.find('\n', firstShot) - firstShot);
  EXPECT_EQ(printed, "ScreenState=1\nXWingParams.MaxSpeed=9\nDXTimer.Enabled=0\nMessageText[1]=Screenshot saved: " +
                         firstName + "\n");
  EXPECT_TRUE(FilesIn(elsewhere.Path / "screenshots") == recordedShots) << "the screenshots differ";
  EXPECT_EQ(Shell("compare -metric AE " + (Folder.Path / "window.png").string() + " " +
                  (elsewhere.Path / "end.bmp").string() + " null: 2>&1"),
            "0")
      << "the window's last picture and the replay's differ";
}

// The replay player's line: its paper's colour, in the picture's top right corner.
bool LinePaper(const unsigned char* p) { return p[0] == 16 && p[1] == 16 && p[2] == 48; }
constexpr int LineBottom = 30, LineLeftmost = 380;  // the line's longest text stays right of it

// The leftmost column of the line's paper, or 640 when there is none.
int LineLeft(const Picture& picture) {
  for (int x = 0; x < 640; ++x)
    if (picture.Count(x, 0, x + 1, LineBottom, LinePaper) > 0) return x;
  return 640;
}

// Waits for the game to end on its own; its exit code, or -1 when it is still running.
int ExitOf(pid_t game, std::chrono::milliseconds limit) {
  for (auto waited = 0ms; waited < limit; waited += 50ms) {
    int status = 0;
    if (waitpid(game, &status, WNOHANG) == game) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(50ms);
  }
  return -1;
}

TEST_F(RecordedWindow, TheReplayPlayerSaysWhereItStandsAndEndsWithEnterAtTheEnd) {
  // A round two careless players lose, recorded on the headless game, which sees no X server: its
  // client libraries' leaks would be this test's.
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string replay;
  {
    GameFixture fixture;
    THeadless& game = fixture.Start();
    {
      TScreenshots screenshots(*game.Form, game.Input);
      TRecorder recorder(*game.Form, game.Input, game.Clock, screenshots, {game.Pads, game.Sound, game.Pilots});
      game.KeyDown(vk::Return);
      game.Frames(1);
      game.KeyUp(vk::Return);
      for (int frame = 0; frame < 20000 && fixture.Form().ScreenState == ssPlaying; ++frame) game.Frames(1);
      ASSERT_EQ(fixture.Form().ScreenState, ssLost);
    }
    const auto replays = FilesIn(fixture.Folder.Path / "replays");
    ASSERT_EQ(replays.size(), 1u);
    replay = replays.begin()->second;
  }
  unsetenv("SDL_VIDEODRIVER");
  setenv("DISPLAY", Display.c_str(), 1);
  Folder.Write("lost.vantor", replay);

  Game = Spawn({VANTOR_BINARY, "--replay", "lost.vantor"}, Folder.Path.string());
  std::string window = Shell("xdotool search --sync --onlyvisible --name '^Vantor by' 2>/dev/null | head -n 1");
  while (!window.empty() && window.back() == '\n') window.pop_back();
  ASSERT_FALSE(window.empty()) << "the game's window did not appear";
  Shell("xdotool windowfocus --sync " + window);
  Picture playing;
  EXPECT_TRUE(WaitFor([&] {
    playing = ShotOf(Display, window);
    return playing.Width == 640 && playing.Count(400, 0, 640, LineBottom, LinePaper) > 200;
  })) << "the line while it plays";
  ASSERT_EQ(playing.Width, 640);
  EXPECT_EQ(playing.Count(0, LineBottom, 640, 480, LinePaper), 0) << "nothing of it elsewhere";
  Press("Return");
  EXPECT_EQ(ExitOf(Game, 300ms), -1) << "Enter before the end steers nothing";

  Press("F1");
  EXPECT_TRUE(WaitFor([&] { return LineLeft(ShotOf(Display, window)) < LineLeft(playing) - 20; }))
      << "\"Paused\" joins the line";

  // The replay's own end, as the script driver shows it.
  Folder.Write("replay.vantor", replay + "shot end.bmp\n");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  Shell(std::string(VANTOR_SCRIPT) + " replay.vantor");  // in the folder, the working directory
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("SDL_VIDEODRIVER");
  const std::string withoutLine = " -fill black -draw 'rectangle " + std::to_string(LineLeftmost) + ",0 639," +
                                  std::to_string(LineBottom) + "' ";
  const std::string windowShot = (Folder.Path / "window.png").string(), masked = (Folder.Path / "window-masked.png").string(),
                    end = (Folder.Path / "end-masked.png").string();
  Shell("convert " + (Folder.Path / "end.bmp").string() + withoutLine + end);
  // Jumps of five seconds take it there, the lost screen: the picture is then the replay's own but
  // for the line.
  std::string difference;
  for (int jump = 0; jump < 100 && difference != "0"; ++jump) {
    Press("Right", 100ms);
    Shell("import -display " + Display + " -window " + window + " -depth 8 " + windowShot);
    Shell("convert " + windowShot + withoutLine + masked);
    difference = Shell("compare -metric AE " + masked + " " + end + " null: 2>&1");
  }
  EXPECT_EQ(difference, "0") << "the picture under the line never became the replay's end";
  const Picture ended = ShotOf(Display, window);
  EXPECT_GT(ended.Count(LineLeftmost, 0, 640, LineBottom, LinePaper), 200) << "the line at the end";

  Press("Return");
  EXPECT_EQ(ExitOf(Game, 10s), 0) << "Enter at the end ends the player";
  Game = 0;
}

}  // namespace
