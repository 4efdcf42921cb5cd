// The list of games heard of, kept fresh.
#include "net/discovery/FoundGames.h"

#include <algorithm>
#include <tuple>

// Keeps one entry per address and port: a known host's newer answer replaces its older one even in
// a full list, while a new host is ignored until a place is free.
void TFoundGames::Heard(const TEndpoint& from, const TDiscoveryAnswer& answer, uint32_t nowMs) {
  const auto key = std::make_pair(from.Address, from.Port);
  if (!Games.count(key) && Games.size() >= MostGames) return;
  Games[key] = {from, answer, nowMs};
}

void TFoundGames::Forget(uint32_t nowMs) {
  // Unsigned subtraction stays right when the clock wraps; a game heard at 1000 goes at 4000.
  std::erase_if(Games, [nowMs](const auto& entry) { return nowMs - entry.second.HeardAtMs >= ForgetAfterMs; });
}

std::vector<THeardGame> TFoundGames::List() const {
  std::vector<THeardGame> list;
  for (const auto& [key, game] : Games) list.push_back(game);
  std::stable_sort(list.begin(), list.end(), [](const THeardGame& a, const THeardGame& b) {
    return std::tie(a.Answer.Name, a.From.Address, a.From.Port) < std::tie(b.Answer.Name, b.From.Address, b.From.Port);
  });
  return list;
}
