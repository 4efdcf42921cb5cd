// A host's side of discovery: which requests it answers, and with what. Only senders on the host's
// own networks, at most AnswersPerSecond (with a burst of as many), never with more bytes than the
// request had; everything else is dropped and counted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/discovery/Discovery.h"
#include "net/discovery/Networks.h"
#include "net/internet/Endpoint.h"

class TDiscoveryResponder {
 public:
  static constexpr uint32_t AnswersPerSecond = 10;
  // The networks are asked again at most this often (interfaces come and go).
  static constexpr uint32_t NetworksEveryMs = 2000;

  // `networks` lists this machine's networks (LocalNetworks; a test gives its own).
  explicit TDiscoveryResponder(std::function<std::vector<TNetwork>()> networks);

  // The answer to send back to `from`, when the datagram is a request that earns one. `nowMs` is a
  // steady clock; `card` what the answer says (its nonce is the request's).
  std::optional<std::vector<uint8_t>> Answer(const TEndpoint& from, const uint8_t* data, std::size_t size,
                                             uint32_t nowMs, const TDiscoveryAnswer& card);

  uint32_t Malformed = 0;     // not a request this version reads
  uint32_t Foreign = 0;       // from outside this machine's networks
  uint32_t OverRate = 0;      // beyond the rate
  uint32_t Answered = 0;

 private:
  std::function<std::vector<TNetwork>()> ListNetworks;
  std::vector<TNetwork> Networks;
  std::optional<uint32_t> NetworksAt;
  uint32_t Tokens = AnswersPerSecond;  // answers that may go now
  uint32_t RefilledAt = 0;
};
