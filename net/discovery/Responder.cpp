// Answering discovery requests: the checks, then the rate.
#include "net/discovery/Responder.h"

#include <algorithm>

TDiscoveryResponder::TDiscoveryResponder(std::function<std::vector<TNetwork>()> networks)
    : ListNetworks(std::move(networks)) {}

std::optional<std::vector<uint8_t>> TDiscoveryResponder::Answer(const TEndpoint& from, const uint8_t* data,
                                                                std::size_t size, uint32_t nowMs,
                                                                const TDiscoveryAnswer& card) {
  const std::optional<TDiscoveryRequest> request = DecodeRequest(data, size);
  if (!request) {
    ++Malformed;
    return std::nullopt;
  }
  if (!NetworksAt || nowMs - *NetworksAt >= NetworksEveryMs) {
    Networks = ListNetworks();
    NetworksAt = nowMs;
  }
  if (!OnNetworks(Networks, from.Address)) {
    ++Foreign;
    return std::nullopt;
  }
  // One more answer may go every 1000 / AnswersPerSecond ms, up to a burst of AnswersPerSecond.
  const uint32_t earned = (nowMs - RefilledAt) * AnswersPerSecond / 1000;
  if (earned > 0) {
    Tokens = std::min(AnswersPerSecond, Tokens + earned);
    RefilledAt += earned * 1000 / AnswersPerSecond;
    if (Tokens == AnswersPerSecond) RefilledAt = nowMs;
  }
  if (Tokens == 0) {
    ++OverRate;
    return std::nullopt;
  }
  TDiscoveryAnswer answer = card;
  answer.Nonce = request->Nonce;
  std::vector<uint8_t> bytes = EncodeAnswer(answer);
  // The encoder bounds every field so that this holds; a request is never outgrown.
  if (bytes.size() > size) return std::nullopt;
  --Tokens;
  ++Answered;
  return bytes;
}
