// Choosing the display's renderer: the player's SDL_RENDER_DRIVER, else the accelerated renderer
// unless OpenGL names a software rasteriser, else SDL's software renderer.
#include "platform/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace {

// Words in the renderer strings of Mesa's software rasterisers, in lower case.
constexpr std::string_view SoftwareRasterisers[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};

constexpr unsigned GlRendererName = 0x1F01;  // GL_RENDERER

std::string RendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return "unknown";
  return info.name;
}

// The OpenGL renderer string of the context the renderer just made current; empty when the
// renderer does not draw through OpenGL.
std::string OpenGlRenderer(SDL_Renderer* renderer) {
  if (RendererName(renderer).rfind("opengl", 0) != 0 || SDL_GL_GetCurrentContext() == nullptr) return "";
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(GlRendererName) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

TRendererChoice SoftwareInstead(SDL_Window* window, const std::string& reason) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return {nullptr, "Display: no renderer (" + reason + "; software: " + SDL_GetError() + ")"};
  return {renderer, "Display: software renderer (" + reason + ")"};
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view openGlRenderer) {
  std::string lower(openGlRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(SoftwareRasterisers), std::end(SoftwareRasterisers),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

TRendererChoice ChooseRenderer(SDL_Window* window) {
  // No vertical sync: the frame timer alone sets the pace.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked != nullptr && *asked != '\0') {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return {nullptr, std::string("Display: no renderer (") + SDL_GetError() + ")"};
    return {renderer, "Display: " + RendererName(renderer) + " renderer (SDL_RENDER_DRIVER=" + asked + ")"};
  }
  SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!accelerated) return SoftwareInstead(window, std::string("no accelerated renderer: ") + SDL_GetError());
  const std::string name = RendererName(accelerated), openGl = OpenGlRenderer(accelerated);
  if (IsSoftwareRasteriser(openGl)) {
    SDL_DestroyRenderer(accelerated);
    return SoftwareInstead(window, name + " runs on " + openGl + ", a software rasteriser");
  }
  return {accelerated, "Display: " + name + " renderer" + (openGl.empty() ? "" : " (" + openGl + ")")};
}
