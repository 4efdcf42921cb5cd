// Player ship: its controls, and the draw step that also aims the enemies, counts down its death,
// labels its hit points and spawns asteroids.
#include "sprites/Mies.h"

#include <string>

#include "platform/ImageList.h"
#include "base/Int32.h"
#include "shell/GameForm.h"
#include "sprites/Ammo.h"
#include "sprites/Asteroid.h"
#include "sprites/SpriteKinds.h"

namespace {

// Far outside the arena: the enemies turn to the other player.
constexpr int32_t GoneAimingPoint = 1000000;

struct Controls {
  bool TurnLeft, TurnRight, Accelerate, Brake, Fire;
};

// Player one is read from the form's held input states, player two from the form's own P2 flags,
// so both ships share the same control code.
Controls ControlsOf(const TMies& ship) {
  const TGameForm& form = *GameForm;
  if (!ship.IsPlayerOne) {
    return {form.P2TurnLeft, form.P2TurnRight, form.P2Accelerate, form.P2Brake, form.P2Fire};
  }
  const TInputStates& held = form.Input->InputStates;
  return {held.Contains(InputLeft), held.Contains(InputRight), held.Contains(InputUp),
          held.Contains(InputDown), held.Contains(InputButton1)};
}

}  // namespace

TMies::TMies(TSpriteEngine* parent) : TSpriteBasic(parent) {
  TGameForm& form = *GameForm;
  Image = form.DXImageList->FindImage("mies");
  // Divides the picture's size, so Image has to be set first.
  SizeFromImage(*this, form.ShipSize);
  // The first ship built while PlayerOneTaken is false becomes player one; later ones become
  // player two until the flag is cleared.
  IsPlayerOne = !form.PlayerOneTaken;
  form.PlayerOneTaken = true;
  PixelExact = true;
  SetCollisionKind(PlayerShipKind);
  X = 100;
  Y = 100;
  PosX = 10000;
  PosY = 10000;
  // Must come before VelY is set, because it computes UnitNeg: a TurnStep of 4 gives 64 / 4 = 16,
  // so the ship starts with VelY -16, straight up.
  TakeParams(form.XWingParams);
  VelX = 0;
  VelY = UnitNeg;
  ArenaWidth = WrapMul(form.DXDraw->Display.Width, 100);
  ArenaHeight = WrapMul(form.DXDraw->Display.Height, 100);
  HitPoints = form.XWingParams.HitPoints;
  DeathTimer = 30;
}

// Advance calls this before it moves the ship, so a turn or a key change counts in the same step.
// With both turn keys held, both turns run, left first.
void TMies::ReadControls() {
  const Controls controls = ControlsOf(*this);
  if (controls.TurnLeft) Turn(0);
  if (controls.TurnRight) Turn(1);
  Accelerating = controls.Accelerate;
  Braking = controls.Brake;
  if (controls.Fire) Fire(*this, true);
}

void TMies::Render() {
  TGameForm& form = *GameForm;
  X = PosX / 100;
  Y = PosY / 100;
  // Hit points and velocity survive a reload; the velocity keeps its old unit until a turn snaps
  // it to a cardinal heading.
  if (form.ReloadShipParams) {
    SizeFromImage(*this, form.ShipSize);
    TakeParams(form.XWingParams);
  }
  const int32_t centreX = PosX / 100 + Width / 2;
  const int32_t centreY = PosY / 100 + Height / 2;

  // The half box in pixels goes onto a position in hundredths unscaled, as the enemies expect.
  int32_t& aimX = IsPlayerOne ? form.PlayerOneX : form.PlayerTwoX;
  int32_t& aimY = IsPlayerOne ? form.PlayerOneY : form.PlayerTwoY;
  aimX = WrapAdd(PosX, Width / 2);
  aimY = WrapAdd(PosY, Height / 2);

  // Counts draws, not time: from 30, the thirtieth draw without hit points reaches 0. The test for
  // exactly 0 makes the loss count once, and it overwrites the aiming point stored just above.
  if (HitPoints <= 0) {
    DeathTimer = WrapSub(DeathTimer, 1);
    if (DeathTimer == 0) {
      aimX = GoneAimingPoint;
      aimY = GoneAimingPoint;
      if (form.ShipsAlive > 0) --form.ShipsAlive;
      if (form.ShipsAlive == 0) form.RunLostScreen();
      MarkDead();
    }
  }

  TCanvas& canvas = form.DXDraw->TextCanvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clRed;
  canvas.Font.Size = 10;
  form.DXDraw->WriteText(centreX - 20, centreY - 17,
                         HitPoints < 0 ? std::string("0") : std::to_string(HitPoints));
  form.DXDraw->ReleaseCanvas();

  DrawImageRotated(Image, form.DXDraw->Surface(), centreX, centreY, Width, Height, CurrentFrame(),
                   0.5, 0.5, Heading);
  FrameCount = WrapAdd(FrameCount, 1);

  // Each ship adds at most one asteroid per draw. The TAsteroid constructor raises AsteroidCount,
  // which is what ends the spawning.
  if (form.AsteroidsOn && form.AsteroidCount < form.AsteroidMax) {
    new TAsteroid(Engine());  // the engine owns it
  }
}
