// Asteroid: scenery entering at the right edge at a random height, drifting left and up until it
// leaves the display.
#include "sprites/Asteroid.h"

#include "platform/ImageList.h"
#include "base/Int32.h"
#include "shell/GameForm.h"
#include "sprites/SpriteKinds.h"

namespace {

// A small uniform generator, reseeded from the time of day at every creation, so asteroids made
// within the same millisecond come out alike.
class TRockRandom {
 public:
  explicit TRockRandom(uint32_t seed) : State(seed) {}
  // A uniform integer from 0 to range - 1; 0 when the range is empty.
  int32_t Below(int32_t range) {
    if (range <= 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(Next()) * static_cast<uint32_t>(range)) >> 32);
  }

 private:
  uint32_t State;
  // A Weyl sequence through an avalanche mix: every seed, zero included, gives a full stream.
  uint32_t Next() {
    State += 0x9E3779B9u;
    uint32_t mixed = State;
    mixed = (mixed ^ (mixed >> 16)) * 0x85EBCA6Bu;
    mixed = (mixed ^ (mixed >> 13)) * 0xC2B2AE35u;
    return mixed ^ (mixed >> 16);
  }
};

}  // namespace

TAsteroid::TAsteroid(TSpriteEngine* parent) : TSpriteObject(parent) {
  TGameForm& form = *GameForm;
  Image = form.DXImageList->FindImage("asteroid");
  SizeFromImage(*this, form.ShipSize);
  ArenaHeight = WrapMul(form.DXDraw->Display.Height, 100);
  ArenaWidth = WrapMul(form.DXDraw->Display.Width, 100);
  TRockRandom random(form.Clock.TimeOfDayMs());
  // The draws come in this order: height, then the two velocities.
  PosX = ArenaWidth;
  PosY = random.Below(ArenaHeight);
  X = PosX / 100;
  Y = PosY / 100;
  VelX = random.Below(40) - 41;  // -41..-2: always leftward
  VelY = random.Below(40) - 41;  // always upward
  PixelExact = false;
  SetCollisionKind(RockKind);
  form.AsteroidCount = WrapAdd(form.AsteroidCount, 1);
}

void TAsteroid::Advance(int) {
  PosX = WrapAdd(PosX, VelX);
  PosY = WrapAdd(PosY, VelY);
  // The display's own edges, not reduced by the box.
  if (PosX > ArenaWidth) MarkDead();
  if (PosX < 0) MarkDead();
  if (PosY > ArenaHeight) MarkDead();
  if (PosY < 0) MarkDead();
  X = PosX / 100;
  Y = PosY / 100;
}
