// The input component: the per-frame sampling through the key table, the SDL keyboard.
#include "platform/DXInput.h"

#include <SDL.h>

#include "platform/SdlKeys.h"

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
