// The browser's present. SDL copies the window surface into the canvas in script, a second pass
// that also writes every pixel's opacity; here the opacity is set in the surface itself and the
// canvas reads the surface's memory in place.
#include "platform/WindowPresent.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>

bool CopyIntoWindow(SDL_Surface* picture, SDL_Rect& from, SDL_Surface* window, SDL_Rect& to) {
  // The game's 32-bit pictures hold red in byte 2, the canvas's surface in byte 0.
  if (picture->format->format != SDL_PIXELFORMAT_XRGB8888 || window->format->format != SDL_PIXELFORMAT_XBGR8888 ||
      SDL_MUSTLOCK(picture) || SDL_MUSTLOCK(window))
    return SDL_LowerBlit(picture, &from, window, &to) == 0;
  for (int y = 0; y < from.h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) +
                                                       (from.y + y) * picture->pitch) + from.x;
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(window->pixels) + (to.y + y) * window->pitch) + to.x;
    for (int x = 0; x < from.w; ++x) {
      const uint32_t pixel = in[x];
      out[x] = 0xFF000000u | ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
    }
  }
  return true;
}

void PresentWindow(SDL_Renderer* renderer, SDL_Window* window) {
  SDL_RendererInfo info{};
  SDL_Surface* surface = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)
                             ? SDL_GetWindowSurface(window)
                             : nullptr;
  // The canvas takes red, green, blue and opacity in that byte order, rows without gaps.
  if (!surface || surface->format->format != SDL_PIXELFORMAT_XBGR8888 || surface->pitch != surface->w * 4) {
    SDL_RenderPresent(renderer);
    return;
  }
  auto* pixels = static_cast<uint32_t*>(surface->pixels);
  const int count = surface->w * surface->h;
  for (int i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
  EM_ASM({
    var canvas = Module['canvas'];
    var page = Module.vantorPresent || (Module.vantorPresent = {});
    if (page.canvas !== canvas || page.buffer !== HEAPU8.buffer || page.pixels !== $0 || page.width !== $1 ||
        page.height !== $2) {
      page.context = canvas.getContext('2d');
      page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2);
      page.canvas = canvas;
      page.buffer = HEAPU8.buffer;
      page.pixels = $0;
      page.width = $1;
      page.height = $2;
    }
    page.context.putImageData(page.image, 0, 0);
  }, surface->pixels, surface->w, surface->h);
}
