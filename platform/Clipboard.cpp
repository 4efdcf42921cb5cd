// The clipboard through SDL (under the offscreen driver SDL keeps the text itself).
#include "platform/Clipboard.h"

#include <SDL.h>

std::string ClipboardText() {
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string copy = text;
  SDL_free(text);
  return copy;
}

bool PutOnClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }
