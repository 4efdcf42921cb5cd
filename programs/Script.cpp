// The script driver's language: frames, keys, typing, printing fields, listing sprites, shots.
#include "programs/Script.h"

#include <charconv>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "net/Session.h"
#include "netplay/NetPlay.h"
#include "platform/Application.h"
#include "base/Errors.h"
#include "base/KeyCodes.h"
#include "shell/GameForm.h"
#include "programs/Headless.h"
#include "replay/ScriptLine.h"
#include "programs/PadScript.h"
#include "programs/ReplayCommands.h"
#include "programs/SyncTest.h"
#include "replay/ReplayLines.h"

namespace {

// A malformed script line.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Plays a script, one command a line, on a single headless game. RunScript first sets up the game
// and, if asked, starts a network game; then it splits each line and looks its word up in the
// command table, then as synctest, then among the replay lines. After each command it prints the
// error texts collected meanwhile, and checks whether the sync test has failed or the form has
// closed. Handlers report a bad line by throwing, which ends the run with 2.
int ParseCount(const std::string& text) {
  int count = 0;
  // The whole text must be the number: "12x" stops before the x and is refused, as are empty text
  // and a value too large for int. A minus sign is parsed, hence the separate check for negative
  // counts.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < 0)
    throw ScriptError("not a frame count: '" + text + "'");
  return count;
}

// The deepest synctest: a window of frames beyond any rollback.
constexpr int DeepestSyncTest = 600;

// The longest `wait`: a minute.
constexpr int MostWaitMs = 60000;

// How long a host waits for its guest, and a guest for its welcome, before playing alone.
constexpr uint32_t NetStartLimitMs = 30000;

using Command = std::function<void(THeadless& game, const std::string& argument, std::ostream& out)>;

// These handlers see only the game, the argument and the output. Commands that need the sync test
// or the replay state are handled in RunScript, and a name in this table is taken before a replay
// line of the same name.
const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"frames", [](THeadless& game, const std::string& a, std::ostream&) { game.Frames(ParseCount(a)); }},
      {"keydown", [](THeadless& game, const std::string& a, std::ostream&) {
         auto [key, shift] = ParseReplayKey(a);
         game.KeyDown(key, shift);
       }},
      {"keyup", [](THeadless& game, const std::string& a, std::ostream&) {
         auto [key, shift] = ParseReplayKey(a);
         game.KeyUp(key, shift);
       }},
      {"key", [](THeadless& game, const std::string& a, std::ostream&) {
         auto [key, shift] = ParseReplayKey(a);
         game.Key(key, shift);
       }},
      {"type", [](THeadless& game, const std::string& a, std::ostream&) { game.Type(a); }},
      {"wait", [](THeadless& game, const std::string& a, std::ostream&) {
         // A longer wait is shortened, not refused: "wait 90000" waits 60000 ms.
         game.Wait(static_cast<uint32_t>(std::min(ParseCount(a), MostWaitMs)));
       }},
      {"print", [](THeadless& game, const std::string& a, std::ostream& out) {
         std::istringstream names(a);
         std::string name;
         // Fields are written as they are read, so those before an unknown name have already been
         // printed when the line fails.
         while (names >> name) {
           try {
             out << name << "=" << game.Print(name) << "\n";
           } catch (const std::exception& error) {
             throw ScriptError(error.what());
           }
         }
       }},
      {"sprites", [](THeadless& game, const std::string&, std::ostream& out) {
         for (const std::string& line : game.SpriteLines()) out << line << "\n";
       }},
      {"sounds", [](THeadless& game, const std::string&, std::ostream& out) {
         for (const std::string& line : game.SoundLines()) out << line << "\n";
       }},
      {"pad", [](THeadless& game, const std::string& a, std::ostream&) { RunPadCommand(game, a); }},
      {"pilot", [](THeadless& game, const std::string& a, std::ostream&) {
         // std::invalid_argument is not a std::runtime_error, so without this conversion it would
         // get past the handler in RunScript and no line number would be reported.
         try {
           const TPilotSeat seat = ParsePilotSeat(a, false);
           game.Pilots.Choose(seat.Player, seat.Choice);
         } catch (const std::invalid_argument& error) {
           throw ScriptError(error.what());
         }
       }},
      {"shot", [](THeadless& game, const std::string& a, std::ostream&) {
         if (a.empty()) throw ScriptError("shot needs a file name");
         if (!game.Shot(a)) throw ScriptError("cannot write '" + a + "'");
       }},
  };
  return commands;
}

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err, const TScriptNetwork& network) {
  // The game is declared before the objects that refer to it, so it outlives them: the sync test's
  // destructor still writes to the game's hub taps.
  THeadless game;
  TReplayCommands replay(game);
  std::size_t errorsShown = 0;
  auto flushErrors = [&] {
    for (; errorsShown < game.Errors.size(); ++errorsShown) out << "error: " << game.Errors[errorsShown] << "\n";
  };
  // Network games from the command line or the network screen; each round of one is recorded in
  // "replays", as the window's game does.
  std::optional<TNetPlay> play;
  // TNetPlay needs the form itself, so there is none when the form was not created. Otherwise it
  // is made even without Start, for the network screen to use later.
  if (game.Form) {
    play.emplace(TNetPlay::TGame{*game.Form, game.Input, game.Keys, game.Pads, &game.Sound, game.Clock},
                 network.Options, network.NoUpnp);
    // The other player needs this line before the host's guest can arrive.
    play->OnInternetLine = [&out](const std::string& text) { out << text << std::endl; };
    game.Play = &*play;
  }
  // A start that fails or times out does not end the run; the script is still played.
  if (network.Start && play) {
    Application.Guard([&] { play->Start(); });
    // A guest that cannot join has already said why.
    if (play->Session() && !play->Session()->WaitForStart(NetStartLimitMs) && network.Options.Role == TNetOptions::Host)
      Application.HandleException(Exception("No guest arrived within " + std::to_string(NetStartLimitMs / 1000) + " seconds"));
  }
  // Errors from creating the form and starting the network come out ahead of the first command's
  // results.
  flushErrors();
  std::unique_ptr<TSyncTest> sync;
  std::string line;
  // Skipped lines are counted too, so the number in a message is the line's place in the script.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::optional<TScriptLine> parts = SplitScriptLine(line);
    if (!parts) continue;
    const std::string& word = parts->Word;
    const std::string& argument = parts->Argument;
    const auto command = Commands().find(word);
    try {
      // Also guards the form's use at the end of the loop. A script without commands never gets
      // here and returns 0 even if the game did not start.
      if (!game.Form) throw ScriptError("the game did not start");
      if (command != Commands().end()) command->second(game, argument, out);
      else if (word == "synctest") {
        const int depth = ParseCount(argument);
        if (depth > DeepestSyncTest) throw ScriptError("synctest goes back at most " + std::to_string(DeepestSyncTest) + " frames");
        if (play && play->Session()) throw ScriptError("synctest runs in a game of one machine");
        // Made at the first synctest and then kept, so a later one only changes the depth;
        // "synctest 0" stops the checking.
        if (!sync) {
          sync = std::make_unique<TSyncTest>(game);
          sync->Screenshots = replay.Screenshots();
        }
        sync->SetDepth(depth);
      } else if (!replay.Run(word, argument)) throw ScriptError("unknown command '" + word + "'");
    } catch (const std::runtime_error& error) {
      flushErrors();
      err << "line " << number << ": " << error.what() << "\n";
      return 2;
    }
    flushErrors();
    // Looked at once a line, so "frames 100" runs to its end before a difference found at its
    // third frame is reported.
    if (sync && !sync->Failure().empty()) {
      err << "line " << number << ": " << sync->Failure() << "\n";
      return 2;
    }
    out.flush();
    // A closed form ends the script with success, and the remaining lines are not read.
    if (game.Form->IsClosed()) break;
  }
  return 0;
}
