// Translation between SDL's keys and the game's virtual-key codes; only the platform sees SDL.
#pragma once
#include <SDL.h>

#include <bitset>
#include <cstdint>

#include "base/KeyCodes.h"

// The virtual-key code of a key event; 0 for keys the game has no code for. Letters and the
// digit row follow the keyboard layout, the numeric pad its key positions (NumLock on or off).
uint16_t VirtualKeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode);
// Every code whose key is held in SDL's keyboard state (SDL_GetKeyboardState), in one pass; and
// whether one code's key is.
std::bitset<256> HeldVirtualKeys(const Uint8* keyboardState);
bool VirtualKeyHeld(uint16_t virtualKey, const Uint8* keyboardState);
// The modifier set of an SDL modifier state.
TShiftState ShiftFromSdl(Uint16 modifiers);
