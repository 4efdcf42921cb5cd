// The rows of a turned draw: each destination pixel of the outline takes the pattern pixel its
// centre maps back to, found by stepping in fixed point along the row.
#pragma once
#include <cstdint>

#include "pixels/PixelBlock.h"
#include "pixels/TurnedCopies.h"

// The inverse mapping of the turn: from a destination pixel back to the pattern pixel drawn there.
// Outline coordinates count from the centre point, in whole pixels.
struct TTurnMapping {
  double OriginA, OriginB;  // the centre point inside the scaled picture
  double Cos, Sin;
  double ScaleA, ScaleB;                         // pattern pixels per scaled-picture pixel
  int64_t BoxLeft, BoxTop, BoxRight, BoxBottom;  // the outline drawn, right and bottom exclusive
  int64_t ToDestX, ToDestY;                      // the centre point on the destination
};

// Draws the rows of the outline, clipped to the destination. With `spans` (a destination that
// holds the whole outline), each row's drawn columns [first, last), counted from the outline's
// left, are written there as well. The pattern is in the destination's pixel format.
void DrawTurnedRows(const TPixelBlock& dest, const TPixelBlock& pattern, const TTurnMapping& turn,
                    TColourKey key, TSpan* spans);
