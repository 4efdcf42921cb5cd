// The game in the page: the player's folder in the browser's storage, seeded with the delivered
// settings files, then the window game as on the desktop, its loop driven by the browser.
// The page passes what its address asks for as arguments: --replay FILE (a replay it fetched)
// and --network when the address asks for a network game, which needs the desktop game.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/StorageHook.h"
#include "netscreen/NetScreen.h"
#include "platform/Application.h"
#include "platform/Browser.h"
#include "programs/UserFolder.h"
#include "programs/WindowGame.h"

namespace {

// Where the page mounts the browser's storage, and where its data holds the delivered files.
const char* const PlayerFolder = "/vantor";
const char* const DeliveredData = "/delivered";
// The network line shows as long as the game's own local lines do.
constexpr int32_t NetworkLineFrames = 300;

}  // namespace

int main(int argc, char** argv) {
  std::string replayFile;
  bool networkAsked = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--replay" && i + 1 < argc) replayFile = argv[++i];
    else if (argument == "--network") networkAsked = true;
  }

  try {
    SeedUserFolder(PlayerFolder, DeliveredData);
    std::filesystem::current_path(PlayerFolder);
  } catch (const std::exception& error) {
    // The game still plays from the delivered files; only keeping choices is lost.
    ShowPageNotice(std::string("The browser's storage cannot be used: ") + error.what());
    std::filesystem::current_path(DeliveredData);
  }
  OnStorageChanged = PersistBrowserStorage;

  std::optional<TReplay> replay;
  if (!replayFile.empty()) {
    try {
      replay = ReadReplayFile(replayFile);
    } catch (const std::exception& error) {
      ShowPageNotice(error.what());
    }
  }

  PrepareBrowserDisplay();
  try {
    Application.Initialize();
  } catch (const std::exception& error) {
    ShowPageNotice(error.what());
    return 1;
  }
  // The page lives as long as the tab: the game is never torn down.
  Application.TearDownAtExit = false;
  auto* game = new TWindowGame;
  if (!game->Form) return 1;  // the error has been shown
  const bool replaying = replay.has_value();
  if (!game->Start(std::move(replay), true, {}, [] { return false; })) {
    // The replay's fields were refused (the error box said which): the page without it plays.
    ShowPageNotice("The replay cannot be played here; the page without ?replay plays the game.");
    return 1;
  }
  // Browsers cannot send the game's datagrams: the network screen (F11) has no network play to
  // drive and says so, as does the address that asks for a network game.
  game->Form->NetworkScreen = new TNetScreen;
  if (networkAsked && !replaying) game->Form->PostLocalLine(DesktopOnlyLine, NetworkLineFrames);
  // The page tells when a replay has played to its end, for a link that shows one.
  if (replaying) Application.OnIdle = [game, told = false]() mutable {
    if (!told && game->ReplayEnded()) MarkPage("replay-ended");
    told = told || game->ReplayEnded();
  };
  MarkPage("running");
  Application.Run(*game->Form, game->Input, *game->Form->DXTimer, *game->Form->DXDraw);
  return 0;
}
