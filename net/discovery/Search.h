// A join screen's search for games on this network: about once a second a request to the game's
// port at the broadcast address of each of this machine's networks (loopback aside: a game here
// answers on the network's own address), and the answers to the requests it sent into a list.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/discovery/FoundGames.h"
#include "net/discovery/Networks.h"
#include "net/transport/DatagramSocket.h"

class TGameSearch {
 public:
  static constexpr uint32_t AskEveryMs = 1000;
  // Opens its socket; raises when it cannot.
  explicit TGameSearch(uint16_t gamePort);
  // From the idle turns: asks when due, reads what came, forgets what went quiet. `nowMs` is a
  // steady clock.
  void Service(uint32_t nowMs);
  const TFoundGames& Found() const { return Games; }
  uint32_t Dropped() const { return DroppedAnswers; }

 private:
  uint16_t GamePort;
  std::unique_ptr<TDatagramSocket> Socket;
  TFoundGames Games;
  bool Asked = false;
  uint32_t AskedAtMs = 0;
  // The nonces of the last requests: answers to older ones, or to none of ours, are dropped.
  std::array<uint32_t, 4> Nonces{};
  std::size_t NextNonce = 0;
  uint32_t NonceState;
  uint32_t DroppedAnswers = 0;
};
