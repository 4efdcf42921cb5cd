// The input component: the key table, the per-frame sampling into input states, the SDL keyboard.
#include "platform/DXInput.h"

#include <SDL.h>

#include "platform/SdlKeys.h"

namespace {

struct TKeyRow {
  TInputState State;
  std::array<int32_t, 3> Keys;
};

// Player one's keys and the menu's confirm keys; every state not listed has no key.
constexpr TKeyRow DefaultRows[] = {
    {InputUp, {'K', vk::Up, vk::Numpad0 + 8}},
    {InputDown, {'J', vk::Down, vk::Numpad0 + 2}},
    {InputLeft, {'H', vk::Left, vk::Numpad0 + 4}},
    {InputRight, {'L', vk::Right, vk::Numpad0 + 6}},
    {InputButton1, {'Z', vk::Space, 0}},
    {InputButton2, {'X', vk::Return, 0}},
    {InputButton9, {vk::F1 + 1, 0, 0}},
};

constexpr TKeyAssigns MakeDefaultKeyAssigns() {
  TKeyAssigns assigns{};
  for (const TKeyRow& row : DefaultRows) assigns[row.State] = row.Keys;
  return assigns;
}

}  // namespace

// Built at compile time, so components created during static start-up already see it.
constinit const TKeyAssigns DefaultKeyAssigns = MakeDefaultKeyAssigns();

void TDXInput::UpdateStates() {
  std::bitset<InputStateCount> held;
  if (!ActiveOnly || Keyboard.Foreground()) {
    for (int state = 0; state < InputStateCount; ++state)
      for (int32_t key : KeyAssigns[state])
        if (key >= 1 && key <= 255 && Keyboard.IsDown(static_cast<uint16_t>(key))) held.set(state);
  }
  // States follow the keys by transitions, so a state the game never touches ends up equal to
  // the held set.
  for (int state = 0; state < InputStateCount; ++state) {
    const auto inputState = static_cast<TInputState>(state);
    if (held[state] && !Previous[state]) InputStates.Include(inputState);
    if (!held[state] && Previous[state]) InputStates.Exclude(inputState);
  }
  Previous = held;
}

std::bitset<256> TKeyboard::HeldKeys() const {
  std::bitset<256> held;
  for (uint16_t key = 1; key < 256; ++key)
    if (IsDown(key)) held.set(key);
  return held;
}

std::bitset<256> TSdlKeyboard::HeldKeys() const { return HeldVirtualKeys(SDL_GetKeyboardState(nullptr)); }

bool TSdlKeyboard::IsDown(uint16_t virtualKey) const {
  return VirtualKeyHeld(virtualKey, SDL_GetKeyboardState(nullptr));
}

bool TSdlKeyboard::Foreground() const {
  // The game has one window, so any window of ours holding the keyboard focus is it.
  return SDL_GetKeyboardFocus() != nullptr;
}
