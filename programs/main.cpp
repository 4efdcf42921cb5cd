// The game: reads its options, starts the application, creates the main form and runs the message
// loop until it closes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "net/Session.h"
#include "netplay/NetPlay.h"
#include "platform/Application.h"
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
  // Network games, from the command line or the network screen (F11). One that cannot start says
  // why and leaves the game to play alone. Each round of a network game is recorded from the steps
  // both machines confirmed.
  TNetPlay network({form, game.Input, game.Keyboard, game.Pads, &*game.Sound, game.Clock}, options.Network,
                   options.NoUpnp);
  network.OnInternetLine = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  Application.OnIdle = [&network] { network.Service(); };
  if (options.Networked) Application.Guard([&] { network.Start(); });
  // The replay was refused; the error has been shown.
  if (!game.Start(std::move(replay), !options.Networked, options.Pilots,
                  [&network] { return network.Session() && network.Session()->Live(); }))
    return 1;
  if (options.NetworkScreen) form.OpenNetworkScreen();
  if (options.NetworkScreen && network.Session()) network.Screen.Choose(TNetScreen::HostEntry);
  Application.Run(form, game.Input, *form.DXTimer, *form.DXDraw);
  Application.OnIdle = nullptr;
  return 0;
}
