// The browser's tick counter: the time of the animation frame being run (the document timeline's,
// which every callback of one frame shares), not the moment its turn happens to start. Frames one
// display refresh apart then stay that far apart to the frame timer, so a turn the browser calls a
// little early still runs the game's frame.
#include <emscripten.h>

#include <cstdint>

#include "platform/Clock.h"

uint32_t TSystemClock::Milliseconds() {
  const double now = EM_ASM_DOUBLE({
    const frame = document.timeline ? document.timeline.currentTime : null;
    return frame === null ? performance.now() : frame;
  });
  // Wraps as SDL's counter does; the timer reads differences only.
  return static_cast<uint32_t>(static_cast<uint64_t>(now));
}
