// The state checksum: 64-bit FNV-1a over the simulation's fields, in a fixed order.
#include "net/Checksum.h"

#include <cstring>

#include "shell/GameForm.h"
#include "sprites/Ammo.h"
#include "sprites/Asteroid.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"

namespace {

class THash {
 public:
  uint64_t Value = 14695981039346656037ull;
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) Value = (Value ^ bytes[i]) * 1099511628211ull;
  }
  void Int(int64_t value) { Bytes(&value, sizeof value); }
  void Real(double value) { Bytes(&value, sizeof value); }
  void Text(const std::string& text) {
    Int(static_cast<int64_t>(text.size()));
    Bytes(text.data(), text.size());
  }
  template <typename Array>
  void All(const Array& values) {
    for (const auto& value : values) Int(static_cast<int64_t>(value));
  }
};

void AddParams(THash& hash, const ShipParams& p) {
  for (auto field : ShipParamFields) hash.Int(p.*field);
}

void AddSprite(THash& hash, const TSprite& sprite) {
  hash.Real(sprite.X);
  hash.Real(sprite.Y);
  hash.All(std::initializer_list<int64_t>{sprite.Width, sprite.Height, sprite.Z, sprite.Deaded()});
  if (const auto* ship = dynamic_cast<const TSpriteBasic*>(&sprite)) {
    hash.Int(1);
    hash.All(std::initializer_list<int64_t>{
        ship->VelX, ship->VelY, ship->Heading, ship->TurnStep, ship->UnitNeg, ship->UnitPos, ship->Speed,
        ship->MaxSpeed, ship->Brake, ship->Accelerate, ship->PosX, ship->PosY, ship->HitPoints,
        ship->ArenaWidth, ship->ArenaHeight, ship->ReloadTime, ship->LastShot, ship->FrameCount,
        ship->DeathTimer, ship->Accelerating, ship->Braking});
    if (const auto* mies = dynamic_cast<const TMies*>(ship)) hash.Int(mies->IsPlayerOne);
    if (const auto* enemy = dynamic_cast<const TEnemy*>(ship)) {
      hash.All(std::initializer_list<int64_t>{enemy->Kind, enemy->FormationSlot, enemy->Squadron,
                                              enemy->AimTimer, enemy->AimHeading});
      hash.Real(enemy->AimAngle);
    }
  } else if (const auto* shot = dynamic_cast<const TSpriteAmmo*>(&sprite)) {
    hash.Int(2);
    hash.All(std::initializer_list<int64_t>{shot->Heading, shot->VelX, shot->VelY, shot->PosX, shot->PosY,
                                            shot->ByPlayer, shot->ArenaWidth, shot->ArenaHeight});
  } else if (const auto* object = dynamic_cast<const TSpriteObject*>(&sprite)) {
    hash.Int(3);
    hash.All(std::initializer_list<int64_t>{object->VelX, object->VelY, object->PosX, object->PosY,
                                            object->ArenaWidth, object->ArenaHeight});
  }
}

}  // namespace

uint64_t StateChecksum(const TGameForm& form) {
  THash hash;
  const auto& sprites = form.DXSpriteEngine->Engine.Children();
  hash.Int(static_cast<int64_t>(sprites.size()));
  for (const TSprite* sprite : sprites) AddSprite(hash, *sprite);

  hash.All(std::initializer_list<int64_t>{
      form.FrameLimit, form.PlayerOneX, form.PlayerOneY, form.PlayerTwoX, form.PlayerTwoY,
      form.SquadronCount, form.GameFrame, form.EnemiesAlive, form.ShipsAlive, form.P2Accelerate,
      form.P2Brake, form.P2TurnLeft, form.P2TurnRight, form.P2Fire, form.PlayerOneTaken,
      form.ReloadShipParams, form.ShipSize, form.MaxFps, form.AsteroidsOn, form.AsteroidBounce,
      form.AsteroidMax, form.AsteroidCount, form.MenuCursor, form.ScreenState,
      form.DXTimer->Enabled(), form.DXTimer->Interval, form.code->Visible()});
  AddParams(hash, form.XWingParams);
  AddParams(hash, form.TieFigParams);
  AddParams(hash, form.TieDefParams);
  hash.All(form.LeaderX);
  hash.All(form.LeaderY);
  hash.All(form.LeaderHeading);
  hash.All(form.LeaderFiring);
  hash.All(form.LeaderDead);
  hash.All(form.LeaderVelX);
  hash.All(form.LeaderVelY);
  hash.All(form.MenuGlow);
  for (const std::string* line : std::initializer_list<const std::string*>{&form.ConsoleSubject, &form.ConsoleProperty, &form.ConsoleValue, &form.code->Text})
    hash.Text(*line);
  for (int i = 0; i < form.MessageCount && i < static_cast<int>(form.MessageText.size()); ++i)
    hash.Text(form.MessageText[static_cast<std::size_t>(i)]);
  return hash.Value;
}
