// Fuzz target: the STUN answer reader on any bytes, as a hostile server could send them. It must
// refuse or give an address, never both, and accept only an answer to the request it was given.
#include <algorithm>
#include <cstdint>

#include "net/internet/Stun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The request's id is the one the input carries, so the fuzzer reaches the attributes.
  TStunId id{};
  if (size >= StunHeaderBytes) std::copy(data + 8, data + 20, id.begin());
  const TStunAnswer answer = ReadStunAnswer(data, size, id);
  if (answer.Mapped.has_value() == !answer.Refusal.empty()) __builtin_trap();
  if (!answer.Mapped) return 0;
  const std::vector<uint8_t> request = StunRequest(id);
  // An answer repeats the request's cookie and id, and its length covers the datagram.
  if (size < StunHeaderBytes || size > MaxStunBytes || !std::equal(request.begin() + 4, request.end(), data + 4) ||
      ((data[2] << 8) | data[3]) + StunHeaderBytes != size)
    __builtin_trap();
  return 0;
}
