// The game: reads its options, starts the application, creates the main form and runs the message
// loop until it closes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "net/Session.h"
#include "platform/Application.h"
#include "replay/NetRecorder.h"
#include "programs/Options.h"
#include "programs/UserFolder.h"
#include "programs/WindowGame.h"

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
  TWindowGame game;
  if (!game.Form) return 1;  // the error has been shown; there is no window to run
  TGameForm& form = *game.Form;
  // A network game that cannot start says why and leaves the game to play alone.
  // Each round of a network game is recorded from the steps both machines confirmed.
  std::optional<TNetRecorder> netRecorder;
  std::unique_ptr<TNetSession> network;
  if (options.Networked) {
    if (options.Network.Name.empty()) options.Network.Name = DefaultPlayerName();
    Application.Guard([&] {
      network = std::make_unique<TNetSession>(form, game.Input, game.Keyboard, game.Pads, &*game.Sound, options.Network);
    });
    if (network) {
      network->Recording = &netRecorder.emplace(form, game.Input, game.Clock);
      Application.OnIdle = [&network] { network->Service(); };
      network->OnInternetLine = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
      };
    }
  }
  // The replay was refused when the session could not start; the error has been shown.
  if (!game.Start(std::move(replay), !options.Networked, options.Pilots,
                  [&network] { return network && network->Live(); }))
    return 1;
  Application.Run(form, game.Input, *form.DXTimer, *form.DXDraw);
  Application.OnIdle = nullptr;
  return 0;
}
