// Text to value conversions: the settings files' integers and the console's integers and yes/no values.
#include "tuning/Convert.h"

#include <cstddef>

#include "base/Errors.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the hexadecimal prefix at `at` ("$", "x", "X", "0x", "0X"), 0 when there is none.
std::size_t HexPrefixLength(const std::string& text, std::size_t at) {
  if (at >= text.size()) return 0;
  const char first = text[at];
  if (first == '$' || first == 'x' || first == 'X') return 1;
  if (first == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) return 2;
  return 0;
}

// Hex digits to the end of the text, as a 32-bit pattern; false when empty, not hex or wider.
bool ReadHex(const std::string& text, std::size_t at, int32_t& value) {
  if (at >= text.size()) return false;
  uint64_t pattern = 0;
  for (; at < text.size(); ++at) {
    const int digit = HexDigitValue(text[at]);
    if (digit < 0) return false;
    pattern = pattern * 16 + static_cast<uint64_t>(digit);
    if (pattern > 0xFFFFFFFFull) return false;
  }
  value = static_cast<int32_t>(static_cast<uint32_t>(pattern));
  return true;
}

// Sign and decimal digits to the end of the text, within the signed 32-bit range.
bool ReadDecimal(const std::string& text, std::size_t at, int32_t& value) {
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at >= text.size()) return false;
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    if (!IsDigit(text[at])) return false;
    magnitude = magnitude * 10 + (text[at] - '0');
    if (magnitude > limit) return false;
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

bool TryStrToInt(const std::string& text, int32_t& value) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  const std::size_t prefix = HexPrefixLength(text, at);
  if (prefix > 0) return ReadHex(text, at + prefix, value);
  return ReadDecimal(text, at, value);
}

// A number with blanks around it, optional sign, fraction and exponent. `nonZero` tells whether
// any digit of the mantissa is other than 0, which is all a yes/no value needs of it.
bool TryReadNumber(const std::string& text, bool& nonZero) {
  std::size_t at = 0, end = text.size();
  while (at < end && text[at] == ' ') ++at;
  while (end > at && text[end - 1] == ' ') --end;
  if (at < end && (text[at] == '+' || text[at] == '-')) ++at;
  int mantissaDigits = 0;
  nonZero = false;
  auto readDigits = [&] {
    for (; at < end && IsDigit(text[at]); ++at) {
      ++mantissaDigits;
      if (text[at] != '0') nonZero = true;
    }
  };
  readDigits();
  if (at < end && text[at] == '.') {
    ++at;
    readDigits();
  }
  if (mantissaDigits == 0) return false;
  if (at < end && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < end && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponentStart = at;
    while (at < end && IsDigit(text[at])) ++at;
    if (at == exponentStart) return false;
  }
  return at == end;
}

}  // namespace

int32_t StrToInt(const std::string& text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

bool StrToBool(const std::string& text) {
  bool nonZero = false;
  if (TryReadNumber(text, nonZero)) return nonZero;
  const std::string lower = LowerCaseAscii(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  throw EConvertError("'" + text + "' is not a valid boolean value");
}

std::string IntToStr(int32_t value) { return std::to_string(value); }

std::string LowerCaseAscii(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}
