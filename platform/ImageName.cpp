// Picture names without regard to letter case: UTF-8 decoding and a lower-case table for the
// Latin, Greek and Cyrillic capitals.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ImageList.h"

namespace {

// A byte that starts no valid UTF-8 sequence stands for itself, above every real code point, so
// that it survives lower-casing unchanged.
constexpr char32_t RawByteBase = 0x110000;

struct DecodeRule {
  uint8_t LeadMask, LeadBits;  // the lead byte matches when (byte & LeadMask) == LeadBits
  int Continuations;
  char32_t Smallest;  // below this the sequence is an over-long form
};
constexpr DecodeRule DecodeRules[] = {
    {0xE0, 0xC0, 1, 0x80},
    {0xF0, 0xE0, 2, 0x800},
    {0xF8, 0xF0, 3, 0x10000},
};

// A multi-byte sequence, or the lead byte alone when the sequence is broken, over-long or out of
// range.
char32_t NextMultiByte(std::string_view text, std::size_t& at) {
  const uint8_t lead = static_cast<uint8_t>(text[at]);
  for (const DecodeRule& rule : DecodeRules) {
    if ((lead & rule.LeadMask) != rule.LeadBits) continue;
    if (at + rule.Continuations >= text.size()) break;
    char32_t code = lead & static_cast<uint8_t>(~rule.LeadMask);
    bool complete = true;
    for (int i = 1; i <= rule.Continuations; ++i) {
      const uint8_t next = static_cast<uint8_t>(text[at + i]);
      complete = complete && (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (!complete || code < rule.Smallest || code > 0x10FFFF || surrogate) break;
    at += 1 + rule.Continuations;
    return code;
  }
  ++at;
  return RawByteBase + lead;
}

// Reads the code point at `at` and moves past it.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const uint8_t lead = static_cast<uint8_t>(text[at]);
  if (lead >= 0x80) return NextMultiByte(text, at);
  ++at;
  return lead;
}

void AppendCodePoint(std::string& out, char32_t code) {
  if (code >= RawByteBase) {
    out += static_cast<char>(code - RawByteBase);
  } else if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Capitals beyond ASCII and their lower-case offset. In the alternating blocks capital and small
// letter sit side by side, the capital at First, First + 2, ...
struct LowerRange {
  char32_t First, Last;
  int32_t Offset;
  bool Alternating;
};
constexpr LowerRange LowerRanges[] = {
    {0x00C0, 0x00D6, 32, false},               // À-Ö
    {0x00D8, 0x00DE, 32, false},               // Ø-Þ (the multiplication sign sits between)
    {0x0100, 0x012E, 1, true},                 // Ā-Į
    {0x0130, 0x0130, 0x0069 - 0x0130, false},  // İ -> i
    {0x0132, 0x0136, 1, true},                 // Ĳ-Ķ
    {0x0139, 0x0147, 1, true},                 // Ĺ-Ň
    {0x014A, 0x0176, 1, true},                 // Ŋ-Ŷ
    {0x0178, 0x0178, 0x00FF - 0x0178, false},  // Ÿ -> ÿ
    {0x0179, 0x017D, 1, true},                 // Ź-Ž
    {0x0391, 0x03A1, 32, false},               // Greek Α-Ρ
    {0x03A3, 0x03AB, 32, false},               // Greek Σ-Ϋ
    {0x0400, 0x040F, 80, false},               // Cyrillic Ѐ-Џ
    {0x0410, 0x042F, 32, false},               // Cyrillic А-Я
};

char32_t LowerCodePoint(char32_t code) {
  if (code < 0x80) return (code >= 'A' && code <= 'Z') ? code + 32 : code;
  for (const LowerRange& range : LowerRanges) {
    if (code < range.First || code > range.Last) continue;
    if (range.Alternating && (code - range.First) % 2 != 0) return code;
    return static_cast<char32_t>(static_cast<int32_t>(code) + range.Offset);
  }
  return code;
}

}  // namespace

std::string LowerCaseName(std::string_view name) {
  std::string lower;
  lower.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    AppendCodePoint(lower, LowerCodePoint(NextCodePoint(name, at)));
  }
  return lower;
}

std::size_t TFoldedNameHash::operator()(std::string_view name) const {
  // FNV-1a over the lower-cased code points.
  uint64_t hash = 14695981039346656037ull;
  for (std::size_t at = 0; at < name.size();) {
    hash ^= LowerCodePoint(NextCodePoint(name, at));
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

bool TFoldedNameEqual::operator()(std::string_view a, std::string_view b) const {
  std::size_t atA = 0, atB = 0;
  while (atA < a.size() && atB < b.size()) {
    if (LowerCodePoint(NextCodePoint(a, atA)) != LowerCodePoint(NextCodePoint(b, atB)))
      return false;
  }
  return atA == a.size() && atB == b.size();
}
