// Looking at the back surface in tests: where pixels of a colour family lie.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "spritelayer/Sprite.h"
#include "platform/Surface.h"
#include "shell/GameForm.h"

struct TPixel {
  uint8_t R, G, B;
};
using PixelTest = std::function<bool(const TPixel&)>;

// Text is smoothed onto black, so a line of one colour gives that colour at any brightness.
inline bool Yellowish(const TPixel& p) { return p.R > 0 && p.R == p.G && p.B == 0; }
inline bool Bluish(const TPixel& p) { return p.R == 0 && p.G == 0 && p.B > 0; }
inline bool Greenish(const TPixel& p) { return p.R == 0 && p.G > 0 && p.B == 0; }
inline bool Reddish(const TPixel& p) { return p.R > 0 && p.G == 0 && p.B == 0; }
inline bool NonBlack(const TPixel& p) { return p.R != 0 || p.G != 0 || p.B != 0; }

// The smallest rectangle (right and bottom exclusive) holding every matching pixel of `area`;
// empty (Left == Right) when none matches.
inline TRect MatchingBounds(TGameForm& form, const PixelTest& test,
                            TRect area = {0, 0, 640, 480}) {
  TDirectDrawSurface* surface = form.DXDraw->Surface();
  TRect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  if (surface == nullptr) return {};
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) {
      TPixel p{};
      surface->GetPixelRGB(x, y, p.R, p.G, p.B);
      if (!test(p)) continue;
      bounds.Left = std::min(bounds.Left, x);
      bounds.Top = std::min(bounds.Top, y);
      bounds.Right = std::max(bounds.Right, x + 1);
      bounds.Bottom = std::max(bounds.Bottom, y + 1);
    }
  if (bounds.Right == INT_MIN) return {};
  return bounds;
}

inline bool AnyPixel(TGameForm& form, const PixelTest& test, TRect area) {
  const TRect bounds = MatchingBounds(form, test, area);
  return bounds.Right > bounds.Left;
}

// The highest colour channel value inside `area`.
inline int BrightestChannel(TGameForm& form, TRect area) {
  TDirectDrawSurface* surface = form.DXDraw->Surface();
  int brightest = 0;
  if (surface == nullptr) return 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) {
      TPixel p{};
      surface->GetPixelRGB(x, y, p.R, p.G, p.B);
      brightest = std::max({brightest, int{p.R}, int{p.G}, int{p.B}});
    }
  return brightest;
}
