// Starts SDL for the platform tests: the offscreen video driver and the software renderer,
// unless the environment already names others.
#pragma once
#include <cstdlib>

#include "platform/Application.h"

inline void StartOffscreenSdl() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  Application.Initialize();
}
