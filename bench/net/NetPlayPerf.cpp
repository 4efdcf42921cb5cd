// Network play's speed: this process hosts a round paced by the real clock at the game's frame cap,
// a script driver joins through a relay that delays every datagram, and the figures are printed:
// frames a second, input-to-screen delay (a local half's sampling to its frame), bytes sent a
// second by the host. Run it in game/ with SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software.
#include <chrono>
#include <cstdio>
#include <thread>

#include "net/Session.h"
#include "shell/GameForm.h"
#include "programs/Headless.h"
#include "platform/Application.h"
#include "tests/support/NetTesting.h"
#include "tests/support/UdpRelay.h"

namespace {

using namespace std::chrono_literals;
using TClockPoint = std::chrono::steady_clock::time_point;

constexpr auto MeasuredStretch = 8s;

// Plays in real time for `time`: the headless clock follows the real one, so the timer paces frames.
void PlayFor(THeadless& game, TNetSession& session, std::chrono::milliseconds time) {
  auto last = std::chrono::steady_clock::now();
  const auto end = last + time;
  while (std::chrono::steady_clock::now() < end && session.Live()) {
    const auto now = std::chrono::steady_clock::now();
    game.Clock.Advance(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
    last = now;
    Application.Guard([&] { game.Form->DXTimer->Idle(true); });
    session.Service();
    std::this_thread::sleep_for(1ms);
  }
}

void Measure(int roundTripMs, int delay) {
  THeadless game;
  TNetOptions options;
  options.Port = nettest::FreeUdpPort();
  options.Name = "host";
  options.Delay = delay;
  TNetSession session(*game.Form, game.Input, game.Keys, game.Pads, options);
  game.Net = &session;
  nettest::TUdpRelay relay(options.Port, {0, 0, roundTripMs / 2, roundTripMs / 2});
  nettest::TPlayerFolder guestFolder("perf-guest");
  guestFolder.Write("script.txt", "frames 1000000\n");
  nettest::TChild guest({VANTOR_SCRIPT_BINARY, "--join", "127.0.0.1:" + std::to_string(relay.Port()), "--name", "guest",
                         "script.txt"},
                        guestFolder.Path, "out.txt");
  if (!session.WaitForStart(20000)) {
    std::printf("%4d ms: no guest\n", roundTripMs);
    return;
  }
  // Into a round: Enter held until the menu has seen it.
  game.Keys.Down.set(vk::Return);
  game.Input.KeyDown(vk::Return, 0);
  PlayFor(game, session, 1500ms);
  game.Keys.Down.reset(vk::Return);
  game.Input.KeyUp(vk::Return, 0);
  PlayFor(game, session, 500ms);
  const TNetSession::TFigures before = session.Figures();
  const auto start = std::chrono::steady_clock::now();
  PlayFor(game, session, MeasuredStretch);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const TNetSession::TFigures after = session.Figures();
  std::printf("%4d ms round trip, delay %d: %5.1f frames/s, input-to-screen %5.1f ms, %6.0f bytes/s sent%s\n",
              roundTripMs, delay, (after.Frames - before.Frames) / seconds,
              (after.InputDelaySumMs - before.InputDelaySumMs) / std::max<uint32_t>(after.InputDelays - before.InputDelays, 1),
              static_cast<double>(after.BytesSent - before.BytesSent) / seconds, game.Form->ScreenState == 0 ? "" : " (not playing!)");
}

}  // namespace

int main() {
  Application.ShowError = [](const std::string& text) { std::fprintf(stderr, "error: %s\n", text.c_str()); };
  for (const int delay : {3, 6})
    for (const int roundTrip : {0, 50, 150}) Measure(roundTrip, delay);
  return 0;
}
