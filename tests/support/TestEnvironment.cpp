// Every test program runs SDL without a display: offscreen video, the software renderer, no sound.
#include <cstdlib>

namespace {
const bool HeadlessSdl = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
