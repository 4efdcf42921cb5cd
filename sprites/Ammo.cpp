// Shots: firing subject to the reload time, straight flight, hits on the other side only.
#include "sprites/Ammo.h"

#include "platform/ImageList.h"
#include "base/Int32.h"
#include "shell/GameEvents.h"
#include "shell/GameForm.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"

namespace {

// An event of a ship, placed at the centre of its box.
void RaiseShipEvent(TGameEvent event, const TSpriteBasic& ship) {
  TGameEventInfo info;
  info.Event = event;
  info.CentreX = static_cast<int32_t>(int64_t{ship.PosX} / 100 + ship.Width / 2);
  info.ArenaWidth = ship.ArenaWidth / 100;
  if (const auto* player = dynamic_cast<const TMies*>(&ship)) info.Player = player->IsPlayerOne ? 1 : 2;
  RaiseGameEvent(info);
}

}  // namespace

TAmmo::TAmmo(TSpriteEngine* parent) : TSpriteAmmo(parent) {
  Image = GameForm->DXImageList->FindImage("ammo2");
  Width = ImageWidth(Image);
  Height = ImageHeight(Image);
  PixelExact = false;
  SetCollisionKind(ShotKind);
}

void Fire(TSpriteBasic& shooter, bool byPlayer) {
  if (WrapSub(shooter.FrameCount, shooter.ReloadTime) <= shooter.LastShot) return;
  auto* shot = new TAmmo(shooter.Engine());  // the engine owns it
  // Centred on the shooter's box, in hundredths of a pixel.
  shot->PosX = WrapSub(WrapAdd(WrapMul(shooter.Width, 50), shooter.PosX), WrapMul(shot->Width, 50));
  shot->PosY =
      WrapSub(WrapAdd(WrapMul(shooter.Height, 50), shooter.PosY), WrapMul(shot->Height, 50));
  shot->Heading = shooter.Heading;
  shot->VelX = WrapMul(shooter.VelX, 12);
  shot->VelY = WrapMul(shooter.VelY, 12);
  shot->ArenaWidth = shooter.ArenaWidth;
  shot->ArenaHeight = shooter.ArenaHeight;
  shot->ByPlayer = byPlayer;
  shooter.LastShot = shooter.FrameCount;
  RaiseShipEvent(byPlayer ? TGameEvent::PlayerShot : TGameEvent::EnemyShot, shooter);
}

void TAmmo::Advance(int) {
  // A player's shot shows "ammo2" only in the frame it is fired.
  if (ByPlayer) Image = GameForm->DXImageList->FindImage("ammo1");
  PosX = WrapAdd(PosX, VelX);
  PosY = WrapAdd(PosY, VelY);
  if (PosX > WrapSub(ArenaWidth, WrapMul(Width, 100))) MarkDead();
  if (PosX < 0) MarkDead();
  if (PosY > WrapSub(ArenaHeight, WrapMul(Height, 100))) MarkDead();
  if (PosY < 0) MarkDead();
  CheckCollisions();
}

void TAmmo::Render() {
  X = PosX / 100;
  Y = PosY / 100;
  DrawImageRotated(Image, GameForm->DXDraw->Surface(), PosX / 100 + Width / 2,
                   PosY / 100 + Height / 2, Width, Height, 0, 0.5, 0.5, Heading);
}

void TAmmo::Collided(TSprite* other, bool&) {
  const bool otherSide = ByPlayer ? dynamic_cast<TEnemy*>(other) != nullptr
                                  : dynamic_cast<TMies*>(other) != nullptr;
  if (!otherSide) return;
  TakeHit(*dynamic_cast<TSpriteBasic*>(other));
  MarkDead();
}

void TakeHit(TSpriteBasic& ship) {
  ship.HitPoints = WrapSub(ship.HitPoints, 1);
  if (ship.HitPoints == 0) ship.Image = GameForm->DXImageList->FindImage("räjähdys");
  // A ship already exploding takes further hits silently.
  if (ship.HitPoints > 0) RaiseShipEvent(TGameEvent::Hit, ship);
  else if (ship.HitPoints == 0)
    RaiseShipEvent(dynamic_cast<TMies*>(&ship) ? TGameEvent::ShipLost : TGameEvent::Explosion, ship);
}
