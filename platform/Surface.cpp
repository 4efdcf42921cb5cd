// The back surface as the drawing operations and the script driver see it.
#include "platform/Surface.h"

#include <SDL.h>

#include "platform/SdlPixels.h"

int TDirectDrawSurface::Width() const { return Handle ? Handle->w : 0; }
int TDirectDrawSurface::Height() const { return Handle ? Handle->h : 0; }

// Bytes, not SDL's bit count: the 32-bit surface has 24 significant bits.
int TDirectDrawSurface::BitCount() const { return Handle ? Handle->format->BytesPerPixel * 8 : 0; }

bool TDirectDrawSurface::SaveBitmap(const std::string& path) const {
  return Handle && SDL_SaveBMP(Handle, path.c_str()) == 0;
}

void TDirectDrawSurface::GetPixelRGB(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const {
  r = g = b = 0;
  if (!Handle || x < 0 || y < 0 || x >= Handle->w || y >= Handle->h) return;
  SDL_LockSurface(Handle);
  SDL_GetRGB(ReadPixel(Handle, x, y), Handle->format, &r, &g, &b);
  SDL_UnlockSurface(Handle);
}
