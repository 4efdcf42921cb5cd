// The plain draw: one run copy a row.
#include "pixels/PlainDraw.h"

#include <algorithm>

#include "pixels/PixelRuns.h"

namespace {

template <int Bytes>
struct PlainRows {
  static void Run(const TPixelBlock& dest, const TPixelBlock& pattern, int x, int y, TColourKey key) {
    // Wide arithmetic: a sprite far off the screen must not overflow the clipping.
    const int64_t left = std::max<int64_t>(0, x), top = std::max<int64_t>(0, y);
    const int64_t right = std::min<int64_t>(dest.Width, int64_t{x} + pattern.Width);
    const int64_t bottom = std::min<int64_t>(dest.Height, int64_t{y} + pattern.Height);
    if (left >= right || top >= bottom) return;
    for (int64_t row = top; row < bottom; ++row)
      CopyRun<Bytes>(dest.Row(row) + left * Bytes, pattern.Row(row - y) + (left - x) * Bytes, right - left,
                     key);
  }
};

}  // namespace

void DrawPlain(const TPixelBlock& dest, const TPixelBlock& pattern, int x, int y, TColourKey key) {
  ForPixelSize<PlainRows>(dest.BytesPerPixel, dest, pattern, x, y, key);
}
