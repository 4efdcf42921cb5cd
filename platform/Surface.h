// The display's back surface, as the drawing operations see it; only the platform looks inside.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Surface;

class TDirectDrawSurface {
 public:
  explicit TDirectDrawSurface(SDL_Surface* surface) : Handle(surface) {}
  int Width() const;
  int Height() const;
  int BitCount() const;
  // Writes the surface as a BMP file (the script driver's `shot`); false on failure.
  bool SaveBitmap(const std::string& path) const;
  // Reads one pixel as red, green, blue (tests and the script driver); 0 outside.
  void GetPixelRGB(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const;
  SDL_Surface* Handle;
};
