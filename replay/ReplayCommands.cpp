// Replay lines on the headless game.
#include "replay/ReplayCommands.h"

#include <functional>
#include <map>
#include <utility>

#include "platform/Application.h"
#include "replay/FileNames.h"
#include "replay/ReplayLines.h"
#include "shell/GameForm.h"
#include "shell/Headless.h"
#include "tuning/SettingsFile.h"

namespace {

using TState = TReplayCommands::TState;
using TCommand = std::function<void(THeadless& game, TState& state, const std::string& argument)>;

// The table is built on the first call and kept, so Run looks a word up without building it again.
// An entry gets the game, the state that lasts from line to line, and the text after the word.
const std::map<std::string, TCommand>& Commands() {
  static const std::map<std::string, TCommand> commands = {
      {"set", [](THeadless& game, TState&, const std::string& a) {
         const auto space = a.find(' ');
         if (space == std::string::npos) throw TReplayError("'set' needs a name and a value");
         // The first space ends the name and the rest, further spaces included, is the value: "a b
         // c" sets field "a" to "b c".
         SetRoundField(*game.Form, a.substr(0, space), a.substr(space + 1));
       }},
      {"padseat", [](THeadless&, TState& state, const std::string& a) { AddPadSeat(state.PadSeats, a); }},
      {"start", [](THeadless& game, TState& state, const std::string&) {
         // A replay saves nothing: the console's "save" leaves the settings files alone.
         SetSettingsWriting(false);
         // The seats gathered from "padseat" lines go to the pads before StartGame runs. The
         // exchange leaves an empty set behind, so a later "start" doesn't seat the same pads
         // again.
         game.Pads.PutBack(std::exchange(state.PadSeats, {}));
         Application.Guard([&] { game.Form->StartGame(); });
       }},
      {"clock", [](THeadless& game, TState&, const std::string& a) {
         game.Input.PinnedTimeOfDay = static_cast<uint32_t>(ParseReplayNumber(a, 0, UINT32_MAX));
       }},
      {"fps", [](THeadless& game, TState&, const std::string& a) {
         game.Input.PinnedFps = static_cast<int32_t>(ParseReplayNumber(a, 0, INT32_MAX));
       }},
      {"held", [](THeadless& game, TState&, const std::string& a) { game.Keys.Down = ParseHeldKeys(a); }},
      {"foreground", [](THeadless& game, TState&, const std::string& a) {
         game.Keys.Active = ParseReplayNumber(a, 0, 1) != 0;
       }},
      {"focus", [](THeadless& game, TState&, const std::string& a) { game.Focus(ParseReplayNumber(a, 0, 1) != 0); }},
      {"click", [](THeadless& game, TState&, const std::string& a) {
         const auto [x, y] = ParseReplayPoint(a);
         game.Click(x, y);
       }},
      {"padevent", [](THeadless& game, TState&, const std::string& a) {
         // Parsed before Guard is entered, so a malformed line raises its TReplayError to the
         // caller of Run.
         const TPadEvent event = ParsePadEvent(a);
         Application.Guard([&] { game.Input.Pad(event); });
       }},
      {"screenshot", [](THeadless&, TState& state, const std::string& a) {
         if (!IsPlainFileName(a, ".png")) throw TReplayError("not a screenshot name: '" + a + "'");
         state.Screenshots->NextName = a;
       }},
  };
  return commands;
}

}  // namespace

TReplayCommands::TReplayCommands(THeadless& game) : Game(game) {
  if (game.Form) State.Screenshots.emplace(*game.Form, game.Input);
}

// False means the word isn't in the table and nothing was done. A known word whose argument its
// parser refuses raises TReplayError instead, so the caller can tell the two apart.
bool TReplayCommands::Run(const std::string& word, const std::string& argument) {
  const auto command = Commands().find(word);
  if (command == Commands().end()) return false;
  command->second(Game, State, argument);
  return true;
}
