// Menu lettering: words set in a script face with SDL_ttf, coloured like flame (or red and
// underlined for the title), on black.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "assets/art/Art.h"

namespace {

// Coverage of the set word, 0..1 per pixel, trimmed to the ink.
struct InkMask {
  int Width = 0, Height = 0;
  std::vector<float> Alpha;
  float At(int x, int y) const {
    // Outside the ink the coverage is zero, so Halo and DrawMenuWord may sample past the edges,
    // and an empty mask reads as blank everywhere.
    if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
    return Alpha[static_cast<std::size_t>(y * Width + x)];
  }
};

// Renders white text whose alpha channel is the glyph coverage, then cuts the surface down to the
// box around non-zero alpha. The font is closed before the result is checked, so neither outcome
// leaks it. Failures throw with SDL's message.
InkMask SetWord(const std::string& fontPath, const std::string& text, int pointSize) {
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pointSize);
  if (font == nullptr) throw std::runtime_error(TTF_GetError());
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(font);
  if (rendered == nullptr) throw std::runtime_error(TTF_GetError());
  // ARGB8888 puts alpha in the top 8 bits of each 32-bit pixel, which alphaAt relies on for its
  // shift by 24.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (argb == nullptr) throw std::runtime_error(SDL_GetError());
  const auto alphaAt = [&](int x, int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        y * argb->pitch);
    return static_cast<float>(row[x] >> 24) / 255;
  };
  // The box starts inside out, so the first inked pixel sets all four sides. Without ink right
  // stays -1, the test below fails and the mask stays empty.
  int left = argb->w, right = -1, top = argb->h, bottom = -1;
  for (int y = 0; y < argb->h; ++y) {
    for (int x = 0; x < argb->w; ++x) {
      if (alphaAt(x, y) <= 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  InkMask mask;
  if (right >= left) {
    mask.Width = right - left + 1;
    mask.Height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) mask.Alpha.push_back(alphaAt(x, y));
    }
  }
  SDL_FreeSurface(argb);
  return mask;
}

// A soft halo around the ink: its coverage spread over a few pixels.
float Halo(const InkMask& mask, int x, int y, int radius) {
  // Weights fall with squared distance: at radius 2 the centre counts 1, a direct neighbour 1/2
  // and a corner 1/9. Dividing by their total gives an average; the factor 2.2 lifts it, reaching
  // full glow at about 0.45.
  float sum = 0, weights = 0;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const float weight = 1.0f / (1 + static_cast<float>(dx * dx + dy * dy));
      sum += mask.At(x + dx, y + dy) * weight;
      weights += weight;
    }
  }
  return std::min(1.0f, 2.2f * sum / weights);
}

struct Gradient {
  Rgb Top, Middle, Bottom, Glow;
};
constexpr Gradient Flame{{255, 240, 120}, {255, 150, 28}, {214, 40, 10}, {150, 34, 4}};
constexpr Gradient Crimson{{255, 122, 96}, {236, 36, 28}, {150, 6, 8}, {110, 8, 8}};

Rgb GradientAt(const Gradient& gradient, float t) {
  return t < 0.5f ? Mix(gradient.Top, gradient.Middle, t * 2)
                  : Mix(gradient.Middle, gradient.Bottom, t * 2 - 1);
}

// A flourish under the title: thick in the middle, tapering to points, with a gentle wave.
void Underline(Canvas& canvas, float y, const Gradient& gradient) {
  const float left = 4, right = static_cast<float>(canvas.Width) - 4;
  Shape swash = [](float, float) { return false; };
  constexpr int Pieces = 40;
  // Neighbouring capsules share an end point, so the curve has no gaps. The union starts from a
  // shape that contains nothing.
  for (int i = 0; i < Pieces; ++i) {
    const float t0 = static_cast<float>(i) / Pieces, t1 = static_cast<float>(i + 1) / Pieces;
    const auto at = [&](float t) {
      return Point{left + (right - left) * t, y + 0.8f * std::sin(t * 2 * 3.14159265f)};
    };
    // This is a radius: 0.25 at the left end and 1.25 in the middle, so the stroke is up to 2.5
    // pixels thick.
    const float thickness = 0.25f + 1.0f * std::sin(t0 * 3.14159265f);
    swash = Union(swash, Capsule(at(t0), at(t1), thickness));
  }
  canvas.Fill(swash, Linear({left, y}, gradient.Middle, {right, y}, gradient.Bottom));
}

}  // namespace

// Tries sizes from 48 down to 7 and returns the first at which every word fits, or throws. heights
// needs an entry for each text.
int LargestFittingSize(const std::string& fontPath, const std::vector<std::string>& texts,
                       int width, const std::vector<int>& heights) {
  for (int size = 48; size > 6; --size) {
    bool fits = true;
    for (std::size_t i = 0; i < texts.size() && fits; ++i) {
      const InkMask mask = SetWord(fontPath, texts[i], size);
      // The margins leave 3 pixels at each side and 2 rows above and below, enough for the halo of
      // radius 2. A 102 x 34 picture allows ink of 96 x 30.
      fits = mask.Width <= width - 6 && mask.Height <= heights[i] - 4;
    }
    if (fits) return size;
  }
  throw std::runtime_error("no type size fits the menu pictures");
}

Canvas DrawMenuWord(const std::string& fontPath, const std::string& text, int pointSize, int width,
                    int height, LetterStyle style) {
  const Gradient& gradient = style == LetterStyle::Flame ? Flame : Crimson;
  const int underlineRoom = style == LetterStyle::RedUnderlined ? 4 : 0;
  const InkMask mask = SetWord(fontPath, text, pointSize);
  // An odd remainder goes to the right: 91 pixels of ink in 102 leave 5 on the left and 6 on the
  // right.
  const int left = (width - mask.Width) / 2;
  const int top = (height - underlineRoom - mask.Height) / 2;
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float ink = mask.At(x - left, y - top);
      const float glow = Halo(mask, x - left, y - top, 2);
      // The gradient spans the ink, not the picture. The max avoids dividing by zero for ink one
      // row high, and the clamp gives halo rows above and below the end colours.
      const float t =
          std::clamp(static_cast<float>(y - top) / static_cast<float>(std::max(1, mask.Height - 1)),
                     0.0f, 1.0f);
      // Ink coverage chooses between dimmed glow (0) and the full gradient colour (1), so smooth
      // letter edges fade into the halo rather than into black.
      canvas.At(x, y) = Mix(Scale(gradient.Glow, glow * 0.7f), GradientAt(gradient, t), ink);
    }
  }
  if (style == LetterStyle::RedUnderlined)
    Underline(canvas, static_cast<float>(height) - 2.5f, gradient);
  return canvas;
}

// Needs at least one part, because the width comes from the first. Widths must agree: Canvas::At
// does not check x, so a wider part would run into the next row.
Canvas Stack(const std::vector<Canvas>& parts) {
  int height = 0;
  for (const Canvas& part : parts) height += part.Height;
  Canvas stacked(parts.front().Width, height);
  int top = 0;
  for (const Canvas& part : parts) {
    for (int y = 0; y < part.Height; ++y) {
      for (int x = 0; x < part.Width; ++x) stacked.At(x, top + y) = part.At(x, y);
    }
    top += part.Height;
  }
  return stacked;
}
