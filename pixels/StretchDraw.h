// The additive draw of a picture: stretched over a rectangle and added onto the destination, or
// copied where the destination's colours come from a palette.
#pragma once
#include <cstdint>

#include "pixels/PixelBlock.h"

struct TStretchRect {
  int Left, Top, Right, Bottom;  // right and bottom exclusive
};

// alphaScale is in 256ths: 256 adds the picture at full strength. Every channel saturates. The
// pattern is in the destination's pixel format.
void DrawAdditive(const TPixelBlock& dest, const TPixelBlock& pattern, const TStretchRect& rect,
                  TColourKey key, const TColourChannels& channels, uint32_t alphaScale);
// A palette display cannot add colours: the picture is copied as it is.
void DrawStretchedCopy(const TPixelBlock& dest, const TPixelBlock& pattern, const TStretchRect& rect,
                       TColourKey key);
