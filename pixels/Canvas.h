// The text canvas of the back surface: brush and font settings that the next WriteText uses.
#pragma once
#include <cstdint>

struct TColor {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TColor&) const = default;
};
constexpr TColor clBlack{0, 0, 0}, clYellow{255, 255, 0}, clRed{255, 0, 0};
constexpr TColor clGreen{0, 128, 0}, clBlue{0, 0, 255}, clFuchsia{255, 0, 255};

enum TBrushStyle { bsSolid, bsClear };

class TCanvas {
 public:
  struct { TBrushStyle Style = bsSolid; } Brush;
  struct {
    TColor Color = clBlack;
    int Size = 8;  // points, at 96 dots per inch
  } Font;
};
