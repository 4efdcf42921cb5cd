// Putting the picture on the screen, per system; DXDraw calls both once a picture.
#pragma once
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

// The picture at its own size into the window's surface, converted (SDL's blit without clipping,
// which the browser's does in one pass of its own for its one pair of formats). False on failure.
bool CopyIntoWindow(SDL_Surface* picture, SDL_Rect& from, SDL_Surface* window, SDL_Rect& to);

// The desktop: SDL presents. The browser: a software renderer's window surface goes to the canvas
// in one pass, without SDL's copy through script.
void PresentWindow(SDL_Renderer* renderer, SDL_Window* window);
