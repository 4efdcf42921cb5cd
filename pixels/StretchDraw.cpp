// The stretched draws: each destination pixel of the rectangle takes the pattern pixel that
// falls on it, added or copied.
#include "pixels/StretchDraw.h"

#include <algorithm>

#include "pixels/PixelValue.h"

namespace {

// Walks source positions for a stretch: position = (step number * source size) div target size,
// kept exact with a running remainder instead of a division per pixel.
class StretchWalk {
 public:
  // Start is the number of steps skipped by clipping, so a walk can begin midway and still land
  // where a full walk would. With source 3, target 5 and start 2, it begins at 6 div 5 = 1,
  // remainder 1; the next steps give 1 (remainder 4) and 2 (remainder 2). The target size must not
  // be zero.
  StretchWalk(int64_t sourceSize, int64_t targetSize, int64_t start)
      : Whole(sourceSize / targetSize),
        Part(sourceSize % targetSize),
        Target(targetSize),
        Position(start * sourceSize / targetSize),
        Remainder(start * sourceSize % targetSize) {}
  int64_t At() const { return Position; }
  void Next() {
    Position += Whole;
    Remainder += Part;
    // Remainder and Part are both below Target, so their sum is below twice Target and one carry
    // is enough.
    if (Remainder >= Target) {
      ++Position;
      Remainder -= Target;
    }
  }

 private:
  int64_t Whole, Part, Target, Position, Remainder;
};

// Stretches the pattern over the rectangle, clipped, calling blend(destination, source) for every
// pixel that is not the key.
template <int Bytes, class Blend>
void StretchEach(const TPixelBlock& dest, const TPixelBlock& pattern, const TStretchRect& rect,
                 TColourKey key, Blend blend) {
  const int64_t width = int64_t{rect.Right} - rect.Left, height = int64_t{rect.Bottom} - rect.Top;
  // Also keeps a zero size from reaching the divisions in StretchWalk.
  if (width <= 0 || height <= 0) return;
  const int64_t left = std::max<int64_t>(0, rect.Left), top = std::max<int64_t>(0, rect.Top);
  const int64_t right = std::min<int64_t>(dest.Width, rect.Right);
  const int64_t bottom = std::min<int64_t>(dest.Height, rect.Bottom);
  if (left >= right || top >= bottom) return;
  // Counted from the rectangle's own top, not the clipped one, so clipping never shifts the
  // picture. Steps stay below height, which keeps the source row below pattern.Height.
  StretchWalk sourceRow(pattern.Height, height, top - rect.Top);
  for (int64_t row = top; row < bottom; ++row, sourceRow.Next()) {
    const uint8_t* from = pattern.Row(sourceRow.At());
    uint8_t* to = dest.Row(row) + left * Bytes;
    StretchWalk sourceColumn(pattern.Width, width, left - rect.Left);
    for (int64_t column = left; column < right; ++column, to += Bytes, sourceColumn.Next()) {
      const uint32_t value = PixelValue<Bytes>::Read(from + sourceColumn.At() * Bytes);
      // The key is compared with the stored pattern value, before any scaling or adding changes
      // it.
      if (key.On && value == key.Value) continue;
      PixelValue<Bytes>::Write(to, blend(PixelValue<Bytes>::Read(to), value));
    }
  }
}

template <int Bytes>
struct Additive {
  static void Run(const TPixelBlock& dest, const TPixelBlock& pattern, const TStretchRect& rect,
                  TColourKey key, const TColourChannels& channels, uint32_t alphaScale) {
    const uint32_t colour = channels.All();
    StretchEach<Bytes>(dest, pattern, rect, key, [&](uint32_t below, uint32_t added) {
      uint32_t result = below & ~colour;
      for (int c = 0; c < 3; ++c) {
        const uint32_t full = channels.Mask[c] >> channels.Shift[c];
        // The sum is clamped before it is shifted back, or it would carry into a neighbouring
        // channel. In a 5-bit channel, 20 below plus 24 at alphaScale 128 gives 20 + 12 = 32, held
        // to 31.
        const uint32_t sum = ((below & channels.Mask[c]) >> channels.Shift[c]) +
                             (((added & channels.Mask[c]) >> channels.Shift[c]) * alphaScale >> 8);
        result |= std::min(sum, full) << channels.Shift[c];
      }
      return result;
    });
  }
};

template <int Bytes>
struct Copied {
  static void Run(const TPixelBlock& dest, const TPixelBlock& pattern, const TStretchRect& rect,
                  TColourKey key) {
    // The value below is ignored, so the whole pixel is replaced, including bits that Additive
    // would preserve.
    StretchEach<Bytes>(dest, pattern, rect, key, [](uint32_t, uint32_t added) { return added; });
  }
};

}  // namespace

void DrawAdditive(const TPixelBlock& dest, const TPixelBlock& pattern, const TStretchRect& rect,
                  TColourKey key, const TColourChannels& channels, uint32_t alphaScale) {
  // The destination's pixel size also sets the step through the pattern, so both must match.
  ForPixelSize<Additive>(dest.BytesPerPixel, dest, pattern, rect, key, channels, alphaScale);
}

void DrawStretchedCopy(const TPixelBlock& dest, const TPixelBlock& pattern, const TStretchRect& rect,
                       TColourKey key) {
  ForPixelSize<Copied>(dest.BytesPerPixel, dest, pattern, rect, key);
}
