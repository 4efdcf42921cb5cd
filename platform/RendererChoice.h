// Which of SDL's renderers the display draws with: the accelerated one when it really is, SDL's
// software renderer when the accelerated one is a software rasteriser or fails.
#pragma once
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

// True for the OpenGL renderer strings of Mesa's software rasterisers (llvmpipe, softpipe,
// swrast): scaling the picture through them costs far more than SDL's own software renderer.
bool IsSoftwareRasteriser(std::string_view openGlRenderer);

struct TRendererChoice {
  SDL_Renderer* Renderer = nullptr;  // nullptr when no renderer at all could be made
  std::string Report;                // one line saying what was chosen and why
};

// Called by TDXDraw the first time it presents after each initialisation of the display. A
// renderer named in SDL_RENDER_DRIVER is taken as SDL gives it, without any test.
TRendererChoice ChooseRenderer(SDL_Window* window);
