// PNG files through SDL2_image, written beside their place and renamed into it.
#include "platform/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <cstring>

#include "platform/Surface.h"
#include "platform/system/Files.h"

namespace {

// The operating system's reason when it left one, else SDL's.
std::string Reason() {
  if (errno != 0) return std::strerror(errno);
  const char* sdl = SDL_GetError();
  return sdl && *sdl ? sdl : "unknown error";
}

}  // namespace

std::string SavePicturePng(const TDirectDrawSurface& surface, const std::string& path) {
  if (!surface.Handle) return "no picture";
  // One pixel format whatever the display's depth, so equal pictures give equal files.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface.Handle, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) return SDL_GetError();
  const std::string temporary = path + ".tmp";
  errno = 0;
  SDL_ClearError();
  std::string failure;
  SDL_RWops* file = SDL_RWFromFile(temporary.c_str(), "wb");
  if (!file) failure = Reason();
  else if (IMG_SavePNG_RW(rgb, file, 1) != 0) failure = Reason();
  else if (const int code = MoveIntoPlace(temporary, path); code != FileDone)
    failure = errno != 0 ? std::strerror(errno) : "cannot write the file (error " + std::to_string(code) + ")";
  SDL_FreeSurface(rgb);
  if (!failure.empty()) RemoveFile(temporary);
  return failure;
}
