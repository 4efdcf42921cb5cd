// The plain draw of a picture: copied unscaled with its corner at (x, y), clipped to the
// destination.
#pragma once
#include "pixels/PixelBlock.h"

// The pattern is in the destination's pixel format.
void DrawPlain(const TPixelBlock& dest, const TPixelBlock& pattern, int x, int y, TColourKey key);
