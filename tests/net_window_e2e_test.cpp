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
    // The host's lines go to a file, where its join code is read.
    Host = Spawn({"/bin/sh", "-c", "exec \"$0\" \"$@\" >out.txt", VANTOR_BINARY, "--host", port, "--no-upnp", "--name", "Ann"},
                 HostFolder.Path.string());
    ASSERT_FALSE(WaitForWindowOf(Host).empty()) << Shell("xwininfo -root -tree | grep '\"'");
    const std::string code = nettest::JoinCodeIn(HostFolder.Path / "out.txt");
    ASSERT_FALSE(code.empty());
    Guest = Spawn({VANTOR_BINARY, "--join", "127.0.0.1:" + port + "/" + code, "--name", "Bob"}, GuestFolder.Path.string());
    ASSERT_FALSE(WaitForWindowOf(Guest).empty());
    Shell("xdotool windowmove " + WaitForWindowOf(Host) + " 0 0");
    Shell("xdotool windowmove " + WaitForWindowOf(Guest) + " 700 0");
  }
  void TearDown() override {
    Stop(Guest);
    Stop(Host);
    Stop(Server);
  }

  // Holds keys (X keysyms) in one game's window: it takes the focus first.
  void Hold(pid_t game, const std::string& keys, std::chrono::milliseconds time) {
    Shell("xdotool windowfocus --sync " + WaitForWindowOf(game));
    Shell("xdotool keydown " + keys);
    std::this_thread::sleep_for(time);
    Shell("xdotool keyup " + keys);
  }
  // The same, until `happened` holds.
  bool HoldUntil(pid_t game, const std::string& keys, const std::function<bool()>& happened) {
    Shell("xdotool windowfocus --sync " + WaitForWindowOf(game));
    return windowtest::HoldUntil(keys, happened);
  }
  Picture Shot(pid_t game) { return ShotOf(Display, WaitForWindowOf(game)); }

  nettest::TPlayerFolder HostFolder{"host"}, GuestFolder{"guest"};
  std::string Display;
  pid_t Server = 0, Host = 0, Guest = 0;
};

// The picture above this machine's own lines at the bottom.
int Differing(const Picture& one, const Picture& other) {
  int differing = 0;
  for (int y = 0; y < 425; ++y)
    for (int x = 0; x < 640; ++x) differing += std::equal(one.At(x, y), one.At(x, y) + 3, other.At(x, y)) ? 0 : 1;
  return differing;
}

TEST_F(NetWindows, EachPlayerFliesTheirOwnShipOnBothScreens) {
  // Until the guest has joined, the host plays alone, and a guest's arrival takes both back to the
  // menu: Return stays held on the host until both screens show the round.
  auto inRound = [this](pid_t game) {
    const Picture picture = Shot(game);
    return picture.Width == 640 && !MenuTitleShows(picture) && picture.Count(100, 100, 150, 150, ShipGrey) > 100;
  };
  ASSERT_TRUE(HoldUntil(Host, "Return", [&] { return inRound(Host) && inRound(Guest); }))
      << "both screens show the round's start";
  // Player one (the host) flies straight up to the top edge; player two (the guest, on player
  // one's keys: either set drives the local ship) turns and flies off the other way.
  EXPECT_TRUE(HoldUntil(Host, "Up", [this] { return Shot(Host).Count(100, 0, 150, 60, ShipGrey) > 100; }))
      << "player one reached the top";
  Hold(Guest, "Left", 300ms);
  EXPECT_TRUE(HoldUntil(Guest, "Up", [this] { return Shot(Guest).Count(100, 100, 150, 150, ShipGrey) < 50; }))
      << "player two left the start";
  // The host pauses: both machines stop at the same frame, the guest's once the pause reaches it.
  Hold(Host, "F1", 150ms);
  Picture host, guest;
  const bool same = WaitFor([&] {
    host = Shot(Host);
    guest = Shot(Guest);
    return host.Width == 640 && guest.Width == 640 && Differing(host, guest) == 0;
  });
  ASSERT_EQ(host.Width, 640);
  ASSERT_EQ(guest.Width, 640);
  // The same picture, but for this machine's own lines at the bottom: each names the other player,
  // and the host's say how to join it.
  EXPECT_TRUE(same) << Differing(host, guest) << " pixels differ";
  for (const Picture* picture : {&host, &guest}) {
    EXPECT_GT(picture->Count(100, 0, 150, 60, ShipGrey), 100) << "player one reached the top";
    EXPECT_LT(picture->Count(100, 100, 150, 150, ShipGrey), 50) << "both left the start";
    EXPECT_GT(picture->Count(0, 60, 640, 440, ShipGrey), 100) << "player two is somewhere below";
  }
}

}  // namespace
