// Enemy ship: creation, formation flying, pursuit of the nearer player, and the draw step with the
// death countdown and the leader's report to its wingmen.
#include "sprites/Enemy.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "platform/ImageList.h"
#include "base/Int32.h"
#include "shell/GameForm.h"
#include "sprites/Ammo.h"
#include "sprites/SpriteKinds.h"

namespace {

// The vector from a player's aiming point to the enemy, and its length rounded half to even.
struct Sighting {
  int32_t Dx, Dy;
  int64_t Distance;
};

// The length of (dx, dy) rounded to the nearest whole number, in integers, so that every
// system's C library gives the same (their hypot may differ in the last bit). A square root of a
// whole number is never halfway between two whole numbers, so there is no tie to break.
int64_t RoundedLength(int32_t dx, int32_t dy) {
  const uint64_t square = static_cast<uint64_t>(int64_t{dx} * dx) + static_cast<uint64_t>(int64_t{dy} * dy);
  // The correctly rounded square root is within one of the true one; the loops make it exact.
  uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<double>(square)));
  while (root * root > square) --root;
  while ((root + 1) * (root + 1) <= square) ++root;
  return static_cast<int64_t>(square - root * root > root ? root + 1 : root);
}

Sighting Sight(const TEnemy& enemy, int32_t aimX, int32_t aimY) {
  const int32_t dx = WrapSub(enemy.PosX, aimX);
  const int32_t dy = WrapSub(enemy.PosY, aimY);
  return {dx, dy, RoundedLength(dx, dy)};
}

int32_t NonZero(int32_t value) { return value == 0 ? 1 : value; }

// Degrees clockwise from up toward the target, from the signs of the differences: dx < 0 puts the
// target to the right, dy > 0 above. The arctangent goes through single precision before the
// quadrant's offset is added, as the angle is kept.
float AimAngleTo(int32_t dx, int32_t dy, int32_t ndx, int32_t ndy) {
  struct Quadrant {
    int32_t Numerator, Denominator;
    float Offset;
  };
  const Quadrant quadrant = dx < 0 ? (dy > 0 ? Quadrant{ndx, dy, 0} : Quadrant{ndy, ndx, 90})
                                   : (dy < 0 ? Quadrant{dx, ndy, 180} : Quadrant{dy, dx, 270});
  const double ratio =
      static_cast<double>(quadrant.Numerator) / static_cast<double>(quadrant.Denominator);
  float angle = static_cast<float>(std::atan(ratio) * 180.0 / std::numbers::pi);
  angle = angle + quadrant.Offset;
  return angle;
}

// Speed (120ths) below which an aligned enemy farther than the distance (hundredths of a pixel)
// still accelerates.
struct Throttle {
  int64_t BeyondDistance;
  int32_t BelowSpeed;
};
constexpr Throttle Throttles[] = {{2000, 360}, {1500, 240}, {800, 120}};
constexpr int64_t BrakeWithin = 400;
constexpr int32_t BrakeAbove = 120;

}  // namespace

TEnemy::TEnemy(TSpriteEngine* parent) : TSpriteBasic(parent) {
  TGameForm& form = *GameForm;
  // The first spawn frame of each wave brings the defenders that lead the squadrons.
  Kind = (form.SquadronCount == 1 || form.SquadronCount == 6) ? 1 : 0;
  const ShipParams& params = Kind == 1 ? form.TieDefParams : form.TieFigParams;
  Image = form.DXImageList->FindImage(Kind == 1 ? "tiedef" : "tiefig");
  TakeParams(params);
  HitPoints = params.HitPoints;
  SizeFromImage(*this, form.ShipSize);
  PixelExact = false;
  SetCollisionKind(EnemyShipKind);
  // The box stands here until the first draw step sets it from PosX, PosY.
  X = 350;
  Y = 250;
  Heading = 120;
  VelX = 0;
  VelY = UnitNeg;
  ArenaHeight = WrapMul(form.DXDraw->Display.Height, 100);
  ArenaWidth = WrapMul(form.DXDraw->Display.Width, 100);
  DeathTimer = 30;
  // Counted last, so a creation that fails leaves the count as it was.
  ++form.EnemiesAlive;
}

void TEnemy::ReadControls() {
  TGameForm& form = *GameForm;
  const std::size_t s = static_cast<std::size_t>(Squadron);

  if (FormationSlot != 0 && !form.LeaderDead.at(s)) {
    const int32_t leaderHeading = form.LeaderHeading.at(s);
    PosX = WrapAdd(form.LeaderX.at(s), FormationOffset(*this, leaderHeading, AxisX));
    PosY = WrapAdd(form.LeaderY.at(s), FormationOffset(*this, leaderHeading, AxisY));
    VelX = form.LeaderVelX.at(s);
    VelY = form.LeaderVelY.at(s);
    Heading = leaderHeading;
    if (form.LeaderFiring.at(s)) Fire(*this, false);
    return;
  }

  // Hunt the nearer player; ties, and a player exactly on our position, go to player one.
  const Sighting one = Sight(*this, form.PlayerOneX, form.PlayerOneY);
  const Sighting two = Sight(*this, form.PlayerTwoX, form.PlayerTwoY);
  const Sighting& target = (two.Distance < one.Distance && two.Distance > 0) ? two : one;
  const int32_t dx = NonZero(target.Dx);
  const int32_t dy = NonZero(target.Dy);
  const int32_t ndx = NonZero(WrapNeg(target.Dx));
  const int32_t ndy = NonZero(WrapNeg(target.Dy));
  const int64_t distance = target.Distance;

  // The arctangent is worked out only on every 21st pursuit step.
  AimTimer = WrapAdd(AimTimer, 1);
  if (AimTimer > 20) {
    AimTimer = 0;
    AimAngle = AimAngleTo(dx, dy, ndx, ndy);
  }

  if (AimAngle != 0) {
    const int64_t wholeDegrees = static_cast<int64_t>(std::nearbyint(AimAngle));
    AimHeading = static_cast<int32_t>(wholeDegrees * 256 / 360);
    // The short way round; past half a turn the other way.
    if (AimHeading > WrapAdd(Heading, 128)) {
      Turn(0);
    } else if (AimHeading < WrapSub(Heading, 128)) {
      Turn(1);
    } else if (AimHeading < Heading) {
      Turn(0);
    } else if (AimHeading > Heading) {
      Turn(1);
    }
  }

  // No wrap-around at 0 and 256.
  const bool aligned = WrapSub(Heading, 10) < AimHeading && AimHeading < WrapAdd(Heading, 10);
  bool wantsSpeed = false;
  for (const Throttle& throttle : Throttles) {
    if (distance > throttle.BeyondDistance && Speed < throttle.BelowSpeed) wantsSpeed = true;
  }
  Accelerating = aligned && wantsSpeed;
  Braking = aligned && distance < BrakeWithin && Speed > BrakeAbove;
  if (aligned) Fire(*this, false);
  form.LeaderFiring.at(s) = aligned;
}

void TEnemy::Render() {
  TGameForm& form = *GameForm;
  const std::size_t s = static_cast<std::size_t>(Squadron);
  X = PosX / 100;
  Y = PosY / 100;
  // The console's reload gives defenders the fighters' values as well.
  if (form.ReloadShipParams) {
    SizeFromImage(*this, form.ShipSize);
    TakeParams(form.TieFigParams);
  }

  if (HitPoints <= 0) {
    DeathTimer = WrapSub(DeathTimer, 1);
    if (DeathTimer == 0) {
      if (FormationSlot == 0) {
        form.AddMessage("Leader " + std::to_string(WrapAdd(Squadron, 1)) + " is dead", 200);
        form.LeaderDead.at(s) = true;
      }
      if (form.EnemiesAlive > 0) --form.EnemiesAlive;
      if (form.EnemiesAlive == 0) form.RunWonScreen();
      MarkDead();
    }
  }

  if (FormationSlot == 0) {
    form.LeaderX.at(s) = PosX;
    form.LeaderY.at(s) = PosY;
    form.LeaderVelX.at(s) = VelX;
    form.LeaderVelY.at(s) = VelY;
    form.LeaderHeading.at(s) = Heading;
  }

  // Sized from the current picture every step: the explosion is smaller than the ship.
  SizeFromImage(*this, form.ShipSize);
  DrawImageRotated(Image, form.DXDraw->Surface(), PosX / 100 + Width / 2, PosY / 100 + Height / 2,
                   Width, Height, CurrentFrame(), 0.5, 0.5, Heading);
  FrameCount = WrapAdd(FrameCount, 1);
}
