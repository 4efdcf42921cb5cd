// The real game in a real X window (Xvfb), driven by real key presses from xdotool and checked
// from screenshots: the menu, its cursor, starting a round, both players flying and firing; and
// what it plays, through SDL's disk audio driver.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Fixture.h"
#include "support/WindowTesting.h"

namespace {

using namespace std::chrono_literals;
using namespace windowtest;

// The entries' bands between y 191 and 339: which one glows brightest.
int BrightestEntry(const Picture& p) {
  const int bands[] = {191, 225, 264, 304, 339};
  int brightest = 0;
  long best = -1;
  for (int entry = 0; entry < 4; ++entry) {
    const long brightness = p.Brightness(263, bands[entry], 365, bands[entry + 1]) / (bands[entry + 1] - bands[entry]);
    if (brightness > best) {
      best = brightness;
      brightest = entry;
    }
  }
  return brightest;
}

bool ShotRed(const unsigned char* p) { return p[0] > 180 && p[1] < 140 && p[2] < 140; }

class WindowGame : public ::testing::Test {
 protected:
  void SetUp() override {
    Server = StartXServer(Display, "1024x768");
    // Ships 50 x 50, 60 frames a second, turning a 256th a step so that shots are fast (64 div 1
    // hundredths a step unit), no enemies for half a minute.
    Folder.Write("gamelogic.txt", "2\r\n60\r\n");
    Folder.Write("x_wing.txt", "6\r\n20\r\n20\r\n1\r\n6\r\n10\r\n");
    Folder.Write("tiefig.txt", "3\r\n10\r\n20\r\n4\r\n20\r\n2\r\n");
    Folder.Write("tiedef.txt", "3\r\n10\r\n20\r\n4\r\n20\r\n4\r\n");
    Game = Spawn({VANTOR_BINARY}, Folder.Path.string());
    WindowId = Shell("xdotool search --sync --onlyvisible --name '^Vantor by' 2>/dev/null | head -n 1");
    while (!WindowId.empty() && WindowId.back() == '\n') WindowId.pop_back();
    ASSERT_FALSE(WindowId.empty()) << "the game's window did not appear";
    Shell("xdotool windowfocus --sync " + WindowId);
    ASSERT_TRUE(WaitFor([this] { return MenuTitleShows(Shot()); })) << "the main menu did not show";
  }
  void TearDown() override {
    Stop(Game);
    Stop(Server);
  }

  Picture Shot() { return ShotOf(Display, WindowId); }
  // Return on the main menu, held until the round shows: the menu gone, both ships at the start.
  bool StartRound() {
    return HoldUntil("Return", [this] {
      const Picture round = Shot();
      return !MenuTitleShows(round) && round.Count(100, 100, 150, 150, ShipGrey) > 100;
    });
  }
  // Holds a key (an X keysym) for the given time: long enough for the game to sample it.
  void Hold(const std::string& key, std::chrono::milliseconds time) {
    Shell("xdotool keydown " + key);
    std::this_thread::sleep_for(time);
    Shell("xdotool keyup " + key);
  }

  TempGameFolder Folder;
  std::string Display, WindowId;
  pid_t Server = 0, Game = 0;
};

TEST_F(WindowGame, MenuRoundFlyingAndFiring) {
  Picture menu = Shot();
  ASSERT_EQ(menu.Width, 640);
  ASSERT_EQ(menu.Height, 480);
  // The title stands at (263, 133)-(365, 157) and the entries below it, from y 191 to 339.
  EXPECT_GT(menu.Count(263, 133, 365, 157, [](auto p) { return p[0] > 120; }), 100);
  EXPECT_EQ(menu.Count(0, 0, 250, 480, [](auto p) { return p[0] + p[1] + p[2] > 60; }), 0);
  EXPECT_EQ(BrightestEntry(menu), 0);

  // The menu samples the keys ten times a second: a short tap may be missed or seen twice, so each
  // press is repeated until the selection moves, and may move one or two entries.
  // The glow takes four menu frames to follow the selection, and a loaded machine runs them late,
  // so the brightest entry is read once three pictures half a second apart are the same.
  auto settled = [this] {
    Picture last = Shot();
    int same = 0;
    for (int attempt = 0; attempt < 40 && same < 2; ++attempt) {
      std::this_thread::sleep_for(500ms);
      Picture now = Shot();
      same = now.Rgb == last.Rgb ? same + 1 : 0;
      last = std::move(now);
    }
    return BrightestEntry(last);
  };
  auto press = [this, &settled](const std::string& key) {
    const int before = settled();
    for (int attempt = 0; attempt < 20; ++attempt) {
      Hold(key, 150ms);
      const int after = settled();
      if (after != before) return (after - before + 4) % 4;
    }
    return 0;
  };
  // How far a press moves is not the window's to tell: a loaded machine runs the frames it owes in
  // a burst, each of which samples the held key, and three entries down are one up (menu_test
  // checks the directions). That the real keys move it, and back round to the first entry, is.
  EXPECT_NE(press("Down"), 0) << "Down moves the selection";
  EXPECT_NE(press("Up"), 0) << "Up moves the selection";
  for (int attempt = 0; attempt < 12 && settled() != 0; ++attempt) press("Up");
  ASSERT_EQ(settled(), 0) << "back on the first entry, wrapping round";

  // Both ships start on top of each other in the 50 x 50 box at (100, 100).
  ASSERT_TRUE(StartRound()) << "the round did not start";
  Picture round = Shot();
  EXPECT_LT(round.Count(263, 133, 365, 157, [](auto p) { return p[0] > 120; }), 10) << "the menu is gone";
  EXPECT_EQ(round.Count(200, 0, 640, 480, ShipGrey), 0);

  // Each player fires straight up from the start: the shots fly through the strip above the box.
  auto shotsAbove = [](const Picture& p) { return p.Count(100, 0, 150, 98, ShotRed); };
  EXPECT_EQ(shotsAbove(round), 0);
  const std::pair<const char*, const char*> fireKeys[] = {{"space", "Space fires player one's shots"},
                                                          {"q", "Q fires player two's shots"}};
  // A loaded machine (the sanitizer build, a busy CI) runs fewer frames a second, so the pictures
  // are sampled until they show the change.
  auto within = [this, &shotsAbove](auto holds) { return WaitFor([&] { return holds(shotsAbove(Shot())); }); };
  for (const auto& [key, what] : fireKeys) {
    Shell(std::string("xdotool keydown ") + key);
    EXPECT_TRUE(within([](int shots) { return shots > 10; })) << what;
    Shell(std::string("xdotool keyup ") + key);
    EXPECT_TRUE(within([](int shots) { return shots == 0; })) << "the shots left the screen";
  }

  // Player one turns clockwise with Right and flies with Up, away from player two.
  Hold("Right", 250ms);
  Picture moved;
  EXPECT_TRUE(HoldUntil("Up", [&] {
    moved = Shot();
    return moved.Count(0, 0, 640, 480, ShipGrey) - moved.Count(90, 90, 160, 160, ShipGrey) > 100;
  })) << "player one flew away";
  EXPECT_GT(moved.Count(100, 100, 150, 150, ShipGrey), 100) << "player two stays";

  // Player two turns with A and D and flies with W.
  Hold("a", 250ms);
  Hold("d", 100ms);
  const int atStart = moved.Count(100, 100, 150, 150, ShipGrey);
  EXPECT_TRUE(HoldUntil("w", [&] { return Shot().Count(100, 100, 150, 150, ShipGrey) < atStart / 4; }))
      << "player two left the start";
}

// The window carries the game's icon, the 128-pixel picture of the desktop entry's icon.
TEST_F(WindowGame, TheWindowCarriesTheGamesIcon) {
  // The window manager's property: the width, the height, then each pixel as 0xAARRGGBB.
  std::istringstream property(
      Shell("xprop -display " + Display + " -id " + WindowId + " -notype -f _NET_WM_ICON 32c _NET_WM_ICON"));
  std::string name;
  std::getline(property, name, '=');
  std::vector<uint32_t> numbers;
  for (std::string number; std::getline(property, number, ',');) numbers.push_back(static_cast<uint32_t>(std::stoul(number)));
  ASSERT_GE(numbers.size(), 2u) << name;
  ASSERT_EQ(numbers[0], 128u);
  ASSERT_EQ(numbers[1], 128u);
  const std::string rgba = Shell("convert " VANTOR_ICON " -depth 8 rgba:-");
  ASSERT_EQ(rgba.size(), 128u * 128u * 4u);
  ASSERT_EQ(numbers.size(), 2u + 128u * 128u);
  int differing = 0;
  for (std::size_t i = 0; i < 128u * 128u; ++i) {
    const auto byte = [&](std::size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(rgba[i * 4 + at])); };
    differing += numbers[2 + i] != (byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2));
  }
  EXPECT_EQ(differing, 0);
}

// F10 in a round, then real key presses choose player two's fire, bind P to it and close the
// screen; P fires player two's shots from then on, and the choice is saved.
TEST_F(WindowGame, ChoosingAKeyOnTheControlsScreenAndFiringWithIt) {
  ASSERT_TRUE(StartRound()) << "the round did not start";
  auto panel = [this] {
    return Shot().Count(0, 0, 640, 480, [](const unsigned char* p) { return p[0] < 40 && p[1] < 40 && p[2] > 40 && p[2] < 90; });
  };
  EXPECT_LT(panel(), 1000);
  Hold("F10", 150ms);
  EXPECT_TRUE(WaitFor([&] { return panel() > 100000; })) << "the screen stands over the round";
  // The screen takes keys as they come, however late it gets to them.
  for (const char* key : {"Up", "Return", "p", "Escape"}) Hold(key, 150ms);
  EXPECT_TRUE(WaitFor([&] { return panel() < 1000; })) << "the round goes on without the screen";
  EXPECT_TRUE(WaitFor([this] { return Folder.Read("controls.txt").find("player2.fire Q P\r\n") != std::string::npos; }))
      << Folder.Read("controls.txt");

  EXPECT_TRUE(HoldUntil("p", [this] { return Shot().Count(100, 0, 150, 98, ShotRed) > 10; }))
      << "P fires player two's shots";
}

// The game with SDL's disk audio driver, which writes what it plays into a file as it goes.
class WindowGameSound : public WindowGame {
 protected:
  void SetUp() override {
    AudioFile = Folder.Path / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", AudioFile.c_str(), 1);
    WindowGame::SetUp();
  }
  void TearDown() override {
    WindowGame::TearDown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  std::size_t Written() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(AudioFile, error);
    return error ? 0 : static_cast<std::size_t>(size);
  }
  // Whether any sample written from byte `from` on is not silent.
  bool SoundSince(std::size_t from) const {
    std::ifstream file(AudioFile, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(from));
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    return bytes.find_first_not_of('\0') != std::string::npos;
  }
  std::filesystem::path AudioFile;
};

// The X server going away (the player logs out) ends the game; it must not stay behind waiting on
// the lost display with a core to itself.
TEST_F(WindowGame, EndsWhenItsDisplayGoesAway) {
  ASSERT_TRUE(StartRound()) << "the round did not start";
  Stop(Server);
  Server = 0;
  bool ended = false;
  for (int attempt = 0; attempt < 100 && !ended; ++attempt) {
    ended = waitpid(Game, nullptr, WNOHANG) == Game;
    if (!ended) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(ended) << "the game still runs ten seconds after its display went away";
  if (ended) Game = 0;
}

// With no display to show it, SDL would fall back to a windowless driver and the game would play
// where nobody can see or stop it: it says so and ends instead. The display drivers SDL tried on
// the way (Wayland's, without XDG_RUNTIME_DIR) say nothing before it.
TEST(WindowlessGame, EndsSayingSoWhenNoDisplayAnswers) {
  const std::string output = Shell("env -C / -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=:65432 "
                                   "ASAN_OPTIONS=detect_leaks=0 " +
                                   std::string(VANTOR_BINARY) + " 2>&1; echo \"exit $?\"");
  EXPECT_EQ(output, "There is no display to open the game's window on (is DISPLAY set?)\nexit 1\n");
}

TEST_F(WindowGameSound, SilentMenuSoundsOnAMoveAndNotAfterF5) {
  constexpr std::size_t HalfASecond = 44100u * 4 / 2;  // 16-bit stereo
  EXPECT_TRUE(WaitFor([this] { return Written() > HalfASecond; })) << "half a second of audio or more";
  const std::size_t idle = Written();
  EXPECT_FALSE(SoundSince(0)) << "the idle menu is silent";

  // Down held until the menu's glow has moved: the move's sound started then.
  auto moveDown = [this] {
    const int before = BrightestEntry(Shot());
    return HoldUntil("Down", [&] { return BrightestEntry(Shot()) != before; });
  };
  ASSERT_TRUE(moveDown());
  EXPECT_TRUE(WaitFor([&] { return SoundSince(idle); })) << "the menu's move sounds";

  Hold("F5", 150ms);
  EXPECT_TRUE(WaitFor([this] { return Folder.Read("options.txt") == "sound off\r\nvolume 100\r\n"; }))
      << Folder.Read("options.txt");
  const std::size_t off = Written();
  ASSERT_TRUE(moveDown());
  // Half a second more, so that a sound the move started would be in the file.
  const std::size_t moved = Written();
  EXPECT_TRUE(WaitFor([&] { return Written() > moved + HalfASecond; }));
  EXPECT_FALSE(SoundSince(off)) << "F5 turned the sound off";
}

}  // namespace
