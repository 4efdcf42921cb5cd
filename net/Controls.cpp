// The key roles of a network game and the reduction of either keyboard set to one ship's controls.
#include "net/Controls.h"

#include <iterator>
#include <optional>

#include "net/Packet.h"
#include "shell/FunctionKeys.h"

namespace {

// Each control: player one's input state for it, and the ship control player two's key holds.
struct TControlRow {
  // A single bit, so that rows can be or-ed into one mask and tested in it.
  uint8_t Control;
  TInputState State;
  std::optional<TShipControl> Ship;  // none: player two has no key for it
};
// Read in both directions: ReduceControls goes from keys to bits, HeldForControls from bits to
// keys, ShipControls from bits to ship controls. A changed row changes all three.
constexpr TControlRow ControlRows[] = {
    {ControlUp, InputUp, TShipControl::Accelerate},  {ControlDown, InputDown, TShipControl::Brake},
    {ControlLeft, InputLeft, TShipControl::TurnLeft}, {ControlRight, InputRight, TShipControl::TurnRight},
    {ControlFire, InputButton1, TShipControl::Fire},  {ControlConfirm, InputButton2, std::nullopt},
};

// The pad layout's actions as controls; Back has none (Escape is the host's key).
struct TPadActionRow {
  TPadAction Action;
  uint8_t Control;
};
constexpr TPadActionRow PadActionRows[] = {
    {TPadAction::Up, ControlUp},       {TPadAction::Down, ControlDown}, {TPadAction::Left, ControlLeft},
    {TPadAction::Right, ControlRight}, {TPadAction::Fire, ControlFire}, {TPadAction::Confirm, ControlConfirm},
};

}  // namespace

TKeyRole KeyRole(uint16_t key, TShiftState shift) {
  // Tested first, so a key that is local and also listed in FunctionKeys counts as Display.
  if (LocalKey(key, shift)) return TKeyRole::Display;
  for (const TFunctionKey& function : FunctionKeys)
    if (key == function.Key) return TKeyRole::HostOnly;
  switch (key) {
    case vk::Escape:
    case vk::Insert:
    case vk::Return: return TKeyRole::HostOnly;
    default: return TKeyRole::Shared;
  }
}

uint8_t ReduceControls(const TKeyboard& keyboard, const TKeyAssigns& assigns, const TBindings& bindings) {
  if (!keyboard.Foreground()) return 0;
  uint8_t controls = 0;
  for (const TControlRow& row : ControlRows) {
    bool held = false;
    // Player two's bindings follow player one's, hence the offset of ControlsPerPlayer. Confirm
    // has no ship control and skips this set; a key of 0 is passed over.
    if (row.Ship)
      for (uint16_t key : bindings[ControlsPerPlayer + static_cast<std::size_t>(*row.Ship)])
        if (key != 0 && keyboard.IsDown(key)) held = true;
    // The range is checked before the cast because narrowing would alias: 65601 would turn into
    // key 65.
    for (int32_t key : assigns[row.State])
      if (key >= 1 && key <= 255 && keyboard.IsDown(static_cast<uint16_t>(key))) held = true;
    if (held) controls |= row.Control;
  }
  return controls;
}

// One key per control is enough, since ReduceControls takes a control as held when any of its keys
// is down. A control whose entries all lie outside 1 to 255 gets no key.
std::bitset<256> HeldForControls(uint8_t controls, const TKeyAssigns& assigns) {
  std::bitset<256> held;
  for (const TControlRow& row : ControlRows) {
    if (!(controls & row.Control)) continue;
    for (int32_t key : assigns[row.State])
      if (key >= 1 && key <= 255) {
        held.set(static_cast<std::size_t>(key));
        break;
      }
  }
  return held;
}

// Confirm drops out because its row has no ship control: 48 (fire 16 and confirm 32) gives Fire
// alone.
TShipControls ShipControls(uint8_t controls) {
  TShipControls held;
  for (const TControlRow& row : ControlRows)
    if (row.Ship && (controls & row.Control)) held.set(static_cast<std::size_t>(*row.Ship));
  return held;
}

// The map is ordered by device number, so when there are more than MaxPads the highest numbers are
// dropped.
void TLocalPads::Start(const std::map<int32_t, TPadControls>& pads) {
  Pads = pads;
  while (Pads.size() > MaxPads) Pads.erase(std::prev(Pads.end()));
}

void TLocalPads::Follow(const TPadEvent& event) {
  if (event.Kind == TPadEvent::Connected) {
    // try_emplace leaves a known device's held controls alone when it connects again. A pad beyond
    // the limit gets no entry, so its later events end at the lookup below.
    if (Pads.size() < MaxPads) Pads.try_emplace(event.Device);
    return;
  }
  const auto pad = Pads.find(event.Device);
  if (pad == Pads.end()) return;
  if (event.Kind == TPadEvent::Disconnected) Pads.erase(pad);
  else TakePadEvent(pad->second, event);
}

// The pads are or-ed together: a control is held while at least one pad holds it.
uint8_t TLocalPads::Controls() const {
  uint8_t held = 0;
  for (const auto& [device, controls] : Pads) {
    const TPadActions actions = PadActions(controls);
    for (const TPadActionRow& row : PadActionRows)
      if (actions.test(static_cast<std::size_t>(row.Action))) held |= row.Control;
  }
  return held;
}
