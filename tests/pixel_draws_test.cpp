// The image draws on plain memory: blocks with padded rows, colour masks that leave bits outside
// the colours, and 24-bit values in the machine's byte order.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "pixels/PlainDraw.h"
#include "pixels/StretchDraw.h"
#include "pixels/TurnedDraw.h"

namespace {

// A block over its own memory, each row padded by two unused pixels that no draw may touch.
struct Memory {
  static constexpr uint8_t Unused = 0xA5;
  Memory(int width, int height, int bytesPerPixel)
      : Bytes(static_cast<std::size_t>((width + 2) * bytesPerPixel * height), Unused),
        Block{Bytes.data(), (width + 2) * bytesPerPixel, width, height, bytesPerPixel} {}
  // Values of every size are kept in the machine's byte order.
  int ShiftOf(int byte) const {
    return 8 * (std::endian::native == std::endian::little ? byte : Block.BytesPerPixel - 1 - byte);
  }
  uint32_t At(int x, int y) const {
    uint32_t value = 0;
    for (int i = 0; i < Block.BytesPerPixel; ++i)
      value |= uint32_t{Block.Row(y)[x * Block.BytesPerPixel + i]} << ShiftOf(i);
    return value;
  }
  void Set(int x, int y, uint32_t value) {
    for (int i = 0; i < Block.BytesPerPixel; ++i)
      Block.Row(y)[x * Block.BytesPerPixel + i] = static_cast<uint8_t>(value >> ShiftOf(i));
  }
  void Fill(uint32_t value) {
    for (int y = 0; y < Block.Height; ++y)
      for (int x = 0; x < Block.Width; ++x) Set(x, y, value);
  }
  bool PaddingUntouched() const {
    for (int y = 0; y < Block.Height; ++y)
      for (int i = Block.Width * Block.BytesPerPixel; i < Block.Pitch; ++i)
        if (Block.Row(y)[i] != Unused) return false;
    return true;
  }
  std::vector<uint8_t> Bytes;
  TPixelBlock Block;
};

// Alpha in the top byte, outside the colours, as a 32-bit display with an alpha channel has it.
constexpr TColourChannels Argb{{0x00FF0000u, 0x0000FF00u, 0x000000FFu}, {16, 8, 0}};

TEST(PixelDraws, AdditiveSaturatesEachChannelKeepsOtherBitsAndSkipsTheKey) {
  Memory dest(4, 2, 4), picture(2, 1, 4);
  dest.Fill(0x7F806040u);
  picture.Set(0, 0, 0x00C0A020u);
  picture.Set(1, 0, 0x00000001u);  // the key
  DrawAdditive(dest.Block, picture.Block, {1, 0, 5, 2}, {true, 0x00000001u}, Argb, 256);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(dest.At(0, y), 0x7F806040u);
    EXPECT_EQ(dest.At(1, y), 0x7FFFFF60u);  // red and green saturate, blue adds, alpha stays
    EXPECT_EQ(dest.At(2, y), 0x7FFFFF60u);  // the picture is stretched twice across
    EXPECT_EQ(dest.At(3, y), 0x7F806040u);
  }
  DrawAdditive(dest.Block, picture.Block, {0, 0, 1, 1}, {false, 0}, Argb, 128);
  EXPECT_EQ(dest.At(0, 0), 0x7FE0B050u);  // half strength
  EXPECT_TRUE(dest.PaddingUntouched());
}

TEST(PixelDraws, EveryPixelSizeDrawsPlainAndTurnedInsideTheBlock) {
  for (const int bytes : {1, 2, 3, 4}) {
    SCOPED_TRACE(bytes);
    const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
    const uint32_t background = 0x11223344u & mask, key = 0x00000001u;
    const uint32_t a = 0xA1B2C3D4u & mask, b = 0x5162738Au & mask, c = 0x0F1E2D3Cu & mask,
                   d = 0xF0E1D2C3u & mask;

    // Half off the top and right: the key and the column past the edge are not drawn.
    Memory plain(4, 2, bytes), row(3, 2, bytes);
    plain.Fill(background);
    row.Set(0, 1, a);
    row.Set(1, 1, key);
    row.Set(2, 1, b);
    DrawPlain(plain.Block, row.Block, 2, -1, {true, key});
    EXPECT_EQ(plain.At(2, 0), a);
    EXPECT_EQ(plain.At(3, 0), background);
    EXPECT_EQ(plain.At(1, 0), background);
    EXPECT_EQ(plain.At(2, 1), background);
    EXPECT_TRUE(plain.PaddingUntouched());

    // A quarter turn clockwise: drawn directly, then its turned copy made, then drawn from it.
    Memory square(2, 2, bytes);
    square.Set(0, 0, a);
    square.Set(1, 0, b);
    square.Set(0, 1, c);
    square.Set(1, 1, d);
    TTurnedCopies copies;
    for (int time = 0; time < 3; ++time) {
      SCOPED_TRACE(time);
      Memory dest(3, 3, bytes);
      dest.Fill(background);
      const TTurnedDraw draw(square.Block, 0, 0, {1, 1, 2, 2, 0.5, 0.5, 64 + 256}, 3, 3, copies);
      ASSERT_TRUE(draw.Shows());
      draw.Onto(dest.Block, {false, 0});
      EXPECT_EQ(dest.At(0, 0), c);
      EXPECT_EQ(dest.At(1, 0), a);
      EXPECT_EQ(dest.At(0, 1), d);
      EXPECT_EQ(dest.At(1, 1), b);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dest.At(2, i), background);
        EXPECT_EQ(dest.At(i, 2), background);
      }
      EXPECT_TRUE(dest.PaddingUntouched());
    }
    EXPECT_GT(copies.BytesKept(), 0u);
  }
}

}  // namespace
