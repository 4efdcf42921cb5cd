// Asteroid: scenery entering at the right edge at a random height, drifting left and up until it
// leaves the display.
#include "sprites/Asteroid.h"

#include "platform/ImageList.h"
#include "base/Int32.h"
#include "base/MixRandom.h"
#include "shell/GameForm.h"
#include "sprites/SpriteKinds.h"

TAsteroid::TAsteroid(TSpriteEngine* parent) : TSpriteObject(parent) {
  TGameForm& form = *GameForm;
  Image = form.DXImageList->FindImage("asteroid");
  SizeFromImage(*this, form.ShipSize);
  ArenaHeight = WrapMul(form.DXDraw->Display.Height, 100);
  ArenaWidth = WrapMul(form.DXDraw->Display.Width, 100);
  // Reseeded from the time of day at every creation, so asteroids made within the same
  // millisecond come out alike.
  TMixRandom random(form.Clock.TimeOfDayMs());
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
