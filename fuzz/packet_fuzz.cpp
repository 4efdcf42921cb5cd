// Fuzz target: the network packet decoder on any bytes. It must refuse or decode, never both, and
// whatever it accepts must be exactly the bytes its own encoding gives.
#include <algorithm>
#include <cstdint>
#include <variant>

#include "net/Packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const TDecoded decoded = DecodePacket(data, size);
  if (decoded.Packet.has_value() == !decoded.Refusal.empty()) __builtin_trap();
  if (!decoded.Packet) return 0;
  // A hello of another version is read to say why it is refused; it encodes as our version.
  if (const auto* hello = std::get_if<THello>(&*decoded.Packet); hello && hello->Version != ProtocolVersion) return 0;
  const std::vector<uint8_t> again = EncodePacket(*decoded.Packet);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
  return 0;
}
