// The game's side of the gamepads: seats, held controls, player one's states, player two's flags.
#include "pads/Gamepads.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "shell/GameForm.h"

namespace {

// What each action does for either player; Confirm is no control of player two's ship.
struct TActionTarget {
  TPadAction Action;
  TInputState PlayerOneState;
  std::optional<TShipControl> PlayerTwoControl;
};
constexpr TActionTarget Targets[] = {
    {TPadAction::Left, InputLeft, TShipControl::TurnLeft},
    {TPadAction::Right, InputRight, TShipControl::TurnRight},
    {TPadAction::Up, InputUp, TShipControl::Accelerate},
    {TPadAction::Down, InputDown, TShipControl::Brake},
    {TPadAction::Fire, InputButton1, TShipControl::Fire},
    {TPadAction::Confirm, InputButton2, std::nullopt},
};
// Back is Escape for both players: the main menu.
constexpr auto BackAction = static_cast<std::size_t>(TPadAction::Back);
constexpr std::size_t PlayerOneSeat = 0, PlayerTwoSeat = 1;

constexpr int32_t MessageLife = 200;  // frames
constexpr std::size_t LongestName = 40;  // bytes

// A short pulse for a hit, a longer, stronger one for a lost ship.
constexpr std::pair<TGameEvent, TGamepads::TPulse> Pulses[] = {
    {TGameEvent::Hit, {0x6000, 150}},
    {TGameEvent::ShipLost, {0xFFFF, 600}},
};

bool Test(const TPadActions& actions, TPadAction action) {
  return actions.test(static_cast<std::size_t>(action));
}

}  // namespace

std::string PadDisplayName(const std::string& name) {
  std::string shown = name.substr(0, LongestName);
  // Don't cut a character in two: drop a UTF-8 sequence the cut left incomplete.
  if (name.size() > LongestName) {
    std::size_t lead = shown.size();
    while (lead > 0 && (static_cast<unsigned char>(shown[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead > 0) {
      const auto first = static_cast<unsigned char>(shown[lead - 1]);
      const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
      if (shown.size() - (lead - 1) < length) shown.resize(lead - 1);
    }
  }
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return shown.empty() ? "unnamed pad" : shown;
}

TGamepads::TGamepads(TInputHub& hub) : Hub(hub), FormKeyboard(hub.FrameKeyboard(), PlayerOneStates) {
  Hub.OnPad = [this](const TPadEvent& event) { Pad(event); };
  Hub.Taps.push_back([this](const TInputEvent& event) { Delivered(event); });
  AddGameEventListener(this);
}

TGamepads::~TGamepads() {
  RemoveGameEventListener(this);
  Hub.OnPad = nullptr;
}

bool TGamepads::Connected(int player) const {
  return player >= 1 && player <= PlayerCount && Seats[static_cast<std::size_t>(player - 1)].Taken;
}

TGamepads::TSeatStates TGamepads::SeatStates() const {
  TSeatStates states;
  for (std::size_t seat = 0; seat < Seats.size(); ++seat)
    if (Seats[seat].Taken) states[seat] = TSeatState{Seats[seat].Device, Seats[seat].Controls};
  return states;
}

void TGamepads::PutBack(const TSeatStates& states) {
  for (std::size_t seat = 0; seat < Seats.size(); ++seat) {
    const TSeatState state = states[seat].value_or(TSeatState{});
    const TPadActions actions = states[seat] ? PadActions(state.Controls) : TPadActions{};
    // A Back held as the round began opened its menu before: it must not open it again.
    Seats[seat].Actions.set(BackAction, actions.test(BackAction));
    Press(seat, actions);
    Seats[seat].Taken = states[seat].has_value();
    Seats[seat].Device = state.Device;
    Seats[seat].Controls = state.Controls;
  }
  ShowLayout();
}

void TGamepads::ShowLayout() const {
  if (!GameForm) return;
  const bool seated = std::any_of(Seats.begin(), Seats.end(), [](const TSeat& seat) { return seat.Taken; });
  GameForm->PadLayoutLines = seated ? PadLayoutText() : std::vector<std::string>{};
}

void TGamepads::Keep(TKept& into) const {
  into.Seats = Seats;
  into.PlayerOneStates = PlayerOneStates;
  into.KeysDown = KeysDown;
}

void TGamepads::PutKept(const TKept& kept) {
  const bool seatsChanged = kept.Seats[0].Taken != Seats[0].Taken || kept.Seats[1].Taken != Seats[1].Taken;
  Seats = kept.Seats;
  PlayerOneStates = kept.PlayerOneStates;
  KeysDown = kept.KeysDown;
  if (seatsChanged) ShowLayout();
}

std::map<int32_t, TPadControls> TGamepads::Held() const {
  std::map<int32_t, TPadControls> held;
  for (const TSeat& seat : Seats)
    if (seat.Taken) held[seat.Device] = seat.Controls;
  return held;
}

void TGamepads::TakeBack(const std::map<int32_t, TPadControls>& pads) {
  for (TSeat& seat : Seats)
    if (seat.Taken && !pads.count(seat.Device)) seat = TSeat{};
  for (const auto& [device, controls] : pads) {
    if (SeatOf(device)) continue;
    for (TSeat& seat : Seats)
      if (!seat.Taken) {
        seat = TSeat{true, device, {}, {}};
        break;
      }
  }
  // Keys let go while the session had them; each control is asserted afresh from what is held.
  KeysDown.reset();
  for (std::size_t seat = 0; seat < Seats.size(); ++seat) {
    const auto held = pads.find(Seats[seat].Device);
    Seats[seat].Controls = Seats[seat].Taken ? held->second : TPadControls{};
    const TPadActions actions = PadActions(Seats[seat].Controls);
    Seats[seat].Actions = {};
    Seats[seat].Actions.set(BackAction, actions.test(BackAction));
    Press(seat, actions);
  }
}

TGamepads::TSeat* TGamepads::SeatOf(int32_t device) {
  for (TSeat& seat : Seats)
    if (seat.Taken && seat.Device == device) return &seat;
  return nullptr;
}

void TGamepads::Pad(const TPadEvent& event) {
  TSeat* seat = SeatOf(event.Device);
  switch (event.Kind) {
    case TPadEvent::Connected: {
      if (seat) return;
      // The first free player takes it; a pad beyond two plays nobody.
      for (std::size_t free = 0; free < Seats.size(); ++free) {
        if (Seats[free].Taken) continue;
        Seats[free] = TSeat{true, event.Device, {}, {}};
        if (GameForm)
          GameForm->PostLocalLine("Gamepad " + std::to_string(free + 1) + ": " + PadDisplayName(event.Name) +
                                      " connected", MessageLife);
        ShowLayout();
        return;
      }
      return;
    }
    case TPadEvent::Disconnected: {
      if (!seat) return;
      const auto index = static_cast<std::size_t>(seat - Seats.data());
      seat->Controls = {};
      Press(index, {});
      seat->Taken = false;
      if (GameForm) GameForm->PostLocalLine("Gamepad " + std::to_string(index + 1) + " disconnected", MessageLife);
      ShowLayout();
      return;
    }
    case TPadEvent::Button:
    case TPadEvent::Axis:
      if (!seat || !TakePadEvent(seat->Controls, event)) return;
      break;
    default:
      return;  // a kind no device sends (a damaged journal)
  }
  Press(static_cast<std::size_t>(seat - Seats.data()), PadActions(seat->Controls));
}

void TGamepads::Press(std::size_t seat, TPadActions actions) {
  const TPadActions before = Seats[seat].Actions;
  Seats[seat].Actions = actions;
  if (seat == PlayerOneSeat) {
    for (const TActionTarget& target : Targets)
      PlayerOneStates.set(target.PlayerOneState, Test(actions, target.Action));
  } else if (GameForm) {
    for (const TActionTarget& target : Targets) {
      if (!target.PlayerTwoControl || Test(actions, target.Action) == Test(before, target.Action)) continue;
      // Released on the pad, the flag stays on while one of its keys is down.
      bool keyDown = false;
      for (uint16_t key : GameForm->Bindings[ControlsPerPlayer + static_cast<std::size_t>(*target.PlayerTwoControl)])
        if (key != 0 && KeysDown.test(key)) keyDown = true;
      GameForm->HoldPlayerTwo(*target.PlayerTwoControl, Test(actions, target.Action) || keyDown);
    }
  }
  if (actions.test(BackAction) && !before.test(BackAction) && GameForm) GameForm->ShowMainMenu();
}

void TGamepads::Delivered(const TInputEvent& event) {
  switch (event.Kind) {
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp:
      if (event.Key < KeysDown.size()) KeysDown.set(event.Key, event.Kind == TInputEvent::KeyDown);
      if (event.Kind == TInputEvent::KeyUp) ReassertPlayerTwo();
      break;
    case TInputEvent::Focus:
      // The form lets go of the keys on focus loss, as their key-ups go elsewhere. A pad keeps
      // reporting its releases (SDL passes them on in the background), so what it holds stays.
      if (event.X == 0) {
        KeysDown.reset();
        ReassertPlayerTwo();
      }
      break;
    default:
      break;
  }
}

void TGamepads::ReassertPlayerTwo() {
  if (!GameForm) return;
  for (const TActionTarget& target : Targets)
    if (target.PlayerTwoControl && Test(Seats[PlayerTwoSeat].Actions, target.Action))
      GameForm->HoldPlayerTwo(*target.PlayerTwoControl, true);
}

void TGamepads::GameEvent(const TGameEventInfo& info) {
  // A frame run again has pulsed already, when it first ran.
  if (!Rumble || Hub.Rerun) return;
  const auto pulse = std::find_if(std::begin(Pulses), std::end(Pulses), [&](const auto& row) { return row.first == info.Event; });
  if (pulse == std::end(Pulses)) return;
  // In a network game every pad here flies this machine's ship, and only that ship's hits pulse.
  const int32_t ownShip = GameForm ? GameForm->NetworkPlayer : 0;
  if (ownShip != 0) {
    if (info.Player != ownShip) return;
    for (std::size_t seat = 0; seat < Seats.size(); ++seat)
      if (Seats[seat].Taken) Rumble(static_cast<int>(seat + 1), Seats[seat].Device, pulse->second);
    return;
  }
  if (Connected(info.Player)) Rumble(info.Player, Seats[static_cast<std::size_t>(info.Player - 1)].Device, pulse->second);
}
