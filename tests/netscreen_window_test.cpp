// The network screen in a real window: F11, Join, an address put on the X clipboard pasted with
// Ctrl+V, and the game joined; the host is a script driver. Both run in a network namespace of
// their own, as the join view searches every network there is.
#include <gtest/gtest.h>

#include "support/NetTesting.h"
#include "support/WindowTesting.h"

namespace {

using namespace std::chrono_literals;
using namespace windowtest;

void Press(const std::string& keys) {
  Shell("xdotool keydown " + keys + " sleep 0.15 keyup " + keys);
  std::this_thread::sleep_for(150ms);
}

// A network namespace of its own, gone with it: a loopback and one network that leads nowhere (a
// pair of linked interfaces both in it), 10.78.0.0/24, which the host gives out.
struct TOwnNetwork {
  std::string Name = "netscreenW" + std::to_string(getpid());
  bool Made = Shell("ip netns add " + Name + " && ip -n " + Name + " link set lo up && ip -n " + Name +
                    " link add nowhere type veth peer name back && ip -n " + Name + " addr add 10.78.0.1/24 dev nowhere && ip -n " +
                    Name + " link set nowhere up && ip -n " + Name + " link set back up && echo made") == "made\n";
  ~TOwnNetwork() { Shell("ip netns del " + Name + " 2>/dev/null"); }
  std::vector<std::string> Run(std::vector<std::string> argv) const {
    argv.insert(argv.begin(), {"/usr/sbin/ip", "netns", "exec", Name});
    return argv;
  }
};

TEST(NetScreenWindow, JoinsTheAddressPastedFromTheClipboard) {
  if (getuid() != 0) GTEST_SKIP() << "a network namespace of its own needs root";
  const TOwnNetwork network;
  ASSERT_TRUE(network.Made);
  std::string display;
  const pid_t server = StartXServer(display, "800x600");
  nettest::TPlayerFolder hostFolder{"host"}, guestFolder{"guest"};
  const std::string port = std::to_string(nettest::FreeUdpPort());
  // Thirty frames more after the print, so that the window does not see the host leave first.
  hostFolder.Write("script.txt", "frames 60\nprint Net.Connected Net.Frame\nframes 30\n");
  nettest::TChild host(network.Run({VANTOR_SCRIPT_BINARY, "--host", port, "--no-upnp", "--name", "Ann", "script.txt"}),
                       hostFolder.Path, "out.txt");
  const pid_t guest = Spawn(network.Run({VANTOR_BINARY, "--name", "Bob"}), guestFolder.Path.string());
  const std::string window = WaitForWindowOf(guest);
  ASSERT_FALSE(window.empty());
  const std::string code = nettest::JoinCodeIn(hostFolder.Path / "out.txt");
  ASSERT_FALSE(code.empty());
  // xclip serves the text until one program has pasted it.
  Shell("printf 'vantor --join 10.78.0.1:" + port + "/" + code + "' | xclip -selection clipboard -loops 1 >/dev/null 2>&1");
  Shell("xdotool windowfocus --sync " + window);
  Press("F11");
  Press("Return");
  Press("ctrl+v");
  Press("Return");
  EXPECT_EQ(host.Wait(60s), 0);
  EXPECT_NE(hostFolder.Read("out.txt").find("Net.Connected=1\n"), std::string::npos)
      << hostFolder.Read("out.txt");
  Stop(guest);
  Stop(server);
}

}  // namespace
