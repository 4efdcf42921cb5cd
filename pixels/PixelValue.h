// Pixel values of 8, 16, 24 and 32 bits at a compile-time byte size, for the per-pixel loops, and
// the dispatch from a run-time size to them.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

template <int Bytes>
struct PixelValue;

template <>
struct PixelValue<1> {
  static uint32_t Read(const uint8_t* at) { return *at; }
  static void Write(uint8_t* at, uint32_t value) { *at = static_cast<uint8_t>(value); }
};

template <>
struct PixelValue<2> {
  static uint32_t Read(const uint8_t* at) {
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
  }
  static void Write(uint8_t* at, uint32_t value) {
    const uint16_t narrow = static_cast<uint16_t>(value);
    std::memcpy(at, &narrow, 2);
  }
};

// A 24-bit value is kept in the machine's byte order, as if it were the low three bytes of a
// 32-bit value.
template <>
struct PixelValue<3> {
  static constexpr bool Little = std::endian::native == std::endian::little;
  static uint32_t Read(const uint8_t* at) {
    if constexpr (Little) return at[0] | (at[1] << 8) | (at[2] << 16);
    return (at[0] << 16) | (at[1] << 8) | at[2];
  }
  static void Write(uint8_t* at, uint32_t value) {
    if constexpr (Little) {
      at[0] = static_cast<uint8_t>(value);
      at[1] = static_cast<uint8_t>(value >> 8);
      at[2] = static_cast<uint8_t>(value >> 16);
    } else {
      at[0] = static_cast<uint8_t>(value >> 16);
      at[1] = static_cast<uint8_t>(value >> 8);
      at[2] = static_cast<uint8_t>(value);
    }
  }
};

template <>
struct PixelValue<4> {
  static uint32_t Read(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
  }
  static void Write(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }
};

// Runs Body<Bytes>::Run for the pixel size; any other size draws nothing.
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
