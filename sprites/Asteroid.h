// Asteroid: scenery that enters at the right edge and drifts left and up off the display.
#pragma once
#include "sprites/Sprites.h"

class TAsteroid : public TSpriteObject {
 public:
  explicit TAsteroid(TSpriteEngine* parent);
  void Advance(int moveCount) override;
};
