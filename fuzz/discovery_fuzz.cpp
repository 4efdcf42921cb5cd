// Fuzz target: the discovery readers on any bytes, as any machine on the network could send them,
// and the host's responder on them. What a reader accepts encodes back to the same datagram, and
// no answer ever outgrows the request that asked for it.
#include <cstdint>
#include <vector>

#include "net/discovery/Discovery.h"
#include "net/discovery/Responder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (const auto answer = DecodeAnswer(data, size)) {
    if (EncodeAnswer(*answer) != std::vector<uint8_t>(data, data + size)) __builtin_trap();
  }
  if (const auto request = DecodeRequest(data, size)) {
    if (EncodeRequest(*request).size() != size) __builtin_trap();
  }
  TDiscoveryResponder responder([] { return std::vector<TNetwork>{{0x0A000001, 0xFF000000}}; });
  TDiscoveryAnswer card;
  card.Port = 7217;
  card.Name = std::string(MaxGameNameBytes, 'n');
  card.JoinToken = std::string(MaxJoinTokenBytes, 't');
  const auto sent = responder.Answer({0x0A000002, 40000}, data, size, 0, card);
  if (sent && (sent->size() > size || !DecodeAnswer(sent->data(), sent->size()))) __builtin_trap();
  return 0;
}
