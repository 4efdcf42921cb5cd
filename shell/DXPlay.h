// The network-session component: no session is ever opened; it only names a joining player.
#pragma once
#include <functional>
#include <string>

#include "base/Object.h"

struct TDXPlayPlayer {
  std::string Name;
};

class TDXPlay : public TObject {
 public:
  int MaxPlayers = 32;
  std::function<void(TObject* sender, TDXPlayPlayer& player)> OnAddPlayer;
};
