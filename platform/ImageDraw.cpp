// The three draws of an image item, written straight into the destination surface's pixel memory
// in its own format: plain, additive into a rectangle, and scaled and turned about a centre point
// (from the item's kept turned copies where it has one).
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <utility>

#include "platform/ImageList.h"
#include "platform/SdlPixels.h"

namespace {

// A block of pixels: a pattern of a drawable copy, or the whole destination.
struct PixelBlock {
  uint8_t* Pixels;
  int Pitch;
  int Width, Height;
  uint8_t* Row(int64_t y) const { return Pixels + y * Pitch; }
};

PixelBlock WholeSurface(SDL_Surface* surface) {
  return {static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
}

PixelBlock PartOf(SDL_Surface* surface, int left, int top, int width, int height) {
  uint8_t* start = static_cast<uint8_t*>(surface->pixels) + top * surface->pitch +
                   left * surface->format->BytesPerPixel;
  return {start, surface->pitch, width, height};
}

// Runs Body<Bytes> for the surface's pixel size.
template <template <int> class Body, class... Args>
void ForPixelSize(int bytesPerPixel, Args&&... args) {
  switch (bytesPerPixel) {
    case 1:
      return Body<1>::Run(args...);
    case 2:
      return Body<2>::Run(args...);
    case 3:
      return Body<3>::Run(args...);
    case 4:
      return Body<4>::Run(args...);
    default:
      return;
  }
}

template <int Bytes, bool Keyed>
void Put(uint8_t* to, uint32_t value, uint32_t key) {
  if constexpr (Keyed) {
    // A select rather than a branch: key and picture pixels alternate too often to predict.
    PixelValue<Bytes>::Write(to, value == key ? PixelValue<Bytes>::Read(to) : value);
  } else {
    PixelValue<Bytes>::Write(to, value);
  }
}

// Copies a run of count pixels, leaving out the key's when keyed: a plain draw's row, a turned
// copy's span, an upright unscaled turned draw's row.
template <int Bytes, bool Keyed>
void CopyRun(uint8_t* to, const uint8_t* from, int64_t count, uint32_t key) {
  if constexpr (Keyed) {
    for (int64_t t = 0; t < count; ++t)
      Put<Bytes, true>(to + t * Bytes, PixelValue<Bytes>::Read(from + t * Bytes), key);
  } else {
    std::memcpy(to, from, static_cast<std::size_t>(count * Bytes));
  }
}

template <int Bytes>
void CopyRun(uint8_t* to, const uint8_t* from, int64_t count, bool keyed, uint32_t key) {
  if (keyed)
    CopyRun<Bytes, true>(to, from, count, key);
  else
    CopyRun<Bytes, false>(to, from, count, key);
}

// --- Plain draw --------------------------------------------------------------------------------

template <int Bytes>
struct PlainDraw {
  static void Run(const PixelBlock& dest, const PixelBlock& pattern, int x, int y, bool keyed,
                  uint32_t key) {
    // Wide arithmetic: a sprite far off the screen must not overflow the clipping.
    const int64_t left = std::max<int64_t>(0, x), top = std::max<int64_t>(0, y);
    const int64_t right = std::min<int64_t>(dest.Width, int64_t{x} + pattern.Width);
    const int64_t bottom = std::min<int64_t>(dest.Height, int64_t{y} + pattern.Height);
    if (left >= right || top >= bottom) return;
    for (int64_t row = top; row < bottom; ++row)
      CopyRun<Bytes>(dest.Row(row) + left * Bytes, pattern.Row(row - y) + (left - x) * Bytes, right - left,
                     keyed, key);
  }
};

// --- Additive draw -----------------------------------------------------------------------------

// Walks source positions for a stretch: position = (step number * source size) div target size,
// kept exact with a running remainder instead of a division per pixel.
class StretchWalk {
 public:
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
    if (Remainder >= Target) {
      ++Position;
      Remainder -= Target;
    }
  }

 private:
  int64_t Whole, Part, Target, Position, Remainder;
};

// Colour channels of a direct-colour format; bits outside them (alpha, padding) keep the
// destination's value.
struct ColourChannels {
  uint32_t Mask[3];
  uint8_t Shift[3];
  uint32_t All;
  explicit ColourChannels(const SDL_PixelFormat* format)
      : Mask{format->Rmask, format->Gmask, format->Bmask},
        Shift{format->Rshift, format->Gshift, format->Bshift},
        All(format->Rmask | format->Gmask | format->Bmask) {}
};

struct StretchRect {
  int Left, Top, Right, Bottom;
};

// Stretches the pattern over the rectangle, clipped, calling blend(destination, source) for every
// pixel that is not the key.
template <int Bytes, class Blend>
void StretchEach(const PixelBlock& dest, const PixelBlock& pattern, const StretchRect& rect,
                 bool keyed, uint32_t key, Blend blend) {
  const int64_t width = int64_t{rect.Right} - rect.Left, height = int64_t{rect.Bottom} - rect.Top;
  if (width <= 0 || height <= 0) return;
  const int64_t left = std::max<int64_t>(0, rect.Left), top = std::max<int64_t>(0, rect.Top);
  const int64_t right = std::min<int64_t>(dest.Width, rect.Right);
  const int64_t bottom = std::min<int64_t>(dest.Height, rect.Bottom);
  if (left >= right || top >= bottom) return;
  StretchWalk sourceRow(pattern.Height, height, top - rect.Top);
  for (int64_t row = top; row < bottom; ++row, sourceRow.Next()) {
    const uint8_t* from = pattern.Row(sourceRow.At());
    uint8_t* to = dest.Row(row) + left * Bytes;
    StretchWalk sourceColumn(pattern.Width, width, left - rect.Left);
    for (int64_t column = left; column < right; ++column, to += Bytes, sourceColumn.Next()) {
      const uint32_t value = PixelValue<Bytes>::Read(from + sourceColumn.At() * Bytes);
      if (keyed && value == key) continue;
      PixelValue<Bytes>::Write(to, blend(PixelValue<Bytes>::Read(to), value));
    }
  }
}

template <int Bytes>
struct AdditiveDraw {
  // alphaScale is in 256ths: 256 adds the picture at full strength.
  static void Run(const PixelBlock& dest, const PixelBlock& pattern, const StretchRect& rect,
                  bool keyed, uint32_t key, const ColourChannels& channels, uint32_t alphaScale) {
    StretchEach<Bytes>(dest, pattern, rect, keyed, key, [&](uint32_t below, uint32_t added) {
      uint32_t result = below & ~channels.All;
      for (int c = 0; c < 3; ++c) {
        const uint32_t full = channels.Mask[c] >> channels.Shift[c];
        const uint32_t sum = ((below & channels.Mask[c]) >> channels.Shift[c]) +
                             (((added & channels.Mask[c]) >> channels.Shift[c]) * alphaScale >> 8);
        result |= std::min(sum, full) << channels.Shift[c];
      }
      return result;
    });
  }
};

// A palette display cannot add colours: the picture is copied as it is.
template <int Bytes>
struct StretchedCopy {
  static void Run(const PixelBlock& dest, const PixelBlock& pattern, const StretchRect& rect,
                  bool keyed, uint32_t key) {
    StretchEach<Bytes>(dest, pattern, rect, keyed, key,
                       [](uint32_t, uint32_t added) { return added; });
  }
};

// --- Rotated draw ------------------------------------------------------------------------------

const std::array<double, 256> CosTable = [] {
  std::array<double, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = std::cos(i * 2 * std::numbers::pi / 256);
  return table;
}();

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

// The inverse mapping of the turn: from a destination pixel back to the pattern pixel drawn there.
// Outline coordinates count from the centre point, in whole pixels.
struct TurnMapping {
  double OriginA, OriginB;  // the centre point inside the scaled picture
  double Cos, Sin;
  double ScaleA, ScaleB;                         // pattern pixels per scaled-picture pixel
  int64_t BoxLeft, BoxTop, BoxRight, BoxBottom;  // the outline drawn, right and bottom exclusive
  int64_t ToDestX, ToDestY;  // the centre point on the destination
};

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
void TurnedRow(uint8_t* to, const PixelBlock pattern, int64_t a, int64_t b, int64_t stepA,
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

// The rows of the outline, clipped to the destination. With `spans` (a destination that holds the
// whole outline), each row's drawn columns [first, last), counted from the outline's left, are
// written there as well.
template <int Bytes, bool Keyed, Walk How>
void TurnedRows(const PixelBlock& dest, const PixelBlock& pattern, const TurnMapping& turn,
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
struct RotatedDraw {
  template <bool Keyed>
  static void ForWalk(const PixelBlock& dest, const PixelBlock& pattern, const TurnMapping& turn,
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
  static void Run(const PixelBlock& dest, const PixelBlock& pattern, const TurnMapping& turn,
                  bool keyed, uint32_t key, TSpan* spans) {
    const int64_t stepA = ToFixed(turn.Cos * turn.ScaleA), stepB = ToFixed(-turn.Sin * turn.ScaleB);
    if (keyed)
      ForWalk<true>(dest, pattern, turn, stepA, stepB, key, spans);
    else
      ForWalk<false>(dest, pattern, turn, stepA, stepB, key, spans);
  }
};

// The outline of the turned picture with its centre point on (centreX, centreY): the least and
// greatest x and y of its corners. False when it has no area (or the arguments are not numbers).
struct Outline {
  double MinX, MaxX, MinY, MaxY;
};
bool TurnedOutline(const TurnMapping& turn, double centreX, double centreY, double width, double height,
                   Outline& outline) {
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
// surface, with the centre point on (x, y); false when nothing is left.
bool ClipTurnedOutline(TurnMapping& turn, int x, int y, double width, double height, int destWidth,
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
bool KeepableOutline(TurnMapping& turn, double width, double height, int bytesPerPixel) {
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
TTurnedCopy MakeTurnedCopy(TurnMapping turn, const PixelBlock& pattern, int bytesPerPixel) {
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
  const PixelBlock into{copy.Pixels.get(), copy.Width * bytesPerPixel, copy.Width, copy.Height};
  ForPixelSize<RotatedDraw>(bytesPerPixel, into, pattern, turn, false, 0u, copy.Spans.data());
  return copy;
}

// Draws a turned copy with its centre point at (x, y), clipped to the surface.
template <int Bytes>
struct CopyDraw {
  static void Run(const PixelBlock& dest, const TTurnedCopy& copy, int x, int y, bool keyed,
                  uint32_t key) {
    const int64_t left = int64_t{x} + copy.Left, top = int64_t{y} + copy.Top;
    const int64_t firstRow = std::max<int64_t>(0, -top);
    const int64_t lastRow = std::min<int64_t>(copy.Height, dest.Height - top);
    for (int64_t row = firstRow; row < lastRow; ++row) {
      const TSpan span = copy.Spans[static_cast<std::size_t>(row)];
      const int64_t first = std::max<int64_t>(span.first, -left);
      const int64_t last = std::min<int64_t>(span.second, dest.Width - left);
      if (first >= last) continue;
      CopyRun<Bytes>(dest.Row(top + row) + (left + first) * Bytes,
                     copy.Pixels.get() + (row * copy.Width + first) * Bytes, last - first, keyed, key);
    }
  }
};

uint64_t BitsOf(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

void TPictureCollectionItem::Draw(TDirectDrawSurface* dest, int x, int y, int patternIndex) const {
  PatternArea area;
  if (!DrawableArea(dest, patternIndex, area)) return;
  LockedSurface lock(dest->Handle);
  if (!lock.Ok()) return;
  ForPixelSize<PlainDraw>(dest->Handle->format->BytesPerPixel, WholeSurface(dest->Handle),
                          PartOf(Drawable, area.Left, area.Top, area.Width, area.Height), x, y,
                          Transparent, DrawableKey);
}

void TPictureCollectionItem::DrawAdd(TDirectDrawSurface* dest, int left, int top, int right,
                                     int bottom, int patternIndex, int alpha) const {
  if (alpha <= 0) return;
  PatternArea area;
  if (!DrawableArea(dest, patternIndex, area)) return;
  LockedSurface lock(dest->Handle);
  if (!lock.Ok()) return;
  const SDL_PixelFormat* format = dest->Handle->format;
  const PixelBlock pattern = PartOf(Drawable, area.Left, area.Top, area.Width, area.Height);
  const StretchRect rect{left, top, right, bottom};
  if (format->palette != nullptr) {
    ForPixelSize<StretchedCopy>(format->BytesPerPixel, WholeSurface(dest->Handle), pattern, rect,
                                Transparent, DrawableKey);
    return;
  }
  // At 255 and above the picture is added whole.
  const uint32_t alphaScale = alpha >= 255 ? 256u : static_cast<uint32_t>(alpha);
  ForPixelSize<AdditiveDraw>(format->BytesPerPixel, WholeSurface(dest->Handle), pattern, rect,
                             Transparent, DrawableKey, ColourChannels(format), alphaScale);
}

void TPictureCollectionItem::DrawRotate(TDirectDrawSurface* dest, int x, int y, int width,
                                        int height, int patternIndex, double centerX,
                                        double centerY, int angle) const {
  if (width <= 0 || height <= 0) return;
  PatternArea area;
  if (!DrawableArea(dest, patternIndex, area)) return;
  // Angles are 256ths of a turn, clockwise on screen; any integer wraps into 0..255.
  const int step = angle & 255;
  TurnMapping turn{};
  turn.OriginA = centerX * width;
  turn.OriginB = centerY * height;
  turn.Cos = CosTable[step];
  turn.Sin = CosTable[(step + 192) & 255];
  turn.ScaleA = double(area.Width) / width;
  turn.ScaleB = double(area.Height) / height;
  const int bytesPerPixel = dest->Handle->format->BytesPerPixel;
  const PixelBlock pattern = PartOf(Drawable, area.Left, area.Top, area.Width, area.Height);
  const PixelBlock surface = WholeSurface(dest->Handle);
  if (KeepableOutline(turn, width, height, bytesPerPixel)) {
    const TTurnKey key{area.Left, area.Top, area.Width, area.Height, width, height, step,
                       BitsOf(centerX), BitsOf(centerY)};
    const TTurnedCopy* copy = Turned.Find(key);
    if (copy == nullptr) {
      const std::size_t copyBytes = TTurnedCopy::BytesFor(
          int(turn.BoxRight - turn.BoxLeft), int(turn.BoxBottom - turn.BoxTop), bytesPerPixel);
      if (Turned.ShouldCopy(key, copyBytes))
        copy = &Turned.Keep(key, MakeTurnedCopy(turn, pattern, bytesPerPixel));
    }
    LockedSurface lock(dest->Handle);
    if (!lock.Ok()) return;
    if (copy != nullptr) {
      ForPixelSize<CopyDraw>(bytesPerPixel, surface, *copy, x, y, Transparent, DrawableKey);
    } else {
      turn.ToDestX = x;
      turn.ToDestY = y;
      ForPixelSize<RotatedDraw>(bytesPerPixel, surface, pattern, turn, Transparent, DrawableKey, nullptr);
    }
    return;
  }
  if (!ClipTurnedOutline(turn, x, y, width, height, dest->Handle->w, dest->Handle->h)) return;
  LockedSurface lock(dest->Handle);
  if (!lock.Ok()) return;
  ForPixelSize<RotatedDraw>(bytesPerPixel, surface, pattern, turn, Transparent, DrawableKey, nullptr);
}
