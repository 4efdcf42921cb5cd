// The game: reads its options, starts the application, creates the main form and runs the message
// loop until it closes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "audio/Mixer.h"
#include "input/InputHub.h"
#include "net/Session.h"
#include "pads/Gamepads.h"
#include "pilots/Pilots.h"
#include "platform/Application.h"
#include "replay/NetRecorder.h"
#include "replay/WindowSession.h"
#include "shell/GameForm.h"
#include "programs/Options.h"
#include "programs/UserFolder.h"
#include "sound/SoundBoard.h"

int main(int argc, char** argv) {
  TOptions options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const TUsageError& error) {
    std::fprintf(stderr, "vantor: %s\n%s", error.what(), UsageText().c_str());
    return 2;
  }
  if (options.Help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.Version) {
    std::printf("vantor %s\n", VersionText());
    return 0;
  }
  // Read before --home moves the working directory: a relative name means where it was given.
  std::optional<TReplay> replay;
  try {
    if (!options.ReplayFile.empty()) replay = ReadReplayFile(options.ReplayFile);
  } catch (const TReplayError& error) {
    std::fprintf(stderr, "vantor: %s\n", error.what());
    return 2;
  }

  if (options.Home) {
    // The game reads and writes its settings files in the working directory.
    try {
      std::filesystem::current_path(PrepareUserFolder());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "vantor: %s\n", error.what());
      return 1;
    }
  }

  try {
    Application.Initialize();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  // Torn down when main ends, after everything below (declared first, destroyed last); an exit
  // from anywhere else leaves SDL alone.
  Application.TearDownAtExit = false;
  struct TShutdownAtEnd {
    ~TShutdownAtEnd() { Application.Shutdown(); }
  } shutdownAtEnd;
  TSystemClock clock;
  TSdlKeyboard keyboard;
  TInputHub input(clock, keyboard);
  TGamepads pads(input);
  pads.Rumble = [](int, int32_t device, const TGamepads::TPulse& pulse) {
    Application.Gamepads.Rumble(device, pulse.Strength, pulse.DurationMs);
  };

  TPilots pilots(input, pads.Keyboard());

  std::unique_ptr<TGameForm> form;
  Application.Guard([&] { form = std::make_unique<TGameForm>(input.FrameClock(), pilots.Keyboard()); });
  if (!form) return 1;  // the error has been shown; there is no window to run
  input.Attach(*form, *form->DXTimer);
  TSoundBoard sound(input);

  Application.Guard([&] { form->FormCreate(form.get()); });
  // A network game that cannot start says why and leaves the game to play alone.
  // Each round of a network game is recorded from the steps both machines confirmed.
  std::optional<TNetRecorder> netRecorder;
  std::unique_ptr<TNetSession> network;
  if (options.Networked) {
    if (options.Network.Name.empty()) options.Network.Name = DefaultPlayerName();
    Application.Guard([&] { network = std::make_unique<TNetSession>(*form, input, keyboard, pads, &sound, options.Network); });
    if (network) {
      network->Recording = &netRecorder.emplace(*form, input, clock);
      Application.OnIdle = [&network] { network->Service(); };
      network->OnInternetLine = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
      };
    }
  }
  sound.LoadOptions();
  pilots.LoadOptions();
  for (const TPilotSeat& seat : options.Pilots) pilots.Choose(seat.Player, seat.Choice);
  pilots.Networked = [&network] { return network && network->Live(); };
  const std::unique_ptr<TMixer> mixer = TMixer::Open();
  if (mixer) sound.SetOutput(mixer.get());
  else form->AddMessage("No sound device", 500);  // shown for 500 playing frames
  std::unique_ptr<TWindowSession> session;
  Application.Guard([&] {
    session = std::make_unique<TWindowSession>(*form, input, TRoundDevices{pads, sound, pilots}, clock, std::move(replay),
                                               !options.Networked);
  });
  if (!session) return 1;  // the replay was refused; the error has been shown
  Application.Run(*form, input, *form->DXTimer, *form->DXDraw);
  Application.OnIdle = nullptr;
  return 0;
}
