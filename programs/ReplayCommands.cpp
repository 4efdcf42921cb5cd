// Replay lines on the headless game.
#include "programs/ReplayCommands.h"

#include <functional>
#include <map>
#include <utility>

#include "platform/Application.h"
#include "replay/ReplayLines.h"
#include "shell/GameForm.h"
#include "programs/Headless.h"

namespace {

using TState = TReplayCommands::TState;
using TCommand = std::function<void(THeadless& game, TState& state, const std::string& argument)>;

// Handlers keep nothing themselves: they act on the game at once or leave their result in the
// state. The seat, sound and controls lines only collect into state.Devices, which has no effect
// on the game until `start` hands it over.
const std::map<std::string, TCommand>& Commands() {
  static const std::map<std::string, TCommand> commands = {
      {"set", [](THeadless& game, TState&, const std::string& a) {
         const auto [name, value] = ParseFieldSetting(a);
         SetRoundField(*game.Form, name, value);
       }},
      {"padseat", [](THeadless&, TState& state, const std::string& a) { AddPadSeat(state.Devices.PadSeats, a); }},
      {"sound", [](THeadless&, TState& state, const std::string& a) { state.Devices.Sound = ParseSoundChoice(a); }},
      {"controls", [](THeadless&, TState& state, const std::string& a) { SetControlLine(state.Devices.Controls, a); }},
      {"pilotseat", [](THeadless&, TState& state, const std::string& a) { AddPilotSeat(state.Devices.Pilots, a); }},
      {"start", [](THeadless& game, TState& state, const std::string&) {
         // The exchange leaves an empty TDeviceStart behind, so a second `start` does not inherit
         // the seats and controls of the first.
         TRoundDevices{game.Pads, game.Sound, game.Pilots}.StartRecordedRound(*game.Form, std::exchange(state.Devices, {}));
       }},
      {"clock", [](THeadless& game, TState&, const std::string& a) { game.Input.PinnedTimeOfDay = ParseReplayClock(a); }},
      {"fps", [](THeadless& game, TState&, const std::string& a) { game.Input.PinnedFps = ParseReplayFps(a); }},
      {"playertwo", [](THeadless&, TState& state, const std::string& a) { state.PlayerTwo = ParsePlayerTwo(a); }},
      {"held", [](THeadless& game, TState&, const std::string& a) { game.Keys.Down = ParseHeldKeys(a); }},
      {"foreground", [](THeadless& game, TState&, const std::string& a) { game.Keys.Active = ParseReplayFlag(a); }},
      {"focus", [](THeadless& game, TState&, const std::string& a) { game.Focus(ParseReplayFlag(a)); }},
      {"click", [](THeadless& game, TState&, const std::string& a) {
         const auto [x, y] = ParseReplayPoint(a);
         game.Click(x, y);
       }},
      {"padevent", [](THeadless& game, TState&, const std::string& a) {
         // Parsed outside the guard, so a malformed line reaches the caller as an exception; only
         // the delivery is guarded.
         const TPadEvent event = ParsePadEvent(a);
         Application.Guard([&] { game.Input.Pad(event); });
       }},
      {"screenshot", [](THeadless&, TState& state, const std::string& a) {
         // Screenshots is filled only when the game has a form. RunScript refuses each command
         // without one before it gets here, and another caller must do the same.
         state.Screenshots->NextName = ParseScreenshotName(a);
       }},
  };
  return commands;
}

}  // namespace

TReplayCommands::TReplayCommands(THeadless& game) : Game(game) {
  if (!game.Form) return;
  State.Screenshots.emplace(*game.Form, game.Input);
  // The hub keeps a lambda that holds `this`, so this object must stay alive and in place while
  // controllers can run. PlayerTwo is read at each call: before the first `playertwo` nothing is
  // set, and a later one takes over at the next call.
  game.Input.Controllers.push_back([this] {
    if (State.PlayerTwo) Game.Form->SetPlayerTwoControls(TShipControls(*State.PlayerTwo));
  });
}

bool TReplayCommands::Run(const std::string& word, const std::string& argument) {
  const auto command = Commands().find(word);
  // RunScript asks here last, so a word also found in its own table would never arrive.
  if (command == Commands().end()) return false;
  command->second(Game, State, argument);
  return true;
}
