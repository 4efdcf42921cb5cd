// The network-session component: it names a joining player, which the form posts to its log.
#pragma once
#include <functional>
#include <string>

#include "base/Object.h"

struct TDXPlayPlayer {
  std::string Name;
};

class TDXPlay : public TObject {
 public:
  std::function<void(TObject* sender, TDXPlayPlayer& player)> OnAddPlayer;
};
