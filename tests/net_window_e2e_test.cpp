// Two real game windows under one Xvfb, host and guest of a network game on 127.0.0.1, each given
// its own key presses: both ships move, and both screens show the same picture.
#include <gtest/gtest.h>

#include "support/NetTesting.h"
#include "support/WindowTesting.h"

namespace {

using namespace std::chrono_literals;
using namespace windowtest;

class NetWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    Server = StartXServer(Display, "1400x600");
    const std::string port = std::to_string(nettest::FreeUdpPort());
    Host = Spawn({VANTOR_BINARY, "--host", port, "--no-upnp", "--name", "Ann"}, HostFolder.Path.string());
    HostWindow = WaitForNewWindow("");
    Guest = Spawn({VANTOR_BINARY, "--join", "127.0.0.1:" + port, "--name", "Bob"}, GuestFolder.Path.string());
    GuestWindow = WaitForNewWindow(HostWindow);
    ASSERT_FALSE(HostWindow.empty()) << Shell("xwininfo -root -tree | grep '\"'");
    ASSERT_FALSE(GuestWindow.empty());
    Shell("xdotool windowmove " + HostWindow + " 0 0");
    Shell("xdotool windowmove " + GuestWindow + " 700 0");
    std::this_thread::sleep_for(1500ms);  // the guest joins
  }
  void TearDown() override {
    Stop(Guest);
    Stop(Host);
    Stop(Server);
  }

  // The game's window that is not `known`; up to two minutes, as a machine busy with other work
  // has been seen to take more than half a minute to start a game.
  std::string WaitForNewWindow(const std::string& known) {
    for (int attempt = 0; attempt < 1200; ++attempt) {
      const std::string ids = Shell("xdotool search --onlyvisible --name '^Vantor by' 2>/dev/null");
      std::size_t start = 0;
      while (start < ids.size()) {
        const std::size_t end = ids.find('\n', start);
        const std::string id = ids.substr(start, end - start);
        if (!id.empty() && id != known) return id;
        if (end == std::string::npos) break;
        start = end + 1;
      }
      std::this_thread::sleep_for(100ms);
    }
    return "";
  }
  // Holds keys (X keysyms) in one window: it takes the focus first.
  void Hold(const std::string& window, const std::string& keys, std::chrono::milliseconds time) {
    Shell("xdotool windowfocus --sync " + window);
    Shell("xdotool keydown " + keys);
    std::this_thread::sleep_for(time);
    Shell("xdotool keyup " + keys);
  }
  Picture Shot(const std::string& window) { return ShotOf(Display, window); }

  nettest::TPlayerFolder HostFolder{"host"}, GuestFolder{"guest"};
  std::string Display, HostWindow, GuestWindow;
  pid_t Server = 0, Host = 0, Guest = 0;
};

TEST_F(NetWindows, EachPlayerFliesTheirOwnShipOnBothScreens) {
  Hold(HostWindow, "Return", 300ms);
  std::this_thread::sleep_for(700ms);
  for (const std::string& window : {HostWindow, GuestWindow}) {
    const Picture start = Shot(window);
    ASSERT_EQ(start.Width, 640);
    EXPECT_GT(start.Count(100, 100, 150, 150, ShipGrey), 100) << "both ships at the start, window " << window;
  }
  // Player one (the host) flies straight up to the top edge; player two (the guest, on player
  // one's keys: either set drives the local ship) turns and flies off the other way.
  Hold(HostWindow, "Up", 800ms);
  Hold(GuestWindow, "Left", 300ms);
  Hold(GuestWindow, "Up", 1500ms);
  // The host pauses: both machines stop at the same frame.
  Hold(HostWindow, "F1", 150ms);
  std::this_thread::sleep_for(800ms);
  const Picture host = Shot(HostWindow), guest = Shot(GuestWindow);
  ASSERT_EQ(host.Width, 640);
  ASSERT_EQ(guest.Width, 640);
  for (const Picture* picture : {&host, &guest}) {
    EXPECT_GT(picture->Count(100, 0, 150, 60, ShipGrey), 100) << "player one reached the top";
    EXPECT_LT(picture->Count(100, 100, 150, 150, ShipGrey), 50) << "both left the start";
    EXPECT_GT(picture->Count(0, 60, 640, 440, ShipGrey), 100) << "player two is somewhere below";
  }
  // The same picture, but for the message log's bottom lines: each names the other player.
  int differing = 0;
  for (int y = 0; y < 440; ++y)
    for (int x = 0; x < 640; ++x)
      differing += std::equal(host.At(x, y), host.At(x, y) + 3, guest.At(x, y)) ? 0 : 1;
  EXPECT_EQ(differing, 0);
}

}  // namespace
