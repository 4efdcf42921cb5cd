// One-pass sharp scaling: column and row tables made once per size, each source row scaled
// across once, and output rows either copied from it or blended across a seam.
#include "pixels/SharpScale.h"

#include <algorithm>
#include <cstring>

namespace {

// Blends two XRGB pixels, weight of the second in 256ths, rounded; red and blue share one
// multiply (each channel's sum stays below 65536).
uint32_t Blend(uint32_t first, uint32_t second, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = ((first & 0xFF00FF) * keep + (second & 0xFF00FF) * weight + 0x800080) >> 8;
  const uint32_t green = ((first & 0x00FF00) * keep + (second & 0x00FF00) * weight + 0x008000) >> 8;
  return (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

}  // namespace

std::vector<TSharpScale::TTap> TSharpScale::Taps(int sourceSize, int boxSize, int multiple) {
  // The sharp picture is sourceSize x multiple pixels; output pixel i samples it at the centre
  // (2i + 1) sharpSize / (2 boxSize) - 1/2, linearly between the two sharp pixels around that.
  const int64_t sharpSize = int64_t{sourceSize} * multiple, denominator = 2 * int64_t{boxSize};
  std::vector<TTap> taps(static_cast<std::size_t>(boxSize));
  for (int i = 0; i < boxSize; ++i) {
    const int64_t numerator = (2 * int64_t{i} + 1) * sharpSize - boxSize;  // position x denominator
    TTap& tap = taps[static_cast<std::size_t>(i)];
    if (numerator <= 0) {
      tap = {0, 0};
      continue;
    }
    const int64_t sharp = numerator / denominator, fraction = numerator % denominator;
    const int64_t first = sharp / multiple, next = (sharp + 1) / multiple;
    if (next == first || sharp + 1 >= sharpSize) {
      tap = {static_cast<int>(std::min<int64_t>(first, sourceSize - 1)), 0};
      continue;
    }
    // Rounded to 256ths.
    tap = {static_cast<int>(first), static_cast<uint32_t>((fraction * 256 + boxSize) / denominator)};
  }
  return taps;
}

void TSharpScale::Prepare(int sourceWidth, int sourceHeight, int boxWidth, int boxHeight) {
  if (sourceWidth == SourceWidth && sourceHeight == SourceHeight && boxWidth == BoxWidth && boxHeight == BoxHeight)
    return;
  SourceWidth = sourceWidth, SourceHeight = sourceHeight, BoxWidth = boxWidth, BoxHeight = boxHeight;
  const int multiple = std::max(1, std::min(boxWidth / std::max(1, sourceWidth), boxHeight / std::max(1, sourceHeight)));
  Multiple = multiple;
  WholeMultiple = boxWidth == sourceWidth * multiple && boxHeight == sourceHeight * multiple;
  Columns = Taps(sourceWidth, boxWidth, multiple);
  Rows = Taps(sourceHeight, boxHeight, multiple);
  for (std::vector<uint32_t>& slot : Slots) slot.assign(static_cast<std::size_t>(std::max(0, boxWidth)), 0);
  SlotRow[0] = SlotRow[1] = -1;
}

const uint32_t* TSharpScale::ScaledRow(const uint32_t* source, int sourcePitch, int row) {
  for (int slot = 0; slot < 2; ++slot)
    if (SlotRow[slot] == row) return Slots[slot].data();
  // Rows are asked for in order, so the slot not used last holds the older row.
  const int slot = NextSlot;
  NextSlot = 1 - NextSlot;
  SlotRow[slot] = row;
  const uint32_t* from = source + static_cast<std::ptrdiff_t>(row) * sourcePitch;
  uint32_t* to = Slots[slot].data();
  for (const TTap& tap : Columns)
    *to++ = tap.Weight == 0 ? from[tap.First] : Blend(from[tap.First], from[tap.First + 1], tap.Weight);
  return Slots[slot].data();
}

void TSharpScale::ScaleWhole(const uint32_t* source, int sourcePitch, uint32_t* target, int targetPitch) const {
  const std::size_t rowBytes = static_cast<std::size_t>(BoxWidth) * sizeof(uint32_t);
  for (int row = 0; row < SourceHeight; ++row) {
    const uint32_t* from = source + static_cast<std::ptrdiff_t>(row) * sourcePitch;
    uint32_t* to = target;
    for (int x = 0; x < SourceWidth; ++x, to += Multiple) std::fill_n(to, Multiple, from[x]);
    // The other rows of the block are copies of the first.
    for (int copy = 1; copy < Multiple; ++copy) std::memcpy(target + static_cast<std::ptrdiff_t>(copy) * targetPitch, target, rowBytes);
    target += static_cast<std::ptrdiff_t>(Multiple) * targetPitch;
  }
}

void TSharpScale::Scale(const uint32_t* source, int sourcePitch, uint32_t* target, int targetPitch) {
  if (WholeMultiple) {
    ScaleWhole(source, sourcePitch, target, targetPitch);
    return;
  }
  // The source changes every frame: nothing scaled earlier is kept.
  SlotRow[0] = SlotRow[1] = -1;
  const std::size_t rowBytes = static_cast<std::size_t>(BoxWidth) * sizeof(uint32_t);
  for (const TTap& tap : Rows) {
    const uint32_t* upper = ScaledRow(source, sourcePitch, tap.First);
    if (tap.Weight == 0) {
      std::memcpy(target, upper, rowBytes);
    } else {
      const uint32_t* lower = ScaledRow(source, sourcePitch, tap.First + 1);
      for (int x = 0; x < BoxWidth; ++x) target[x] = Blend(upper[x], lower[x], tap.Weight);
    }
    target += targetPitch;
  }
}
