// Virtual-key codes, the numbers the game's key handlers and key table compare keys with.
#pragma once
#include <cstdint>
#include <string>

namespace vk {
constexpr uint16_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18;
constexpr uint16_t Escape = 27, Space = 32, End = 35, Home = 36;
constexpr uint16_t Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr uint16_t Key0 = 48;    // '0'..'9' are 48..57
constexpr uint16_t KeyA = 65;    // 'A'..'Z' are 65..90
constexpr uint16_t Numpad0 = 96; // numeric pad 0..9 are 96..105
constexpr uint16_t F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117;
constexpr uint16_t F7 = 118, F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123;
}  // namespace vk

// Modifier set of a key event; the game tests only Alt.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

// Key names of the script driver ("Left", "F4", "Numpad8", "Q", "7") to codes; 0 when unknown.
// A decimal number is taken as the code itself.
uint16_t KeyCodeFromName(const std::string& name);
