// Fuzz target: the integer and yes/no conversions on any text, with the properties they promise.
#include <cstdint>
#include <string>

#include "fuzz/FuzzInput.h"
#include "base/Errors.h"
#include "tuning/Convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  try {
    const int32_t value = StrToInt(text);
    // Whatever was read, its plain decimal form reads back to the same value.
    if (StrToInt(IntToStr(value)) != value) __builtin_trap();
  } catch (const EConvertError&) {
  }

  try {
    const bool yes = StrToBool(text);
    if (StrToBool(yes ? "True" : "False") != yes) __builtin_trap();
  } catch (const EConvertError&) {
  }

  const std::string lower = LowerCaseAscii(text);
  if (lower.size() != text.size() || LowerCaseAscii(lower) != lower) __builtin_trap();

  // Every 32-bit value survives the trip through its text.
  TFuzzInput input(data, size);
  const int32_t value = input.Int32();
  if (StrToInt(IntToStr(value)) != value) __builtin_trap();
  return 0;
}
