// IPv4 text and the ranges that are not reachable from the internet.
#include "net/internet/Endpoint.h"

#include <charconv>

namespace {

// Turns IPv4 text into a host-order 32-bit number and back, and tells whether such a number lies
// outside a table of ranges that cannot be reached from the internet. Parsing gives nullopt for
// malformed text, so a value it returns can go straight into the range test or the formatter. The
// functions keep no state between calls.
struct TRange {
  uint32_t Base;
  int PrefixBits;  // 1 to 32
};

constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }

// Addresses a router may report that nobody outside can reach.
constexpr TRange NotPublic[] = {
    {Ip(0, 0, 0, 0), 8},       {Ip(10, 0, 0, 0), 8},       {Ip(100, 64, 0, 0), 10},  {Ip(127, 0, 0, 0), 8},
    {Ip(169, 254, 0, 0), 16},  {Ip(172, 16, 0, 0), 12},    {Ip(192, 0, 0, 0), 24},   {Ip(192, 0, 2, 0), 24},
    {Ip(192, 88, 99, 0), 24},  {Ip(192, 168, 0, 0), 16},   {Ip(198, 18, 0, 0), 15},  {Ip(198, 51, 100, 0), 24},
    {Ip(203, 0, 113, 0), 24},  {Ip(224, 0, 0, 0), 3},
};

}  // namespace

std::optional<uint32_t> ParseIpv4(const std::string& text) {
  uint32_t address = 0;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at == end || *at != '.') return std::nullopt;
      ++at;
    }
    // One to three decimal digits: no sign, space or fourth digit.
    const char* digitsEnd = at;
    while (digitsEnd != end && digitsEnd - at < 4 && *digitsEnd >= '0' && *digitsEnd <= '9') ++digitsEnd;
    unsigned value = 0;
    if (digitsEnd == at || digitsEnd - at > 3) return std::nullopt;
    std::from_chars(at, digitsEnd, value);
    if (value > 255) return std::nullopt;
    address = address << 8 | value;
    at = digitsEnd;
  }
  if (at != end) return std::nullopt;
  return address;
}

std::string FormatIpv4(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
         std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::string FormatEndpoint(const TEndpoint& endpoint) {
  return FormatIpv4(endpoint.Address) + ":" + std::to_string(endpoint.Port);
}

bool IsPublicIpv4(uint32_t address) {
  for (const TRange& range : NotPublic) {
    const uint32_t mask = ~uint32_t{0} << (32 - range.PrefixBits);
    if ((address & mask) == range.Base) return false;
  }
  return true;
}
