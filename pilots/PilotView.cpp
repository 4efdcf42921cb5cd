// Reading the sprites into a pilot's view; nothing here writes to the game.
#include "pilots/PilotView.h"

#include <typeinfo>

#include "base/Int32.h"
#include "shell/GameForm.h"
#include "sprites/Ammo.h"
#include "sprites/Asteroid.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"

namespace {

// Rebuilds a pilot's view from the sprites. The old contents are emptied first, then one pass over
// the engine's children sorts the live sprites into ships, enemies, enemy shots and asteroids,
// passing over other kinds. Positions become box centres, and a ship's motion is worked out from
// its velocity and speed.
constexpr int32_t SpeedPerStep = 120;  // Speed counts 120ths of a step unit

template <typename Sprite>
void SeeCentre(const Sprite& sprite, TSeenThing& seen) {
  // Half the width in hundredths: a 30 pixel box adds 30 * 50 = 1500, which is 15 pixels.
  seen.X = WrapAdd(sprite.PosX, WrapMul(sprite.Width, 50));
  seen.Y = WrapAdd(sprite.PosY, WrapMul(sprite.Height, 50));
}

TSeenShip SeeShip(const TSpriteBasic& ship) {
  TSeenShip seen;
  SeeCentre(ship, seen);
  // Integer division keeps whole steps only: Speed 300 gives 2 steps, and 119 gives none, so that
  // ship is seen as still.
  const int32_t steps = ship.Speed / SpeedPerStep;
  seen.MoveX = WrapMul(ship.VelX, steps);
  seen.MoveY = WrapMul(ship.VelY, steps);
  seen.VelX = ship.VelX;
  seen.VelY = ship.VelY;
  seen.Heading = ship.Heading;
  seen.Speed = ship.Speed;
  seen.Alive = ship.HitPoints > 0 && !ship.Deaded();
  return seen;
}

}  // namespace

void SeeGame(const TGameForm& form, TPilotView& view) {
  // A player whose sprite is not met below keeps this default, with Alive false.
  view.Players = {};
  view.Enemies.clear();
  view.EnemyShots.clear();
  view.Asteroids.clear();
  view.ArenaWidth = WrapMul(form.DXDraw->Display.Width, 100);
  view.ArenaHeight = WrapMul(form.DXDraw->Display.Height, 100);
  for (TSprite* sprite : form.DXSpriteEngine->Engine.Children()) {
    if (sprite->Deaded()) continue;
    // Most of a busy arena is shots: an exact type match settles them without walking the classes.
    if (typeid(*sprite) == typeid(TAmmo)) {
      const auto& shot = static_cast<const TAmmo&>(*sprite);
      if (shot.ByPlayer) continue;
      TSeenThing& seen = view.EnemyShots.emplace_back();
      SeeCentre(shot, seen);
      seen.MoveX = shot.VelX;
      seen.MoveY = shot.VelY;
      continue;
    }
    if (const auto* player = dynamic_cast<const TMies*>(sprite)) {
      view.Players[player->IsPlayerOne ? 0 : 1] = SeeShip(*player);
    } else if (const auto* enemy = dynamic_cast<const TEnemy*>(sprite)) {
      // An enemy without hit points is left out, while a player's ship stays in with Alive false.
      if (enemy->HitPoints > 0) view.Enemies.push_back(SeeShip(*enemy));
    } else if (const auto* rock = dynamic_cast<const TAsteroid*>(sprite)) {
      TSeenThing& seen = view.Asteroids.emplace_back();
      SeeCentre(*rock, seen);
      seen.MoveX = rock->VelX;
      seen.MoveY = rock->VelY;
    }
  }
}
