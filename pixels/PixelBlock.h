// A block of pixels in memory as the draws see it: where it lies, its size, and how its pixel
// values hold colour, in plain numbers so the draws need not know who owns the memory.
#pragma once
#include <cstdint>

struct TPixelBlock {
  uint8_t* Pixels;  // the top left pixel
  int Pitch;        // bytes from one row to the next
  int Width, Height;
  int BytesPerPixel;  // 1, 2, 3 or 4
  uint8_t* Row(int64_t y) const { return Pixels + y * Pitch; }
  // The rectangle at (left, top) of this block, sharing its memory; the caller keeps it inside.
  TPixelBlock Part(int left, int top, int width, int height) const {
    return {Pixels + top * Pitch + left * BytesPerPixel, Pitch, width, height, BytesPerPixel};
  }
};

// Colour channels of a direct-colour format, red, green and blue; bits outside them (alpha,
// padding) keep the destination's value when colours are added.
struct TColourChannels {
  uint32_t Mask[3];
  uint8_t Shift[3];
  uint32_t All() const { return Mask[0] | Mask[1] | Mask[2]; }
};

// A picture's colour key: with On, pixels of this value are left out of a draw.
struct TColourKey {
  bool On;
  uint32_t Value;
};
