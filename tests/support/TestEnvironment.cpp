// Every test program runs SDL without a display: offscreen video, the software renderer, no sound.
// A driver already named in the environment is kept.
#include <cstdlib>
#include <utility>

#include "platform/system/System.h"

namespace {
const bool HeadlessSdl = [] {
  const std::pair<const char*, const char*> drivers[] = {
      {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_RENDER_DRIVER", "software"}, {"SDL_AUDIODRIVER", "dummy"}};
  for (const auto& [name, value] : drivers)
    if (!std::getenv(name)) SetEnvironment(name, value);
  return true;
}();
}  // namespace
