// Shots: firing subject to the reload time, flight, hits on the other side, and taking a hit.
#pragma once
#include "sprites/SpriteKinds.h"
#include "sprites/Sprites.h"

class TAmmo : public TSpriteAmmo {
 public:
  explicit TAmmo(TSpriteEngine* parent);
  void Advance(int moveCount) override;
  void Render() override;
  void Collided(TSprite* other, bool& done) override;
  TCollisionKinds ScanKinds() const override { return ShotTargets[ByPlayer ? 1 : 0]; }
};

// Creates a shot at the ship's centre when its reload time has passed.
void Fire(TSpriteBasic& shooter, bool byPlayer);
// One hit point less; the explosion picture at exactly zero.
void TakeHit(TSpriteBasic& ship);
