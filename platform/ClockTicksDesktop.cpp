// The desktop's tick counter: SDL's milliseconds since the game started.
#include <SDL.h>

#include "platform/Clock.h"

uint32_t TSystemClock::Milliseconds() { return SDL_GetTicks(); }
