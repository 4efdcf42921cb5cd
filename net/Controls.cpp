// The key roles of a network game and the reduction of either keyboard set to one ship's controls.
#include "net/Controls.h"

#include "net/Packet.h"

namespace {

// Each control: player one's input state for it, and player two's key.
struct TControlRow {
  uint8_t Control;
  TInputState State;
  uint16_t PlayerTwoKey;  // 0: none
};
constexpr TControlRow ControlRows[] = {
    {ControlUp, InputUp, 'W'},       {ControlDown, InputDown, 'S'},
    {ControlLeft, InputLeft, 'A'},   {ControlRight, InputRight, 'D'},
    {ControlFire, InputButton1, 'Q'}, {ControlConfirm, InputButton2, 0},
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

constexpr uint16_t KeyF2 = vk::F1 + 1, KeyF3 = vk::F1 + 2, KeyF4 = vk::F1 + 3, KeyF5 = vk::F1 + 4,
                   KeyF12 = vk::F1 + 11;

}  // namespace

TKeyRole KeyRole(uint16_t key, TShiftState shift) {
  if (key == vk::Return && (shift & ssAlt)) return TKeyRole::Display;
  if (key == KeyF2 || key == KeyF4 || (key >= KeyF5 && key <= KeyF12)) return TKeyRole::Display;
  switch (key) {
    case vk::Escape:
    case vk::F1:
    case KeyF3:
    case vk::Insert:
    case vk::Return: return TKeyRole::HostOnly;
    default: return TKeyRole::Shared;
  }
}

uint8_t ReduceControls(const TKeyboard& keyboard, const TKeyAssigns& assigns) {
  if (!keyboard.Foreground()) return 0;
  uint8_t controls = 0;
  for (const TControlRow& row : ControlRows) {
    bool held = row.PlayerTwoKey != 0 && keyboard.IsDown(row.PlayerTwoKey);
    for (int32_t key : assigns[row.State])
      if (key >= 1 && key <= 255 && keyboard.IsDown(static_cast<uint16_t>(key))) held = true;
    if (held) controls |= row.Control;
  }
  return controls;
}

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

TPlayerTwoFlags PlayerTwoFlags(uint8_t controls) {
  return {(controls & ControlUp) != 0, (controls & ControlDown) != 0, (controls & ControlLeft) != 0,
          (controls & ControlRight) != 0, (controls & ControlFire) != 0};
}

void TLocalPads::Follow(const TPadEvent& event) {
  if (event.Kind == TPadEvent::Connected) {
    if (Pads.size() < MaxPads) Pads.try_emplace(event.Device);
    return;
  }
  const auto pad = Pads.find(event.Device);
  if (pad == Pads.end()) return;
  if (event.Kind == TPadEvent::Disconnected) Pads.erase(pad);
  else TakePadEvent(pad->second, event);
}

uint8_t TLocalPads::Controls() const {
  uint8_t held = 0;
  for (const auto& [device, controls] : Pads) {
    const TPadActions actions = PadActions(controls);
    for (const TPadActionRow& row : PadActionRows)
      if (actions.test(static_cast<std::size_t>(row.Action))) held |= row.Control;
  }
  return held;
}
