// Pixels of SDL surfaces of 8, 16, 24 and 32 bits: single pixels at any size, locking, and the
// 8-bit back surface's palette.
#pragma once
#include <SDL.h>

#include <cstdint>

// Holds a surface locked for the length of a draw when its memory needs that.
class LockedSurface {
 public:
  explicit LockedSurface(SDL_Surface* surface)
      : Surface(SDL_MUSTLOCK(surface) ? surface : nullptr),
        Locked(Surface == nullptr || SDL_LockSurface(Surface) == 0) {}
  ~LockedSurface() {
    if (Surface != nullptr && Locked) SDL_UnlockSurface(Surface);
  }
  LockedSurface(const LockedSurface&) = delete;
  LockedSurface& operator=(const LockedSurface&) = delete;
  bool Ok() const { return Locked; }

 private:
  SDL_Surface* Surface;
  bool Locked;
};

// The raw device value at (x, y); the caller keeps the point inside and the surface locked.
uint32_t ReadPixel(const SDL_Surface* surface, int x, int y);
void WritePixel(SDL_Surface* surface, int x, int y, uint32_t value);

// Gives an 8-bit surface the 3-3-2 colour cube: index bits rrrgggbb, entry 0 black, 255 white.
void SetColourCube(SDL_Surface* surface);
// The device value of a colour on a back surface: computed for the colour cube (SDL's own
// search of a palette is slow), SDL_MapRGB for the other depths.
uint32_t MapBackColour(const SDL_Surface* surface, uint8_t red, uint8_t green, uint8_t blue);
