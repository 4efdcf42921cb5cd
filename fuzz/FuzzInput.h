// Reads a fuzz input as a stream of small decisions: bytes, bounded numbers and texts.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

class TFuzzInput {
 public:
  TFuzzInput(const uint8_t* data, std::size_t size) : Data(data), Size(size) {}

  bool Empty() const { return At >= Size; }
  // The next byte, 0 once the input is used up.
  uint8_t Byte() { return At < Size ? Data[At++] : 0; }
  // A number in [0, count); count must be at least 1.
  std::size_t Below(std::size_t count) { return Byte() % count; }
  // A text of at most maxLength bytes, its length taken from the input.
  std::string Text(std::size_t maxLength) {
    std::size_t length = Below(maxLength + 1);
    if (length > Size - std::min(At, Size)) length = Size - std::min(At, Size);
    std::string text(reinterpret_cast<const char*>(Data + At), length);
    At += length;
    return text;
  }
  // Four bytes as a 32-bit pattern.
  int32_t Int32() {
    uint32_t pattern = 0;
    for (int i = 0; i < 4; ++i) pattern = pattern << 8 | Byte();
    return static_cast<int32_t>(pattern);
  }

 private:
  const uint8_t* Data;
  std::size_t Size;
  std::size_t At = 0;
};
