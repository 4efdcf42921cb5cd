// The games a join screen has heard of: each host's latest answer, dropped once it has not been
// heard from for ForgetAfterMs, listed by name.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/discovery/Discovery.h"
#include "net/internet/Endpoint.h"

struct THeardGame {
  TEndpoint From;  // where the answer came from: the address to join
  TDiscoveryAnswer Answer;
  uint32_t HeardAtMs = 0;
};

class TFoundGames {
 public:
  static constexpr uint32_t ForgetAfterMs = 3000;
  // At most this many hosts are kept: a flood of answers cannot grow the list further.
  static constexpr std::size_t MostGames = 64;

  void Heard(const TEndpoint& from, const TDiscoveryAnswer& answer, uint32_t nowMs);
  void Forget(uint32_t nowMs);
  void Clear() { Games.clear(); }
  // Sorted by name, then by address and port.
  std::vector<THeardGame> List() const;

 private:
  std::map<std::pair<uint32_t, uint16_t>, THeardGame> Games;
};
