// A game controller's buttons and axes in SDL's numbering, with the names scripts use for them.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace pad {
enum TButton : uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight
};
enum TAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
}  // namespace pad

constexpr int PadButtonCount = 15;
constexpr int PadAxisCount = 6;

constexpr std::array<std::string_view, PadButtonCount> PadButtonNames = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};
constexpr std::array<std::string_view, PadAxisCount> PadAxisNames = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// A name's number in one of the tables above; -1 when it is not there.
template <std::size_t N>
constexpr int PadControlFromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}
