// Player ship: steered by the input states (player one) or player two's key flags.
#pragma once
#include "sprites/Sprites.h"

class TMies : public TSpriteBasic {
 public:
  explicit TMies(TSpriteEngine* parent);
  bool IsPlayerOne = false;
  void ReadControls() override;
  void Render() override;
};
