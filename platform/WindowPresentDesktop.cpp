// The desktop's present: SDL's own.
#include "platform/WindowPresent.h"

#include <SDL.h>

// Copying uses SDL's blit without clipping, so callers keep both rectangles inside their surfaces;
// presenting ignores the window.
bool CopyIntoWindow(SDL_Surface* picture, SDL_Rect& from, SDL_Surface* window, SDL_Rect& to) {
  return SDL_LowerBlit(picture, &from, window, &to) == 0;
}

void PresentWindow(SDL_Renderer* renderer, SDL_Window*) { SDL_RenderPresent(renderer); }
