// Pixels of SDL surfaces of 8, 16, 24 and 32 bits: one value at a compile-time byte size for the
// per-pixel loops of the draws, single pixels at any size, locking, and the 8-bit back surface's
// palette.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstring>

template <int Bytes>
struct PixelValue;

template <>
struct PixelValue<1> {
  static uint32_t Read(const uint8_t* at) { return *at; }
  static void Write(uint8_t* at, uint32_t value) { *at = static_cast<uint8_t>(value); }
};

template <>
struct PixelValue<2> {
  static uint32_t Read(const uint8_t* at) {
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
  }
  static void Write(uint8_t* at, uint32_t value) {
    const uint16_t narrow = static_cast<uint16_t>(value);
    std::memcpy(at, &narrow, 2);
  }
};

// SDL keeps a 24-bit value in the machine's byte order, as if it were the low three bytes of a
// 32-bit value.
template <>
struct PixelValue<3> {
  static uint32_t Read(const uint8_t* at) {
    if constexpr (SDL_BYTEORDER == SDL_LIL_ENDIAN) return at[0] | (at[1] << 8) | (at[2] << 16);
    return (at[0] << 16) | (at[1] << 8) | at[2];
  }
  static void Write(uint8_t* at, uint32_t value) {
    if constexpr (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
      at[0] = static_cast<uint8_t>(value);
      at[1] = static_cast<uint8_t>(value >> 8);
      at[2] = static_cast<uint8_t>(value >> 16);
    } else {
      at[0] = static_cast<uint8_t>(value >> 16);
      at[1] = static_cast<uint8_t>(value >> 8);
      at[2] = static_cast<uint8_t>(value);
    }
  }
};

template <>
struct PixelValue<4> {
  static uint32_t Read(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
  }
  static void Write(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }
};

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
