// STUN binding requests and answers: the header, the attributes, the two mapped-address forms.
#include "net/internet/Stun.h"

#include <algorithm>

namespace {

constexpr uint16_t BindingRequest = 0x0001, BindingSuccess = 0x0101, BindingError = 0x0111;
constexpr uint32_t MagicCookie = 0x2112A442;
constexpr uint16_t MappedAddress = 0x0001;
// The standard's number, and the one servers used before it was assigned.
constexpr uint16_t XorMappedAddress = 0x0020, XorMappedAddressOld = 0x8020;
constexpr uint8_t FamilyIpv4 = 0x01, FamilyIpv6 = 0x02;
constexpr std::size_t Ipv4AddressBytes = 8;  // reserved, family, port, address

// Assembles the big-endian wire value byte by byte, so neither the host's byte order nor the
// alignment of `at` matters.
uint16_t Read16(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }
uint32_t Read32(const uint8_t* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | uint32_t{at[3]};
}

TStunAnswer Refused(const std::string& why) { return {std::nullopt, why}; }

// One address attribute's value; `xored` undoes the XOR form.
TStunAnswer ReadAddress(const uint8_t* value, std::size_t length, bool xored) {
  // Tested before the length, since an IPv6 value is longer than 8 bytes and would otherwise be
  // reported as malformed.
  if (length >= 2 && value[1] == FamilyIpv6) return Refused("an IPv6 address answers an IPv4 request");
  if (length != Ipv4AddressBytes || value[1] != FamilyIpv4) return Refused("a malformed mapped address");
  TEndpoint endpoint{Read32(value + 4), Read16(value + 2)};
  if (xored) {
    // Both fields are already in host order, so the cookie applies as written. The port takes its
    // upper half, 0x2112: 0xE147 on the wire becomes 0xC055, port 49237.
    endpoint.Address ^= MagicCookie;
    endpoint.Port ^= static_cast<uint16_t>(MagicCookie >> 16);
  }
  return {endpoint, {}};
}

}  // namespace

std::vector<uint8_t> StunRequest(const TStunId& id) {
  std::vector<uint8_t> bytes(StunHeaderBytes);
  bytes[0] = BindingRequest >> 8;
  bytes[1] = BindingRequest & 0xFF;
  // bytes 2 and 3: no attributes
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(MagicCookie >> (24 - 8 * i));
  std::copy(id.begin(), id.end(), bytes.begin() + 8);
  return bytes;
}

TStunAnswer ReadStunAnswer(const uint8_t* data, std::size_t size, const TStunId& id) {
  // Must come first: the fixed-offset header reads below rely on these 20 bytes.
  if (size < StunHeaderBytes) return Refused("too short for a STUN message");
  if (size > MaxStunBytes) return Refused("too long for an answer");
  const uint16_t type = Read16(data);
  if (type == BindingError) return Refused("the server answered with an error");
  if (type != BindingSuccess) return Refused("not a binding answer");
  if (Read32(data + 4) != MagicCookie) return Refused("wrong magic cookie");
  if (!std::equal(id.begin(), id.end(), data + 8)) return Refused("the answer to another request");
  const std::size_t bodyBytes = Read16(data + 2);
  // Whole multiples of 4 also protect the loop: `at` starts at 20 and moves in fours, so while it
  // is below `size` at least the 4 bytes of an attribute header remain.
  if (bodyBytes % 4 != 0 || bodyBytes != size - StunHeaderBytes) return Refused("its length does not match the datagram");

  std::optional<TStunAnswer> plain, xored;
  for (std::size_t at = StunHeaderBytes; at < size;) {
    const uint16_t attribute = Read16(data + at);
    const std::size_t length = Read16(data + at + 2);
    // The length field leaves out the padding: a value of 5 bytes occupies 8.
    const std::size_t padded = (length + 3) / 4 * 4;
    // The subtraction cannot wrap, as 4 bytes are known to remain.
    if (padded > size - at - 4) return Refused("an attribute past the end");
    const uint8_t* value = data + at + 4;
    // The first of each kind counts.
    if (attribute == MappedAddress && !plain) plain = ReadAddress(value, length, false);
    if ((attribute == XorMappedAddress || attribute == XorMappedAddressOld) && !xored)
      xored = ReadAddress(value, length, true);
    // Moves on by at least 4, so an empty attribute cannot stall the loop.
    at += 4 + padded;
  }
  // A refusal counts here too: an unusable XOR form is returned even when the plain one was
  // readable.
  if (xored) return *xored;
  if (plain) return *plain;
  return Refused("no mapped address");
}
