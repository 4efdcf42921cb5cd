// The flight model shared by every ship: speed, braking, moving, the display edge, and turning.
#include "sprites/Sprites.h"

#include "platform/ImageList.h"
#include "base/Int32.h"

namespace {

// Velocity change for a turn step, by the heading reached. The third range ends at 194, not 191.
struct TurnRange {
  int32_t First, Last;
  int32_t VelXChange, VelYChange;
};
constexpr TurnRange CounterClockwise[] = {
    {0, 63, -1, -1}, {64, 127, +1, -1}, {128, 194, +1, +1}, {195, 256, -1, +1}};
constexpr TurnRange Clockwise[] = {
    {0, 63, +1, +1}, {64, 127, -1, +1}, {128, 194, -1, -1}, {195, 256, +1, -1}};

// Right, down and left, with the direction of the velocity in units of UnitPos.
struct Cardinal {
  int32_t Heading;
  int32_t XSign, YSign;
};
constexpr Cardinal SideCardinals[] = {{64, +1, 0}, {128, 0, +1}, {192, -1, 0}};

constexpr int32_t StepUnit = 120;  // Speed counts 120ths of a step unit

}  // namespace

void SizeFromImage(TImageSprite& sprite, int32_t shipSize) {
  const int32_t divisor = DivisorAtLeastOne(shipSize);
  sprite.Width = ImageWidth(sprite.Image) / divisor;
  sprite.Height = ImageHeight(sprite.Image) / divisor;
}

void TSpriteBasic::TakeParams(const ShipParams& params) {
  MaxSpeed = params.MaxSpeed;
  Accelerate = params.Accelerate;
  Brake = params.Brake;
  TurnStep = params.TurnStep;
  ReloadTime = params.ReloadTime;
  UnitPos = 64 / DivisorAtLeastOne(TurnStep);
  UnitNeg = -UnitPos;
}

void TSpriteBasic::Advance(int) {
  ReadControls();

  if (Accelerating) {
    Speed = WrapAdd(Speed, Accelerate);
    const int32_t cap = WrapMul(MaxSpeed, StepUnit);
    if (Speed > cap) Speed = cap;
    // An accelerating ship always makes at least one step unit.
    if (Speed < StepUnit) Speed = StepUnit;
  } else {
    Speed = WrapSub(Speed, 1);
    if (Speed < 0) Speed = 0;
  }
  if (Braking) {
    Speed = WrapSub(Speed, Brake);
    if (Speed < 0) Speed = 0;
  }

  const int32_t steps = Speed / StepUnit;
  PosX = WrapAdd(PosX, WrapMul(VelX, steps));
  PosY = WrapAdd(PosY, WrapMul(VelY, steps));

  // The upper bound first, so a sprite wider than the arena ends at 0.
  const int32_t rightmost = WrapSub(ArenaWidth, WrapMul(Width, 100));
  if (PosX > rightmost) PosX = rightmost;
  if (PosX < 0) PosX = 0;
  const int32_t lowest = WrapSub(ArenaHeight, WrapMul(Height, 100));
  if (PosY > lowest) PosY = lowest;
  if (PosY < 0) PosY = 0;
}

void TSpriteBasic::Turn(int direction) {
  const TurnRange* ranges = nullptr;
  if (direction == 0) {
    Heading = WrapSub(Heading, TurnStep);
    if (Heading < 0) Heading = WrapAdd(Heading, 256);
    ranges = CounterClockwise;
  } else if (direction == 1) {
    Heading = WrapAdd(Heading, TurnStep);
    if (Heading > 256) Heading = WrapSub(Heading, 256);
    ranges = Clockwise;
  }
  if (ranges != nullptr) {
    for (int i = 0; i < 4; ++i) {
      const TurnRange& range = ranges[i];
      if (Heading >= range.First && Heading <= range.Last) {
        VelX = WrapAdd(VelX, range.VelXChange);
        VelY = WrapAdd(VelY, range.VelYChange);
        break;
      }
    }
  }

  // Within half a turn step of a cardinal heading the velocity snaps back onto it; the bounds
  // are strict. Later tests overwrite earlier ones.
  const int32_t half = TurnStep / 2;
  if (Heading > 256 - half || Heading < half) {
    VelX = 0;
    VelY = UnitNeg;
  }
  for (const Cardinal& cardinal : SideCardinals) {
    if (cardinal.Heading - half < Heading && Heading < cardinal.Heading + half) {
      VelX = cardinal.XSign * UnitPos;
      VelY = cardinal.YSign * UnitPos;
    }
  }
}

int TSpriteBasic::CurrentFrame() const { return PatternIndex(); }
