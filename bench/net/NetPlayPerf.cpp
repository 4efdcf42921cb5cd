// Network play's figures: this process hosts a round at its peak, a copy of it joins through a relay
// that delays every datagram by half the round trip each way, and both play in real time at the
// game's frame cap, each holding random ship keys that change every few frames as a player's do.
// Printed for the host, for each input delay and round trip: frames a second, frames from sampling
// a key to the frame that shows it (and ms), corrections and steps run again a second, the time
// running them again took a second, bytes sent a second. Run it in game/ with
// SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "bench/PeakRound.h"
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

int Guest(uint16_t port) {
  THeadless game;
  TNetOptions options;
  options.Role = TNetOptions::Guest;
  options.HostName = "127.0.0.1";
  options.Port = port;
  options.Name = "guest";
  TNetSession session(*game.Form, game.Input, game.Keys, game.Pads, &game.Sound, options);
  game.Net = &session;
  if (!session.WaitForStart(20000)) return 1;
  // Both sides start the round at its peak before the first step, from the same shared start.
  StartPeakRound(*game.Form);
  TRandomPlayer player(2);
  PlayFor(game, session, player, WarmUp + MeasuredStretch + 5s);
  return 0;
}

void Measure(const std::string& self, int roundTripMs, int delay) {
  THeadless game;
  TNetOptions options;
  options.Port = nettest::FreeUdpPort();
  options.Name = "host";
  options.Delay = delay;
  TNetSession session(*game.Form, game.Input, game.Keys, game.Pads, &game.Sound, options);
  game.Net = &session;
  nettest::TUdpRelay relay(options.Port, {0, 0, roundTripMs / 2, roundTripMs / 2});
  nettest::TPlayerFolder guestFolder("perf-guest");
  nettest::TChild guest({self, "guest", std::to_string(relay.Port())}, guestFolder.Path, "out.txt");
  if (!session.WaitForStart(20000)) {
    std::printf("%4d ms: no guest\n", roundTripMs);
    return;
  }
  StartPeakRound(*game.Form);
  TRandomPlayer player(1);
  PlayFor(game, session, player, WarmUp);
  const TNetSession::TFigures before = session.Figures();
  const auto start = std::chrono::steady_clock::now();
  PlayFor(game, session, player, MeasuredStretch);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const TNetSession::TFigures after = session.Figures();
  const auto perSecond = [&](double value) { return value / seconds; };
  const auto average = [](double sum, uint32_t count) { return count ? sum / count : 0.0; };
  std::printf("%4d ms  delay %d  %5.1f frames/s  key to screen %4.1f frames %5.1f ms  %5.1f rollbacks/s  %6.1f steps run again/s"
              "  %5.2f ms/s running them  %6.0f bytes/s%s\n",
              roundTripMs, delay, perSecond(after.Frames - before.Frames),
              average(static_cast<double>(after.KeyToEffectSum - before.KeyToEffectSum), after.KeysToEffect - before.KeysToEffect),
              average(after.InputDelaySumMs - before.InputDelaySumMs, after.InputDelays - before.InputDelays),
              perSecond(after.Rollbacks - before.Rollbacks), perSecond(after.RerunSteps - before.RerunSteps),
              perSecond(1000 * (after.RerunSeconds - before.RerunSeconds)),
              perSecond(static_cast<double>(after.BytesSent - before.BytesSent)),
              session.Live() && game.Form->ScreenState == 0 ? "" : " (not playing!)");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Application.ShowError = [](const std::string& text) { std::fprintf(stderr, "error: %s\n", text.c_str()); };
  if (argc == 3 && std::strcmp(argv[1], "guest") == 0) return Guest(static_cast<uint16_t>(std::stoi(argv[2])));
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
  for (const int delay : {0, 1, 2})
    for (const int roundTrip : {0, 50, 150, 250}) Measure(self, roundTrip, delay);
  return 0;
}
