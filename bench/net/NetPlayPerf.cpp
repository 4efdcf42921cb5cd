// Network play's figures: this process hosts a round at its peak, a copy of it joins through a relay
// that delays every datagram by half the round trip each way, and both play in real time at the
// game's frame cap, each holding random ship keys that change every few frames as a player's do.
// Printed for the host, for each input delay and round trip: frames a second, frames from sampling
// a key to the frame that shows it (and ms), corrections and steps run again a second, the time
// running them again took a second, bytes sent a second. Run it in game/ with
// SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software. `lab-host PORT` and `lab-guest
// HOST:PORT/CODE` play one such game between two machines (bench/net/lab_line.sh: network
// namespaces joined by a line with delay and loss), each printing its own figures.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "bench/PeakRound.h"
#include "net/Address.h"
#include "net/Session.h"
#include "platform/Application.h"
#include "programs/Headless.h"
#include "shell/GameForm.h"
#include "tests/support/NetTesting.h"
#include "tests/support/UdpRelay.h"

namespace {

using namespace std::chrono_literals;

constexpr auto WarmUp = 1500ms;
constexpr auto MeasuredStretch = 6s;

// A player at the keys: every 100 to 400 ms another set of the five ship controls is held.
class TRandomPlayer {
 public:
  explicit TRandomPlayer(uint32_t seed) : Random(seed) {}
  void Play(THeadless& game) {
    const auto now = std::chrono::steady_clock::now();
    if (now < NextChange) return;
    NextChange = now + std::chrono::milliseconds(std::uniform_int_distribution<int>(100, 400)(Random));
    for (const uint16_t key : {vk::Up, vk::Down, vk::Left, vk::Right, vk::Space}) {
      const bool hold = Random() % 3 == 0;
      if (hold == game.Keys.Down.test(key)) continue;
      if (hold) game.KeyDown(key);
      else game.KeyUp(key);
    }
  }

 private:
  std::mt19937 Random;
  std::chrono::steady_clock::time_point NextChange;
};

// Plays in real time for `time`: the headless clock follows the real one, so the timer paces frames.
void PlayFor(THeadless& game, TNetSession& session, TRandomPlayer& player, std::chrono::milliseconds time) {
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + time;
  int64_t advancedMs = 0;  // whole milliseconds, so the fractions are not lost turn by turn
  while (std::chrono::steady_clock::now() < end && session.Live()) {
    const int64_t elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    game.Clock.Advance(static_cast<uint32_t>(elapsedMs - advancedMs));
    advancedMs = elapsedMs;
    player.Play(game);
    Application.Guard([&] { game.Form->DXTimer->Idle(true); });
    session.Service();
    std::this_thread::sleep_for(1ms);
  }
}

// A guest's session joining HOST:PORT/CODE.
std::unique_ptr<TNetSession> Join(THeadless& game, const std::string& target) {
  const TJoinTarget join = ParseJoinTarget(target);
  TNetOptions options;
  options.Role = TNetOptions::Guest;
  options.HostName = join.Host;
  options.Port = join.Port;
  options.JoinCode = join.Code;
  options.Name = "guest";
  auto session = std::make_unique<TNetSession>(*game.Form, game.Input, game.Keys, game.Pads, &game.Sound, options);
  game.Net = session.get();
  return session;
}

// Plays the warm-up, then measures a stretch and prints this side's figures after `label`.
void PlayAndReport(THeadless& game, TNetSession& session, TRandomPlayer& player, const std::string& label,
                   std::chrono::milliseconds stretch) {
  PlayFor(game, session, player, WarmUp);
  const TNetSession::TFigures before = session.Figures();
  const auto start = std::chrono::steady_clock::now();
  PlayFor(game, session, player, stretch);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const TNetSession::TFigures after = session.Figures();
  const auto perSecond = [&](double value) { return value / seconds; };
  const auto average = [](double sum, uint32_t count) { return count ? sum / count : 0.0; };
  std::printf("%s  delay %d  %5.1f frames/s  key to screen %4.1f frames %5.1f ms  %5.1f rollbacks/s  %6.1f steps run again/s"
              "  %5.2f ms/s running them  %6.0f bytes/s%s\n",
              label.c_str(), session.Delay(), perSecond(after.Frames - before.Frames),
              average(static_cast<double>(after.KeyToEffectSum - before.KeyToEffectSum), after.KeysToEffect - before.KeysToEffect),
              average(after.InputDelaySumMs - before.InputDelaySumMs, after.InputDelays - before.InputDelays),
              perSecond(after.Rollbacks - before.Rollbacks), perSecond(after.RerunSteps - before.RerunSteps),
              perSecond(1000 * (after.RerunSeconds - before.RerunSeconds)),
              perSecond(static_cast<double>(after.BytesSent - before.BytesSent)),
              session.Live() && game.Form->ScreenState == 0 ? "" : " (not playing!)");
  std::fflush(stdout);
}

int Guest(const std::string& target, std::chrono::milliseconds stretch, bool report) {
  THeadless game;
  const std::unique_ptr<TNetSession> session = Join(game, target);
  if (!session->WaitForStart(20000)) return 1;
  // Both sides start the round at its peak before the first step, from the same shared start.
  StartPeakRound(*game.Form);
  TRandomPlayer player(2);
  if (report) PlayAndReport(game, *session, player, "guest", stretch);
  // The host measures on while the guest plays on a little longer.
  PlayFor(game, *session, player, report ? 3s : WarmUp + stretch + 5s);
  return 0;
}

// Hosts on `port`; `onCode` is told the join code, and makes the guest.
void Host(uint16_t port, int delay, const std::string& label, std::chrono::milliseconds stretch,
          const std::function<void(const std::string& code)>& onCode) {
  THeadless game;
  TNetOptions options;
  options.Port = port;
  options.Name = "host";
  options.Delay = delay;
  TNetSession session(*game.Form, game.Input, game.Keys, game.Pads, &game.Sound, options);
  game.Net = &session;
  onCode(session.JoinCode());
  if (!session.WaitForStart(20000)) {
    std::printf("%s: no guest\n", label.c_str());
    return;
  }
  StartPeakRound(*game.Form);
  TRandomPlayer player(1);
  PlayAndReport(game, session, player, label, stretch);
}

void Measure(const std::string& self, int roundTripMs, int delay) {
  const uint16_t port = nettest::FreeUdpPort();
  nettest::TUdpRelay relay(port, {0, 0, roundTripMs / 2, roundTripMs / 2});
  nettest::TPlayerFolder guestFolder("perf-guest");
  std::unique_ptr<nettest::TChild> guest;
  char label[32];
  std::snprintf(label, sizeof label, "%4d ms", roundTripMs);
  Host(port, delay, label, MeasuredStretch, [&](const std::string& code) {
    guest = std::make_unique<nettest::TChild>(
        std::vector<std::string>{self, "guest", "127.0.0.1:" + std::to_string(relay.Port()) + "/" + code}, guestFolder.Path,
        "out.txt");
  });
}

}  // namespace

int main(int argc, char** argv) {
  Application.ShowError = [](const std::string& text) { std::fprintf(stderr, "error: %s\n", text.c_str()); };
  if (argc == 3 && std::strcmp(argv[1], "guest") == 0) return Guest(argv[2], MeasuredStretch, false);
  // Across a lab line, each side prints its own figures; the host its code first, for the guest.
  if (argc == 4 && std::strcmp(argv[1], "lab-guest") == 0) return Guest(argv[2], std::chrono::seconds(std::stoi(argv[3])), true);
  if (argc == 4 && std::strcmp(argv[1], "lab-host") == 0) {
    Host(static_cast<uint16_t>(std::stoi(argv[2])), DefaultDelay, "host ", std::chrono::seconds(std::stoi(argv[3])),
         [](const std::string& code) {
           std::printf("code %s\n", code.c_str());
           std::fflush(stdout);
         });
    return 0;
  }
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
  for (const int delay : {0, 1, 2})
    for (const int roundTrip : {0, 50, 150, 250}) Measure(self, roundTrip, delay);
  return 0;
}
