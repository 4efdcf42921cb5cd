// Text on the back surface: the built-in face, and glyph coverage blended onto any depth.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/DXDraw.h"
#include "base/Embedded.h"
#include "base/Errors.h"
#include "platform/SdlPixels.h"
#include "platform/SdlText.h"

// The text face, built into the program.
VANTOR_EMBEDDED(DejaVuSansFont);

namespace {

constexpr int LargestPointSize = 256;
// Plain pointers, so nothing here is destroyed behind the application's back at exit.
TTF_Font* FontsByPointSize[LargestPointSize + 1] = {};

// The canvas's default brush colour, under text written with a solid brush.
constexpr TColor BrushColour{255, 255, 255};

// Lines rendered lately, as white coverage: a round writes the same few (the ships' hit points,
// the messages) every frame, and rendering a line costs more than blending it.
class TRenderedLines {
 public:
  // The coverage of `text` in `font`, owned by the cache; null when it cannot be rendered.
  SDL_Surface* Get(TTF_Font* font, const std::string& text) {
    TLine* oldest = &Lines[0];
    for (TLine& line : Lines) {
      if (line.Glyphs && line.Font == font && line.Text == text) {
        line.LastUse = ++Uses;
        return line.Glyphs;
      }
      if (line.LastUse < oldest->LastUse) oldest = &line;
    }
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;
    if (oldest->Glyphs) SDL_FreeSurface(oldest->Glyphs);
    *oldest = {font, text, glyphs, ++Uses};
    return glyphs;
  }
  // Called when the fonts close: a font opened later may reuse a closed one's address.
  void Clear() {
    for (TLine& line : Lines) {
      if (line.Glyphs) SDL_FreeSurface(line.Glyphs);
      line = {};
    }
  }

 private:
  struct TLine {
    TTF_Font* Font = nullptr;
    std::string Text;
    SDL_Surface* Glyphs = nullptr;
    uint64_t LastUse = 0;
  };
  TLine Lines[16];
  uint64_t Uses = 0;
};
// Never destroyed: the application releases the fonts, and with them these lines, at its own
// exit, which may come after this file's objects are gone.
TRenderedLines& RenderedLines() {
  static auto* const lines = new TRenderedLines;
  return *lines;
}

}  // namespace

TTF_Font* DejaVuFont(int pointSize) {
  pointSize = std::clamp(pointSize, 1, LargestPointSize);
  TTF_Font*& font = FontsByPointSize[pointSize];
  if (font) return font;
  if (!TTF_WasInit() && TTF_Init() != 0)
    throw Exception(std::string("The text face cannot be opened: ") + TTF_GetError());
  SDL_RWops* bytes = SDL_RWFromConstMem(DejaVuSansFont, static_cast<int>(DejaVuSansFont_size));
  font = TTF_OpenFontDPIRW(bytes, 1, pointSize, 96, 96);
  if (!font) throw Exception(std::string("The text face cannot be opened: ") + TTF_GetError());
  return font;
}

void ReleaseTextFonts() {
  RenderedLines().Clear();
  for (TTF_Font*& font : FontsByPointSize) {
    if (font) TTF_CloseFont(font);
    font = nullptr;
  }
}

TCanvas& TDXDraw::TextCanvas() { return Canvas; }

// Text is drawn straight onto the surface, so there is nothing to hand back.
void TDXDraw::ReleaseCanvas() {}

int TDXDraw::TextWidth(const std::string& text) {
  int width = 0, height = 0;
  if (text.empty() || TTF_SizeUTF8(DejaVuFont(Canvas.Font.Size), text.c_str(), &width, &height) != 0) return 0;
  return width;
}

int TDXDraw::TextHeight() { return TTF_FontHeight(DejaVuFont(Canvas.Font.Size)); }

void TDXDraw::WriteText(int x, int y, const std::string& text) {
  if (!Back || text.empty()) return;
  TTF_Font* font = DejaVuFont(Canvas.Font.Size);
  // White glyphs: the alpha channel is the coverage, the colour is applied below.
  SDL_Surface* glyphs = RenderedLines().Get(font, text);
  if (!glyphs) return;
  SDL_Surface* dest = Back->Handle;
  // The part of the text on the surface, in the text's own pixels; wide arithmetic, since a
  // position far off the surface must not overflow.
  const int left = static_cast<int>(std::clamp<long long>(-static_cast<long long>(x), 0, glyphs->w));
  const int top = static_cast<int>(std::clamp<long long>(-static_cast<long long>(y), 0, glyphs->h));
  const int right = static_cast<int>(std::clamp<long long>(static_cast<long long>(dest->w) - x, 0, glyphs->w));
  const int bottom = static_cast<int>(std::clamp<long long>(static_cast<long long>(dest->h) - y, 0, glyphs->h));
  if (left >= right || top >= bottom) return;
  if (Canvas.Brush.Style == bsSolid) {
    SDL_Rect box{x + left, y + top, right - left, bottom - top};
    SDL_FillRect(dest, &box, MapBackColour(dest, BrushColour.R, BrushColour.G, BrushColour.B));
  }
  const TColor colour = Canvas.Font.Color;
  const uint32_t solid = MapBackColour(dest, colour.R, colour.G, colour.B);
  // SDL's own blit onto an 8-bit surface is unreliable, so coverage is mixed here per pixel.
  SDL_LockSurface(glyphs);
  SDL_LockSurface(dest);
  const SDL_PixelFormat* glyphFormat = glyphs->format;
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column) {
      const uint32_t coverage = (ReadPixel(glyphs, column, row) & glyphFormat->Amask) >> glyphFormat->Ashift;
      if (coverage == 0) continue;
      const int destX = x + column, destY = y + row;
      if (coverage == 255) {
        WritePixel(dest, destX, destY, solid);
        continue;
      }
      uint8_t r, g, b;
      SDL_GetRGB(ReadPixel(dest, destX, destY), dest->format, &r, &g, &b);
      const auto mix = [coverage](uint8_t ink, uint8_t paper) {
        return static_cast<uint8_t>((ink * coverage + paper * (255 - coverage) + 127) / 255);
      };
      WritePixel(dest, destX, destY, MapBackColour(dest, mix(colour.R, r), mix(colour.G, g), mix(colour.B, b)));
    }
  }
  SDL_UnlockSurface(dest);
  SDL_UnlockSurface(glyphs);
}
