// The turned rows: where each row enters and leaves the pattern is found once a row, and the
// pixels between are copied with the cheapest walk the turn allows.
#include "pixels/TurnedRows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pixels/PixelRuns.h"

namespace {

// Source positions in 65536ths of a pattern pixel, rounded. Values too far out for the fixed-point
// range become a position that stays outside the pattern for a whole row of steps.
constexpr int FixedShift = 16;
int64_t ToFixed(double value) {
  constexpr double Limit = double(int64_t{1} << 46);
  if (!(std::fabs(value) < Limit)) return int64_t{1} << 50;
  // Rounded down by hand: the conversion truncates toward zero, and std::floor is a library call
  // on the baseline instruction set, made twice a row.
  const double scaled = value * (1 << FixedShift) + 0.5;
  const int64_t truncated = static_cast<int64_t>(scaled);
  return truncated > scaled ? truncated - 1 : truncated;
}

// a div b rounded towards minus infinity, for one b > 0 used on every row. The quotient comes
// from the floating-point reciprocal and is corrected in integers: far cheaper than a division,
// four of which every row needs. For |a| < 2^53 (positions here stay below 2^51) the estimate is
// off by at most two, and q b stays near a, so nothing overflows.
class FloorDivider {
 public:
  explicit FloorDivider(int64_t divisor) : Divisor(divisor), Inverse(1.0 / double(divisor)) {}
  int64_t Of(int64_t a) const {
    int64_t q = static_cast<int64_t>(double(a) * Inverse);
    while (q * Divisor > a) --q;
    while ((q + 1) * Divisor <= a) ++q;
    return q;
  }

 private:
  int64_t Divisor;
  double Inverse;
};

// The steps [First, Last) of a row, t in [0, count), where start + step t lies in [0, limit): the
// pixels whose source falls inside the pattern, found once per row instead of tested per pixel.
// Exact in integers, so the same pixels are drawn as by testing each one. Remembered in upright
// and quarter-turned draws, where one of the two coordinates starts the same on every row, so its
// work is done once per draw; turned draws at any other angle never repeat a start.
template <bool Remember>
class InsideSteps {
 public:
  InsideSteps(int64_t step, int64_t limit, int64_t count)
      : Step(step), Limit(limit), Count(count), ByStep(step == 0 ? 1 : std::abs(step)) {}
  void For(int64_t start) {
    if (Remember && Known && start == Start) return;
    Known = true;
    Start = start;
    First = 0;
    Last = Count;
    if (Step == 0) {
      if (start < 0 || start >= Limit) Last = First;
    } else if (Step > 0) {
      First = std::max(First, -ByStep.Of(start));  // the least t with start + step t >= 0
      Last = std::min(Last, ByStep.Of(Limit - 1 - start) + 1);
    } else {
      First = std::max(First, ByStep.Of(start - Limit) + 1);
      Last = std::min(Last, ByStep.Of(start) + 1);
    }
  }
  int64_t First = 0, Last = 0;

 private:
  int64_t Step, Limit, Count, Start = 0;
  FloorDivider ByStep;
  bool Known = false;
};

// How the source position moves along a destination row. Most draws in a round are upright or
// quarter-turned, where one source coordinate stays put; an unscaled upright draw reads a run.
enum class Walk { Any, AlongRow, DownColumn, Run };

// One destination row of count pixels from the source position (a, b), in 65536ths of a pixel.
// The pattern comes by value: a byte store may alias anything, so through a reference its
// pointer and pitch would be read again for every pixel.
template <int Bytes, bool Keyed, Walk How>
void TurnedRow(uint8_t* to, const TPixelBlock pattern, int64_t a, int64_t b, int64_t stepA,
               int64_t stepB, int64_t count, uint32_t key) {
  if constexpr (How == Walk::Run) {
    CopyRun<Bytes, Keyed>(to, pattern.Row(b >> FixedShift) + (a >> FixedShift) * Bytes, count, key);
  } else if constexpr (How == Walk::AlongRow) {
    const uint8_t* row = pattern.Row(b >> FixedShift);
    for (int64_t t = 0; t < count; ++t, to += Bytes, a += stepA)
      Put<Bytes, Keyed>(to, PixelValue<Bytes>::Read(row + (a >> FixedShift) * Bytes), key);
  } else if constexpr (How == Walk::DownColumn) {
    const uint8_t* column = pattern.Pixels + (a >> FixedShift) * Bytes;
    for (int64_t t = 0; t < count; ++t, to += Bytes, b += stepB)
      Put<Bytes, Keyed>(to, PixelValue<Bytes>::Read(column + (b >> FixedShift) * pattern.Pitch), key);
  } else {
    for (int64_t t = 0; t < count; ++t, to += Bytes, a += stepA, b += stepB) {
      const uint8_t* from = pattern.Row(b >> FixedShift) + (a >> FixedShift) * Bytes;
      Put<Bytes, Keyed>(to, PixelValue<Bytes>::Read(from), key);
    }
  }
}

template <int Bytes, bool Keyed, Walk How>
void TurnedRows(const TPixelBlock& dest, const TPixelBlock& pattern, const TTurnMapping& turn,
                int64_t stepA, int64_t stepB, uint32_t key, TSpan* spans) {
  const int64_t limitA = int64_t{pattern.Width} << FixedShift;
  const int64_t limitB = int64_t{pattern.Height} << FixedShift;
  // Each destination pixel is sampled at its centre.
  const double firstX = double(turn.BoxLeft) + 0.5;
  const int64_t count = turn.BoxRight - turn.BoxLeft;
  const int64_t destLeft = turn.BoxLeft + turn.ToDestX;
  // Clipping only narrows a row: where each pixel samples comes from the whole outline, so a
  // sprite half off the screen shows the same pixels as when it is all on it.
  const int64_t clipFirst = std::max<int64_t>(0, -destLeft);
  const int64_t clipLast = std::min<int64_t>(count, dest.Width - destLeft);
  const int64_t firstRow = std::max(turn.BoxTop, -turn.ToDestY);
  const int64_t lastRow = std::min(turn.BoxBottom, dest.Height - turn.ToDestY);
  InsideSteps<How != Walk::Any> insideA(stepA, limitA, count), insideB(stepB, limitB, count);
  for (int64_t row = firstRow; row < lastRow; ++row) {
    const double offsetY = double(row) + 0.5;
    const int64_t a = ToFixed((firstX * turn.Cos + offsetY * turn.Sin + turn.OriginA) * turn.ScaleA);
    const int64_t b = ToFixed((offsetY * turn.Cos - firstX * turn.Sin + turn.OriginB) * turn.ScaleB);
    insideA.For(a);
    insideB.For(b);
    int64_t first = std::max(insideA.First, insideB.First), last = std::min(insideA.Last, insideB.Last);
    if (spans != nullptr)
      spans[row - turn.BoxTop] = first < last ? TSpan(int32_t(first), int32_t(last)) : TSpan(0, 0);
    first = std::max(first, clipFirst);
    last = std::min(last, clipLast);
    if (first >= last) continue;
    TurnedRow<Bytes, Keyed, How>(dest.Row(row + turn.ToDestY) + (destLeft + first) * Bytes, pattern,
                                 a + first * stepA, b + first * stepB, stepA, stepB, last - first,
                                 key);
  }
}

template <int Bytes>
struct TurnedDraw {
  template <bool Keyed>
  static void ForWalk(const TPixelBlock& dest, const TPixelBlock& pattern, const TTurnMapping& turn,
                      int64_t stepA, int64_t stepB, uint32_t key, TSpan* spans) {
    constexpr int64_t OnePixel = int64_t{1} << FixedShift;
    if (stepB == 0 && stepA == OnePixel)
      TurnedRows<Bytes, Keyed, Walk::Run>(dest, pattern, turn, stepA, stepB, key, spans);
    else if (stepB == 0)
      TurnedRows<Bytes, Keyed, Walk::AlongRow>(dest, pattern, turn, stepA, stepB, key, spans);
    else if (stepA == 0)
      TurnedRows<Bytes, Keyed, Walk::DownColumn>(dest, pattern, turn, stepA, stepB, key, spans);
    else
      TurnedRows<Bytes, Keyed, Walk::Any>(dest, pattern, turn, stepA, stepB, key, spans);
  }
  static void Run(const TPixelBlock& dest, const TPixelBlock& pattern, const TTurnMapping& turn,
                  TColourKey key, TSpan* spans) {
    const int64_t stepA = ToFixed(turn.Cos * turn.ScaleA), stepB = ToFixed(-turn.Sin * turn.ScaleB);
    if (key.On)
      ForWalk<true>(dest, pattern, turn, stepA, stepB, key.Value, spans);
    else
      ForWalk<false>(dest, pattern, turn, stepA, stepB, key.Value, spans);
  }
};

}  // namespace

void DrawTurnedRows(const TPixelBlock& dest, const TPixelBlock& pattern, const TTurnMapping& turn,
                    TColourKey key, TSpan* spans) {
  ForPixelSize<TurnedDraw>(dest.BytesPerPixel, dest, pattern, turn, key, spans);
}
