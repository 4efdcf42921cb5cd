// The built-in text face (DejaVu Sans) at any point size, opened once per size.
#pragma once
#include <SDL_ttf.h>

// The face at a size in points at 96 dots per inch (clamped to 1..256); raises when it cannot be
// opened.
TTF_Font* DejaVuFont(int pointSize);
// Closes every opened size; before TTF_Quit.
void ReleaseTextFonts();
