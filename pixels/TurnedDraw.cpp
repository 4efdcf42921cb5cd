// The turned draw's outline, the turned copies made and drawn, and the choice between a copy and
// turning directly.
#include "pixels/TurnedDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

#include "pixels/PixelRuns.h"

namespace {

const std::array<double, 256> CosTable = [] {
  std::array<double, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = std::cos(i * 2 * std::numbers::pi / 256);
  return table;
}();

// The outline of the turned picture with its centre point on (centreX, centreY): the least and
// greatest x and y of its corners. False when it has no area (or the arguments are not numbers).
struct Outline {
  double MinX, MaxX, MinY, MaxY;
};
bool TurnedOutline(const TTurnMapping& turn, double centreX, double centreY, double width,
                   double height, Outline& outline) {
  bool first = true;
  for (const double a : {0.0, width}) {
    for (const double b : {0.0, height}) {
      const double u = a - turn.OriginA, v = b - turn.OriginB;
      const double x = centreX + u * turn.Cos - v * turn.Sin;
      const double y = centreY + u * turn.Sin + v * turn.Cos;
      outline.MinX = first ? x : std::min(outline.MinX, x);
      outline.MaxX = first ? x : std::max(outline.MaxX, x);
      outline.MinY = first ? y : std::min(outline.MinY, y);
      outline.MaxY = first ? y : std::max(outline.MaxY, y);
      first = false;
    }
  }
  return outline.MinX < outline.MaxX && outline.MinY < outline.MaxY;
}

// For a draw too large to have a turned copy: the outline in whole pixels, clipped to the
// destination, with the centre point on (x, y); false when nothing is left.
bool ClipTurnedOutline(TTurnMapping& turn, int x, int y, double width, double height, int destWidth,
                       int destHeight) {
  Outline outline;
  if (!TurnedOutline(turn, x, y, width, height, outline)) return false;
  // Clamping in floating point first keeps wild sizes and ratios out of the integer conversion.
  const auto clampTo = [](double value, int size) {
    return static_cast<int64_t>(std::clamp(value, 0.0, double(size)));
  };
  turn.BoxLeft = clampTo(std::floor(outline.MinX), destWidth) - x;
  turn.BoxRight = clampTo(std::ceil(outline.MaxX), destWidth) - x;
  turn.BoxTop = clampTo(std::floor(outline.MinY), destHeight) - y;
  turn.BoxBottom = clampTo(std::ceil(outline.MaxY), destHeight) - y;
  turn.ToDestX = x;
  turn.ToDestY = y;
  return turn.BoxLeft < turn.BoxRight && turn.BoxTop < turn.BoxBottom;
}

// The whole outline, for a draw small enough to have a turned copy: the same pixels wherever the
// centre point lies, drawn directly or from the copy. Its placement on a destination is left to
// the caller. False for a larger draw, or none at all.
bool KeepableOutline(TTurnMapping& turn, double width, double height, int bytesPerPixel) {
  Outline outline;
  if (!TurnedOutline(turn, 0, 0, width, height, outline)) return false;
  const double left = std::floor(outline.MinX), top = std::floor(outline.MinY);
  const double copyWidth = std::ceil(outline.MaxX) - left, copyHeight = std::ceil(outline.MaxY) - top;
  if (!(copyWidth * copyHeight * bytesPerPixel <= double(TTurnedCopies::LargestCopy))) return false;
  turn.BoxLeft = static_cast<int64_t>(left);
  turn.BoxTop = static_cast<int64_t>(top);
  turn.BoxRight = turn.BoxLeft + static_cast<int64_t>(copyWidth);
  turn.BoxBottom = turn.BoxTop + static_cast<int64_t>(copyHeight);
  return true;
}

// Turns the pattern into a copy of its own, over the keepable outline.
TTurnedCopy MakeTurnedCopy(TTurnMapping turn, const TPixelBlock& pattern) {
  const int bytesPerPixel = pattern.BytesPerPixel;
  TTurnedCopy copy;
  copy.Left = static_cast<int>(turn.BoxLeft);
  copy.Top = static_cast<int>(turn.BoxTop);
  copy.Width = static_cast<int>(turn.BoxRight - turn.BoxLeft);
  copy.Height = static_cast<int>(turn.BoxBottom - turn.BoxTop);
  copy.BytesPerPixel = bytesPerPixel;
  // Left as it comes: only the spans are ever read, and they are all written.
  copy.Pixels.reset(new uint8_t[static_cast<std::size_t>(copy.Width) * copy.Height * bytesPerPixel]);
  copy.Spans.assign(static_cast<std::size_t>(copy.Height), TSpan(0, 0));
  turn.ToDestX = -turn.BoxLeft;
  turn.ToDestY = -turn.BoxTop;
  // Copied whole, key pixels too: the key is left out when the copy is drawn.
  const TPixelBlock into{copy.Pixels.get(), copy.Width * bytesPerPixel, copy.Width, copy.Height,
                         bytesPerPixel};
  DrawTurnedRows(into, pattern, turn, TColourKey{false, 0u}, copy.Spans.data());
  return copy;
}

// Draws a turned copy with its centre point at (x, y), clipped to the destination.
template <int Bytes>
struct CopyDraw {
  static void Run(const TPixelBlock& dest, const TTurnedCopy& copy, int x, int y, TColourKey key) {
    const int64_t left = int64_t{x} + copy.Left, top = int64_t{y} + copy.Top;
    const int64_t firstRow = std::max<int64_t>(0, -top);
    const int64_t lastRow = std::min<int64_t>(copy.Height, dest.Height - top);
    for (int64_t row = firstRow; row < lastRow; ++row) {
      const TSpan span = copy.Spans[static_cast<std::size_t>(row)];
      const int64_t first = std::max<int64_t>(span.first, -left);
      const int64_t last = std::min<int64_t>(span.second, dest.Width - left);
      if (first >= last) continue;
      CopyRun<Bytes>(dest.Row(top + row) + (left + first) * Bytes,
                     copy.Pixels.get() + (row * copy.Width + first) * Bytes, last - first, key);
    }
  }
};

uint64_t BitsOf(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

TTurnedDraw::TTurnedDraw(const TPixelBlock& pattern, int areaLeft, int areaTop, const TTurn& turn,
                         int destWidth, int destHeight, TTurnedCopies& copies)
    : Pattern(pattern), X(turn.X), Y(turn.Y) {
  const int step = turn.Angle & 255;
  Mapping.OriginA = turn.CenterX * turn.Width;
  Mapping.OriginB = turn.CenterY * turn.Height;
  Mapping.Cos = CosTable[step];
  Mapping.Sin = CosTable[(step + 192) & 255];
  Mapping.ScaleA = double(pattern.Width) / turn.Width;
  Mapping.ScaleB = double(pattern.Height) / turn.Height;
  if (!KeepableOutline(Mapping, turn.Width, turn.Height, pattern.BytesPerPixel)) {
    Visible = ClipTurnedOutline(Mapping, X, Y, turn.Width, turn.Height, destWidth, destHeight);
    return;
  }
  Visible = true;
  const TTurnKey key{areaLeft, areaTop, pattern.Width, pattern.Height, turn.Width, turn.Height,
                     step, BitsOf(turn.CenterX), BitsOf(turn.CenterY)};
  Copy = copies.Find(key);
  if (Copy == nullptr) {
    const std::size_t copyBytes =
        TTurnedCopy::BytesFor(int(Mapping.BoxRight - Mapping.BoxLeft),
                              int(Mapping.BoxBottom - Mapping.BoxTop), pattern.BytesPerPixel);
    if (copies.ShouldCopy(key, copyBytes)) Copy = &copies.Keep(key, MakeTurnedCopy(Mapping, pattern));
  }
  Mapping.ToDestX = X;
  Mapping.ToDestY = Y;
}

void TTurnedDraw::Onto(const TPixelBlock& dest, TColourKey key) const {
  if (!Visible) return;
  if (Copy != nullptr)
    ForPixelSize<CopyDraw>(dest.BytesPerPixel, dest, *Copy, X, Y, key);
  else
    DrawTurnedRows(dest, Pattern, Mapping, key, nullptr);
}
