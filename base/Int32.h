// Well-defined 32-bit game arithmetic: sums and products wrap as two's complement
// instead of overflowing, so huge settings can never become undefined behaviour.
#pragma once
#include <cstdint>

inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t WrapNeg(int32_t a) { return WrapSub(0, a); }
// Integer division truncating toward zero; the one overflowing case (min / -1) wraps.
inline int32_t WrapDiv(int32_t a, int32_t b) {
  return (b == -1) ? WrapNeg(a) : a / b;
}
