// Copying runs of pixels with or without a colour key: a plain draw's rows, a turned copy's spans,
// an upright unscaled turned draw's rows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pixels/PixelBlock.h"
#include "pixels/PixelValue.h"

template <int Bytes, bool Keyed>
void Put(uint8_t* to, uint32_t value, uint32_t key) {
  if constexpr (Keyed) {
    // A select rather than a branch: key and picture pixels alternate too often to predict.
    PixelValue<Bytes>::Write(to, value == key ? PixelValue<Bytes>::Read(to) : value);
  } else {
    PixelValue<Bytes>::Write(to, value);
  }
}

// Copies a run of count pixels, leaving out the key's when keyed.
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
void CopyRun(uint8_t* to, const uint8_t* from, int64_t count, const TColourKey& key) {
  if (key.On)
    CopyRun<Bytes, true>(to, from, count, key.Value);
  else
    CopyRun<Bytes, false>(to, from, count, key.Value);
}
