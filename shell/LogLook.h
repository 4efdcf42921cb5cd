// How a line of the message log looks and ages; the local lines beside it share it.
#pragma once
#include <cstdint>

#include "platform/DXDraw.h"

namespace logLook {

constexpr int MessageSlots = 20;
constexpr int PermanentLifeLimit = 3;  // lifetimes 1..3 are colours that never expire
constexpr int NewestLineY = 460;
constexpr int LineSpacing = 15;
constexpr int FontSize = 10;

inline TColor LineColour(int32_t life) {
  switch (life) {
    case 1: return clGreen;
    case 2: return clYellow;
    case 3: return clRed;
    default: return clBlue;
  }
}

}  // namespace logLook
