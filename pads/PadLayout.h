// The pad layout both players share: which buttons and axis directions press which action.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "base/PadControls.h"

enum class TPadAction : uint8_t { Left, Right, Up, Down, Fire, Confirm, Back };
constexpr int PadActionCount = 7;
using TPadActions = std::bitset<PadActionCount>;

// A stick or trigger presses its action beyond about a quarter of its range.
constexpr int16_t PadDeadZone = 8192;

// What a pad holds, as its events last reported it, in SDL's numbering.
struct TPadControls {
  std::bitset<PadButtonCount> Buttons;
  std::array<int16_t, PadAxisCount> Axes{};
};

TPadActions PadActions(const TPadControls& controls);
// The layout in words, for the controls screen; pads are not bound like keys.
std::vector<std::string> PadLayoutText();

struct TPadEvent;
// Takes a button or axis event into what the pad holds; false for other events and for a control
// the pad does not have.
bool TakePadEvent(TPadControls& controls, const TPadEvent& event);
