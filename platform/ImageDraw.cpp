// The three draws of an image item on an SDL surface: the surface is locked and described as a
// block of pixels in its own format, and the draws in pixels/ write straight into it.
#include <SDL.h>

#include <cstdint>

#include "pixels/PixelBlock.h"
#include "pixels/PlainDraw.h"
#include "pixels/StretchDraw.h"
#include "pixels/TurnedDraw.h"
#include "platform/ImageList.h"
#include "platform/SdlPixels.h"

namespace {

// The surface's pixels; a surface that must be locked is described only while it is.
TPixelBlock BlockOf(SDL_Surface* surface) {
  return {static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
          surface->format->BytesPerPixel};
}

TColourChannels ChannelsOf(const SDL_PixelFormat* format) {
  return {{format->Rmask, format->Gmask, format->Bmask},
          {format->Rshift, format->Gshift, format->Bshift}};
}

}  // namespace

void TPictureCollectionItem::Draw(TDirectDrawSurface* dest, int x, int y, int patternIndex) const {
  PatternArea area;
  if (!DrawableArea(dest, patternIndex, area)) return;
  LockedSurface lock(dest->Handle);
  if (!lock.Ok()) return;
  DrawPlain(BlockOf(dest->Handle), BlockOf(Drawable).Part(area.Left, area.Top, area.Width, area.Height),
            x, y, {Transparent, DrawableKey});
}

void TPictureCollectionItem::DrawAdd(TDirectDrawSurface* dest, int left, int top, int right,
                                     int bottom, int patternIndex, int alpha) const {
  if (alpha <= 0) return;
  PatternArea area;
  if (!DrawableArea(dest, patternIndex, area)) return;
  LockedSurface lock(dest->Handle);
  if (!lock.Ok()) return;
  const TPixelBlock surface = BlockOf(dest->Handle);
  const TPixelBlock pattern = BlockOf(Drawable).Part(area.Left, area.Top, area.Width, area.Height);
  const TStretchRect rect{left, top, right, bottom};
  const SDL_PixelFormat* format = dest->Handle->format;
  if (format->palette != nullptr) {
    DrawStretchedCopy(surface, pattern, rect, {Transparent, DrawableKey});
    return;
  }
  // At 255 and above the picture is added whole.
  const uint32_t alphaScale = alpha >= 255 ? 256u : static_cast<uint32_t>(alpha);
  DrawAdditive(surface, pattern, rect, {Transparent, DrawableKey}, ChannelsOf(format), alphaScale);
}

void TPictureCollectionItem::DrawRotate(TDirectDrawSurface* dest, int x, int y, int width,
                                        int height, int patternIndex, double centerX,
                                        double centerY, int angle) const {
  if (width <= 0 || height <= 0) return;
  PatternArea area;
  if (!DrawableArea(dest, patternIndex, area)) return;
  const TPixelBlock pattern = BlockOf(Drawable).Part(area.Left, area.Top, area.Width, area.Height);
  const TTurnedDraw draw(pattern, area.Left, area.Top, {x, y, width, height, centerX, centerY, angle},
                         dest->Handle->w, dest->Handle->h, Turned);
  if (!draw.Shows()) return;
  LockedSurface lock(dest->Handle);
  if (!lock.Ok()) return;
  draw.Onto(BlockOf(dest->Handle), {Transparent, DrawableKey});
}
