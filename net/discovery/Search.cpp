// Asking the networks for games and reading the answers.
#include "net/discovery/Search.h"

#include <algorithm>
#include <random>

namespace {

constexpr int MostAnswersPerTurn = 64;  // a flood of datagrams cannot hold up the frame loop

bool Loopback(const TNetwork& network) { return network.Address >> 24 == 127; }

}  // namespace

TGameSearch::TGameSearch(uint16_t gamePort)
    : GamePort(gamePort), Socket(TDatagramSocket::Open()), NonceState(std::random_device{}()) {}

void TGameSearch::Service(uint32_t nowMs) {
  if (!Asked || nowMs - AskedAtMs >= AskEveryMs) {
    Asked = true;
    AskedAtMs = nowMs;
    // A small mixing step: nonces only need to differ, not to be secret.
    NonceState = NonceState * 1664525u + 1013904223u;
    const uint32_t nonce = NonceState ^ (NonceState >> 16);
    if (NextNonce == 0) Nonces.fill(nonce);
    Nonces[NextNonce++ % Nonces.size()] = nonce;
    const std::vector<uint8_t> request = EncodeRequest({nonce});
    std::vector<uint32_t> sent;
    for (const TNetwork& network : LocalNetworks()) {
      const uint32_t broadcast = network.Broadcast();
      if (Loopback(network) || std::find(sent.begin(), sent.end(), broadcast) != sent.end()) continue;
      sent.push_back(broadcast);
      Socket->Send(broadcast, GamePort, request);
    }
  }
  uint32_t address = 0;
  uint16_t port = 0;
  std::vector<uint8_t> bytes;
  for (int read = 0; read < MostAnswersPerTurn && Socket->Receive(address, port, bytes, DiscoveryRequestBytes + 1); ++read) {
    const std::optional<TDiscoveryAnswer> answer = DecodeAnswer(bytes.data(), bytes.size());
    if (!answer || answer->Port != port || std::find(Nonces.begin(), Nonces.end(), answer->Nonce) == Nonces.end()) {
      ++DroppedAnswers;
      continue;
    }
    Games.Heard({address, port}, *answer, nowMs);
  }
  Games.Forget(nowMs);
}
