// Two script drivers in two processes play one network game on 127.0.0.1 from random scripts on
// both sides: after every burst of frames both must list the same sprites and counters.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <vector>

#include "support/NetTesting.h"
#include "support/UdpRelay.h"

namespace {

using namespace std::chrono_literals;
using nettest::TChild;
using nettest::TPlayerFolder;

// Fragile players (one hit point) so that a round ends soon after the first wave arrives.
void MakeRoundsShort(const TPlayerFolder& folder) { folder.Write("x_wing.txt", "5\r\n10\r\n20\r\n4\r\n20\r\n1\r\n"); }

// Bursts of frames with random key presses between them; the same bursts on both sides so that
// both print after the same step. The host also starts rounds, pauses and leaves for the menu.
struct TScripts {
  std::string Host, Guest;
};
TScripts RandomScripts(uint32_t seed, int totalFrames) {
  std::mt19937 random(seed);
  const char* const shipKeys[] = {"Up", "Down", "Left", "Right", "Space", "W", "A", "S", "D", "Q", "Z", "Numpad8"};
  // The host's F1 pauses until its next burst; the guest's control keys only earn a notice.
  const char* const hostKeys[] = {"Return", "F1", "F2", "F3"};
  const char* const guestKeys[] = {"Return", "Escape", "F1", "F2", "F3", "Insert"};
  TScripts scripts;
  auto both = [&](const std::string& line) {
    scripts.Host += line + "\n";
    scripts.Guest += line + "\n";
  };
  scripts.Host += "frames 2\nkeydown Return\nframes 1\nkeyup Return\n";
  scripts.Guest += "frames 3\n";
  bool paused = false;
  for (int done = 3; done < totalFrames;) {
    if (paused) scripts.Host += "key F1\n";
    paused = false;
    for (std::string* script : {&scripts.Host, &scripts.Guest}) {
      const bool host = script == &scripts.Host;
      const int presses = std::uniform_int_distribution<int>(0, 3)(random);
      for (int i = 0; i < presses; ++i) {
        if (std::uniform_int_distribution<int>(0, 14)(random) == 0) {
          const std::string key = host ? hostKeys[random() % std::size(hostKeys)] : guestKeys[random() % std::size(guestKeys)];
          *script += "key " + key + "\n";
          paused = paused || (host && key == "F1");
        } else {
          *script += std::string(random() % 2 ? "keydown " : "keyup ") + shipKeys[random() % std::size(shipKeys)] + "\n";
        }
      }
    }
    const int burst = std::uniform_int_distribution<int>(1, 120)(random);
    both("frames " + std::to_string(burst));
    both("print Net.Connected Net.Delay Net.Frame GameFrame ScreenState ShipsAlive EnemiesAlive SquadronCount MenuCursor DXTimer.Enabled");
    both("sprites");
    done += burst;
  }
  // Back to the menu at the end, by the host's Escape. Whoever finishes first leaves, so the
  // other may be playing alone by the last line.
  scripts.Host += "key Escape\n";
  both("frames 5");
  both("print ScreenState");
  return scripts;
}

struct TOutputs {
  std::string Host, Guest;
};

// Runs the two scripts as host and guest in their folders, the guest joining through `joinPort`
// (the host's port, or a relay's in front of it).
TOutputs PlayIn(const TPlayerFolder& host, const TPlayerFolder& guest, const TScripts& scripts, uint16_t hostPort,
                uint16_t joinPort, int delay) {
  host.Write("script.txt", scripts.Host);
  guest.Write("script.txt", scripts.Guest);
  const std::string delayText = std::to_string(delay);
  TChild hostProcess({VANTOR_SCRIPT_BINARY, "--host", std::to_string(hostPort), "--no-upnp", "--name", "Ann", "--delay", delayText,
                      "script.txt"},
                     host.Path, "out.txt");
  const std::string code = nettest::JoinCodeIn(host.Path / "out.txt");
  TChild guestProcess({VANTOR_SCRIPT_BINARY, "--join", "127.0.0.1:" + std::to_string(joinPort) + "/" + code, "--name", "Bob",
                       "script.txt"},
                      guest.Path, "out.txt");
  EXPECT_EQ(hostProcess.Wait(240s), 0);
  EXPECT_EQ(guestProcess.Wait(240s), 0);
  return {nettest::AfterWaitingLines(host.Read("out.txt"), hostPort), guest.Read("out.txt")};
}

TOutputs Play(const TScripts& scripts, uint16_t hostPort, uint16_t joinPort, int delay) {
  TPlayerFolder host("host"), guest("guest");
  MakeRoundsShort(host);
  return PlayIn(host, guest, scripts, hostPort, joinPort, delay);
}

// The first line where the two differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream left(a), right(b);
  std::string x, y;
  for (int line = 1;; ++line) {
    const bool moreLeft = static_cast<bool>(std::getline(left, x)), moreRight = static_cast<bool>(std::getline(right, y));
    if (!moreLeft && !moreRight) return "none";
    if (!moreLeft) x = "(end)";
    if (!moreRight) y = "(end)";
    if (x != y) return "line " + std::to_string(line) + ":\n  host:  " + x + "\n  guest: " + y;
  }
}

TEST(NetPlay, RandomScriptsOnBothSidesStayIdenticalForWholeRounds) {
  for (const auto& [seed, delay] : {std::pair{7u, 0}, std::pair{2024u, 2}}) {
    const TScripts scripts = RandomScripts(seed, 2200);
    const uint16_t port = nettest::FreeUdpPort();
    const TOutputs outputs = Play(scripts, port, port, delay);
    EXPECT_TRUE(outputs.Host == outputs.Guest) << "seed " << seed << ", first difference at "
                                               << FirstDifference(outputs.Host, outputs.Guest);
    const std::string delayLine = "Net.Delay=" + std::to_string(delay) + "\n";
    EXPECT_NE(outputs.Host.find("Net.Connected=1\n" + delayLine), std::string::npos);
    EXPECT_EQ(outputs.Host.find("Net.Connected=0"), std::string::npos);
    EXPECT_EQ(outputs.Host.substr(outputs.Host.size() - 14), "ScreenState=1\n");
    // Rounds were played, with both kinds of ship in them, and ended.
    EXPECT_NE(outputs.Host.find("TEnemy"), std::string::npos);
    EXPECT_NE(outputs.Host.find("TMies"), std::string::npos);
    EXPECT_TRUE(outputs.Host.find("ScreenState=3") != std::string::npos ||
                outputs.Host.find("ScreenState=2") != std::string::npos)
        << "no round ended";
  }
}

// The last line of an output taken off it: "NAME=VALUE" gives VALUE.
uint32_t TakeLastValue(std::string& output) {
  const std::size_t lineStart = output.rfind('\n', output.size() - 2) + 1;
  const std::size_t equals = output.find('=', lineStart);
  const uint32_t value = static_cast<uint32_t>(std::stoul(output.substr(equals + 1)));
  output.resize(lineStart);
  return value;
}

// 0 to 150 ms of round trip: each side runs ahead on guesses of the other's controls and keys, and
// corrects them as the true ones come in, so what both print after each burst is still the same.
TEST(NetPlay, ThroughARelayThatLosesDuplicatesReordersAndDelaysTheSidesStayIdentical) {
  TScripts scripts = RandomScripts(99, 500);
  // How many corrections each side made is its own.
  scripts.Host += "print Net.Rollbacks\n";
  scripts.Guest += "print Net.Rollbacks\n";
  const uint16_t port = nettest::FreeUdpPort();
  nettest::TUdpRelay relay(port, {10, 5, 0, 75}, 99);
  TOutputs outputs = Play(scripts, port, relay.Port(), 1);
  const uint32_t rollbacks = TakeLastValue(outputs.Host) + TakeLastValue(outputs.Guest);
  EXPECT_TRUE(outputs.Host == outputs.Guest) << "first difference at " << FirstDifference(outputs.Host, outputs.Guest);
  EXPECT_NE(outputs.Host.find("Net.Connected=1\nNet.Delay=1\n"), std::string::npos) << outputs.Host.substr(0, 300);
  EXPECT_EQ(outputs.Host.find("Net.Connected=0"), std::string::npos);
  EXPECT_GT(relay.Lost(), 0u);
  EXPECT_GT(rollbacks, 0u);
}

// A line whose first datagram waits (an address resolved across it, a radio waking up): the answer
// to the guest's first join request comes after its second, which would have made the line seem
// short, and a far guest's game run slow. The delay follows the line's true round trip.
TEST(NetPlay, ALineSlowToWakeStillGivesTheDelayOfItsRoundTrip) {
  const uint16_t port = nettest::FreeUdpPort();
  // 280 ms there and back (the delay 4 from 272 to 303 ms); the first request 460 ms late, so
  // that its answer comes 140 ms after the second request went.
  nettest::TUdpRelay relay(port, {.MinDelayMs = 140, .MaxDelayMs = 140, .FirstDelayMs = 460}, 7);
  const std::string script = "frames 20\nprint Net.Connected Net.Delay\n";
  const TOutputs outputs = Play({script, script}, port, relay.Port(), 1);
  EXPECT_EQ(outputs.Host, "Net.Connected=1\nNet.Delay=4\n");
  EXPECT_EQ(outputs.Guest, "Net.Connected=1\nNet.Delay=4\n");
}

// One round from its start (the host's Return), both sides flying in bursts of frames.
TScripts RoundScripts(uint32_t seed, int totalFrames) {
  std::mt19937 random(seed);
  const char* const shipKeys[] = {"Up", "Down", "Left", "Right", "Space"};
  TScripts scripts{"frames 2\nkeydown Return\nframes 1\nkeyup Return\n", "frames 3\n"};
  for (int done = 3; done < totalFrames;) {
    for (std::string* script : {&scripts.Host, &scripts.Guest})
      *script += std::string(random() % 2 ? "keydown " : "keyup ") + shipKeys[random() % std::size(shipKeys)] + "\n";
    const int burst = std::uniform_int_distribution<int>(1, 40)(random);
    scripts.Host += "frames " + std::to_string(burst) + "\n";
    scripts.Guest += "frames " + std::to_string(burst) + "\n";
    done += burst;
  }
  return scripts;
}

const std::string RoundEnd = "print Net.Connected GameFrame ScreenState ShipsAlive EnemiesAlive SquadronCount\nsprites\n";

// The line goes dead both ways for ten seconds in the middle of a round: both sides
// wait for each other, and once it is back they play on together at once, neither taking the
// other for gone. No packet was refused: the checksums held up meanwhile still compare.
TEST(NetPlay, AfterTheLineIsCutForSecondsMidRoundBothSidesPlayOnTogether) {
  TScripts scripts = RoundScripts(5, 1200);
  scripts.Host += RoundEnd + "print Net.DroppedPackets\n";
  scripts.Guest += RoundEnd + "print Net.DroppedPackets\n";
  const uint16_t port = nettest::FreeUdpPort();
  nettest::TUdpRelay relay(port, {.LossPercent = 2, .MaxDelayMs = 20, .OutageAfterDatagrams = 1000, .OutageMs = 10000}, 5);
  TPlayerFolder host("host"), guest("guest");
  TOutputs outputs = PlayIn(host, guest, scripts, port, relay.Port(), 1);
  EXPECT_EQ(TakeLastValue(outputs.Host) + TakeLastValue(outputs.Guest), 0u) << "packets were refused";
  EXPECT_TRUE(outputs.Host == outputs.Guest) << "first difference at " << FirstDifference(outputs.Host, outputs.Guest);
  EXPECT_NE(outputs.Host.find("Net.Connected=1\n"), std::string::npos) << outputs.Host.substr(0, 200);
  EXPECT_NE(outputs.Guest.find("Net.Connected=1\n"), std::string::npos) << outputs.Guest.substr(0, 200);
  EXPECT_NE(outputs.Host.find("ScreenState=0\n"), std::string::npos) << "the round ended early";
  EXPECT_GT(relay.Lost(), 100u) << "the line was never cut";
}

// A line cut for twenty seconds mid-round: after fifteen seconds of silence each side gives the
// other up, and plays on alone from its menu.
TEST(NetPlay, ALineCutForLongerThanFifteenSecondsEndsTheGameOnBothSidesWithTheNotice) {
  const std::string start = "frames 2\nkeydown Return\nframes 1\nkeyup Return\n";
  const std::string end = "frames 3000\nprint Net.Connected ScreenState MessageText[0]\n";
  const uint16_t port = nettest::FreeUdpPort();
  nettest::TUdpRelay relay(port, {.OutageAfterDatagrams = 300, .OutageMs = 20000}, 3);
  TPlayerFolder host("host"), guest("guest");
  const TOutputs outputs = PlayIn(host, guest, {start + end, "frames 3\n" + end}, port, relay.Port(), 1);
  EXPECT_EQ(outputs.Host, "Net.Connected=0\nScreenState=1\nMessageText[0]=Bob left the game\n");
  EXPECT_EQ(outputs.Guest, "Net.Connected=0\nScreenState=1\nMessageText[0]=Ann left the game\n");
}

// A third party on the line forges datagrams from the guest's own address during a round: copies
// of the guest's with a bit flipped or bytes replaced, two spliced, old ones again. The host drops
// and counts every one, and the game goes on the same on both sides.
TEST(NetPlay, DatagramsForgedFromTheGuestsAddressChangeNothingAndAreCounted) {
  TScripts scripts = RoundScripts(11, 900);
  scripts.Host += RoundEnd + "print Net.DroppedPackets\n";
  scripts.Guest += RoundEnd + "print Net.DroppedPackets\n";
  const uint16_t port = nettest::FreeUdpPort();
  nettest::TUdpRelay relay(port, {.MaxDelayMs = 5, .ForgeFrom = 100, .ForgeUntil = 400}, 11);
  TPlayerFolder host("host"), guest("guest");
  TOutputs outputs = PlayIn(host, guest, scripts, port, relay.Port(), 1);
  const uint32_t guestDropped = TakeLastValue(outputs.Guest), hostDropped = TakeLastValue(outputs.Host);
  EXPECT_GT(relay.Forged(), 400u);
  EXPECT_EQ(hostDropped, relay.Forged());
  EXPECT_EQ(guestDropped, 0u);
  EXPECT_TRUE(outputs.Host == outputs.Guest) << "first difference at " << FirstDifference(outputs.Host, outputs.Guest);
  EXPECT_EQ(outputs.Host.find("Net.Connected=0"), std::string::npos);
  EXPECT_NE(outputs.Host.find("ScreenState=0\n"), std::string::npos) << "the round ended early";
}

// The one replay a player's game wrote.
std::string OnlyReplay(const TPlayerFolder& folder) {
  std::vector<std::filesystem::path> replays;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path / "replays")) replays.push_back(entry.path());
  EXPECT_EQ(replays.size(), 1u);
  return replays.empty() ? std::string() : nettest::ReadFile(replays.front());
}

// The rate each machine's statistics showed is its own (the guest shows the host's as guessed):
// without it, the runs of equal frames it split are joined again.
std::string WithoutRates(const std::string& replay) {
  std::istringstream lines(replay);
  std::string kept;
  int64_t frames = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("fps ", 0) == 0) continue;
    if (line.rfind("frames ", 0) == 0) {
      frames += std::stoll(line.substr(7));
      continue;
    }
    if (frames > 0) kept += "frames " + std::to_string(frames) + "\n";
    frames = 0;
    kept += line + "\n";
  }
  return frames > 0 ? kept + "frames " + std::to_string(frames) + "\n" : kept;
}

// A round played through a relay that makes both sides guess and correct is recorded on both
// machines from the confirmed steps alone: both replays hold the same input, player two's controls
// among it, and the script driver playing either ends where the network game ended.
TEST(NetPlay, BothMachinesRecordTheRoundAndItsReplayEndsWhereTheGameDid) {
  TScripts scripts = RoundScripts(11, 700);
  scripts.Host += RoundEnd + "print Net.Rollbacks\n";
  scripts.Guest += RoundEnd + "print Net.Rollbacks\n";
  const uint16_t port = nettest::FreeUdpPort();
  nettest::TUdpRelay relay(port, {10, 5, 0, 75}, 11);
  TPlayerFolder host("host"), guest("guest"), viewer("viewer");
  TOutputs outputs = PlayIn(host, guest, scripts, port, relay.Port(), 1);
  EXPECT_GT(TakeLastValue(outputs.Host) + TakeLastValue(outputs.Guest), 0u) << "no step was guessed wrong";
  ASSERT_EQ(outputs.Host, outputs.Guest);
  ASSERT_NE(outputs.Host.find("Net.Connected=1\n"), std::string::npos);
  ASSERT_NE(outputs.Host.find("ScreenState=0\n"), std::string::npos) << "the round ended early";

  const std::string hostReplay = OnlyReplay(host), guestReplay = OnlyReplay(guest);
  EXPECT_EQ(WithoutRates(hostReplay), WithoutRates(guestReplay));
  EXPECT_NE(hostReplay.find("\nplayertwo "), std::string::npos);
  for (const std::string& replay : {hostReplay, guestReplay}) {
    viewer.Write("script.txt", replay + RoundEnd);
    TChild player({VANTOR_SCRIPT_BINARY, "script.txt"}, viewer.Path, "out.txt");
    ASSERT_EQ(player.Wait(60s), 0);
    EXPECT_EQ(viewer.Read("out.txt"), std::regex_replace(outputs.Host, std::regex("Net.Connected=1"), "Net.Connected=0"));
  }
}

}  // namespace
