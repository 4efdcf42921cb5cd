// The three game base classes on the image sprite: ships with the flight model, shots, free objects.
#pragma once
#include <cstdint>

#include "spritelayer/Sprite.h"
#include "tuning/ShipParams.h"

// ShipSize and TurnStep divide sizes and velocities; an unset or refused value below 1 counts as
// 1, so nothing ever divides by zero.
inline int32_t DivisorAtLeastOne(int32_t value) { return value < 1 ? 1 : value; }

// The box from the current picture's size div ShipSize.
void SizeFromImage(TImageSprite& sprite, int32_t shipSize);

// A ship: player or enemy. Positions in hundredths of a pixel, speed in 120ths of a step unit,
// headings in 256ths of a turn (0 up, 64 right).
class TSpriteBasic : public TImageSprite {
 public:
  using TImageSprite::TImageSprite;
  int32_t VelX = 0;         // hundredths of a pixel per step unit
  int32_t VelY = 0;
  int32_t Heading = 0;      // 0..256
  int32_t TurnStep = 0;
  int32_t UnitNeg = 0;      // -UnitPos
  int32_t UnitPos = 0;      // 64 div TurnStep
  int32_t Speed = 0;        // 120ths of a step unit
  int32_t MaxSpeed = 0;     // whole step units
  int32_t Brake = 0;        // 120ths per move step
  int32_t Accelerate = 0;   // 120ths per move step
  int32_t PosX = 0;         // hundredths of a pixel
  int32_t PosY = 0;
  int32_t HitPoints = 0;
  int32_t ArenaWidth = 0;   // display size x 100
  int32_t ArenaHeight = 0;
  int32_t ReloadTime = 0;
  int32_t LastShot = 0;
  int32_t FrameCount = 0;
  int32_t DeathTimer = 0;
  bool Accelerating = false;
  bool Braking = false;

  // The flight model: controls, speed, braking, moving, keeping inside the display.
  void Advance(int moveCount) override;
  virtual void ReadControls() {}
  // 0 counter-clockwise, 1 clockwise, anything else only snaps to a cardinal velocity.
  void Turn(int direction);
  int CurrentFrame() const;
  // Speed, braking, turning and reload from a ship type, with the cardinal velocity unit;
  // hit points, heading and velocity stay as they are.
  void TakeParams(const ShipParams& params);
};

// A shot.
class TSpriteAmmo : public TImageSprite {
 public:
  using TImageSprite::TImageSprite;
  int32_t Heading = 0;
  int32_t VelX = 0, VelY = 0;  // hundredths of a pixel per move step
  int32_t PosX = 0, PosY = 0;  // hundredths of a pixel
  bool ByPlayer = false;
  int32_t ArenaWidth = 0, ArenaHeight = 0;
  void Advance(int) override {}
};

// A free object (asteroid).
class TSpriteObject : public TImageSprite {
 public:
  using TImageSprite::TImageSprite;
  int32_t VelX = 0, VelY = 0;  // hundredths of a pixel per move step
  int32_t PosX = 0, PosY = 0;
  int32_t ArenaWidth = 0, ArenaHeight = 0;
};
