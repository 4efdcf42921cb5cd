// Single-pixel access for every depth of the back surface, and its 8-bit colour cube.
#include "platform/SdlPixels.h"

#include "pixels/PixelValue.h"

namespace {

// Rows are pitch bytes apart, which can be more than width times pixel size, so y steps by pitch
// and only x by BytesPerPixel. The point is not checked here.
const uint8_t* PixelAddress(const SDL_Surface* surface, int x, int y) {
  return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
         x * surface->format->BytesPerPixel;
}

// Cube levels: red and green in 8 steps, blue in 4, spread over 0..255.
uint8_t CubeLevel(int step, int steps) { return static_cast<uint8_t>(step * 255 / (steps - 1)); }
// Inverse of CubeLevel: adding 127, about half of 255, rounds to the nearest step instead of down.
// With 8 steps, 100 gives (700 + 127) / 255 = 3, whose level is 109.
int NearestStep(uint8_t value, int steps) { return (value * (steps - 1) + 127) / 255; }

}  // namespace

uint32_t ReadPixel(const SDL_Surface* surface, int x, int y) {
  const uint8_t* p = PixelAddress(surface, x, y);
  switch (surface->format->BytesPerPixel) {
    case 1: return PixelValue<1>::Read(p);
    case 2: return PixelValue<2>::Read(p);
    case 3: return PixelValue<3>::Read(p);
    default: return PixelValue<4>::Read(p);
  }
}

void WritePixel(SDL_Surface* surface, int x, int y, uint32_t value) {
  uint8_t* p = const_cast<uint8_t*>(PixelAddress(surface, x, y));
  switch (surface->format->BytesPerPixel) {
    case 1: PixelValue<1>::Write(p, value); break;
    case 2: PixelValue<2>::Write(p, value); break;
    case 3: PixelValue<3>::Write(p, value); break;
    default: PixelValue<4>::Write(p, value); break;
  }
}

void SetColourCube(SDL_Surface* surface) {
  SDL_Color colours[256];
  for (int index = 0; index < 256; ++index)
    colours[index] = {CubeLevel(index >> 5, 8), CubeLevel((index >> 2) & 7, 8), CubeLevel(index & 3, 4), 255};
  SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
}

uint32_t MapBackColour(const SDL_Surface* surface, uint8_t red, uint8_t green, uint8_t blue) {
  // Packs the bits in the order SetColourCube unpacks them and does not consult the palette, so
  // the two must change together. Red 255, green 128, blue 0 gives 7 << 5 | 4 << 2 | 0 = 240.
  if (surface->format->BytesPerPixel == 1)
    return static_cast<uint32_t>(NearestStep(red, 8) << 5 | NearestStep(green, 8) << 2 | NearestStep(blue, 4));
  return SDL_MapRGB(surface->format, red, green, blue);
}
