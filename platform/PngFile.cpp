// PNG files through SDL2_image, written beside their place and renamed into it.
#include "platform/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Surface.h"

namespace {

// The operating system's reason when it left one, else SDL's.
std::string Reason() {
  if (errno != 0) return std::strerror(errno);
  const char* sdl = SDL_GetError();
  return sdl && *sdl ? sdl : "unknown error";
}

// Flushes the written file to the disk: a full disk may only tell here.
bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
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
  else if (IMG_SavePNG_RW(rgb, file, 1) != 0 || !SyncFile(temporary)) failure = Reason();
  else if (std::rename(temporary.c_str(), path.c_str()) != 0) failure = Reason();
  SDL_FreeSurface(rgb);
  if (!failure.empty()) std::remove(temporary.c_str());
  return failure;
}
