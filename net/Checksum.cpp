// The state checksum: 64-bit FNV-1a over the sprites and the form's hashed fields, in a fixed order.
#include "net/Checksum.h"

#include <algorithm>
#include <cstring>

#include "shell/FormState.h"
#include "shell/GameForm.h"
#include "sprites/Ammo.h"
#include "sprites/Asteroid.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"

namespace {

// Value is the running state and every method feeds it through Bytes, so the result depends on the
// order of the calls as much as on the values.
class THash {
 public:
  uint64_t Value = 14695981039346656037ull;
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The xor comes before the multiply, which is what sets FNV-1a apart from FNV-1; the unsigned
    // product wraps modulo 2^64 by design.
    for (std::size_t i = 0; i < size; ++i) Value = (Value ^ bytes[i]) * 1099511628211ull;
  }
  // Widening to 64 bits makes a flag, a byte and an int each hash as eight bytes, whatever the
  // field's declared type.
  void Int(int64_t value) { Bytes(&value, sizeof value); }
  // Hashes the bit pattern, not the number: 0.0 and -0.0 compare equal but give different sums.
  void Real(double value) { Bytes(&value, sizeof value); }
  void Text(const std::string& text) {
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" hold the same letters but hash apart.
    Int(static_cast<int64_t>(text.size()));
    Bytes(text.data(), text.size());
  }
  template <typename Array>
  void All(const Array& values) {
    for (const auto& value : values) Int(static_cast<int64_t>(value));
  }
};

void AddSprite(THash& hash, const TSprite& sprite) {
  hash.Real(sprite.X);
  hash.Real(sprite.Y);
  hash.All(std::initializer_list<int64_t>{sprite.Width, sprite.Height, sprite.Z, sprite.Deaded()});
  // The tags 1, 2 and 3 mark which branch supplied the fields that follow; a sprite matching none
  // adds only its common fields.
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

  for (const TFormField& field : FormFields()) {
    const TFieldAccess& access = field.Access;
    std::size_t count = access.Parts.size();
    switch (field.Checksum) {
      // Here continue goes on to the next field of the loop, while the breaks below leave only the
      // switch.
      case TChecksum::Unhashed: continue;
      case TChecksum::Hashed: break;
      // Bounds the log to the parts that exist: with 10 parts, a MessageCount of 12 hashes 10 and
      // one of -1 hashes none.
      case TChecksum::LogLines: count = static_cast<std::size_t>(std::clamp<int>(form.MessageCount, 0, static_cast<int>(count))); break;
    }
    for (std::size_t part = 0; part < count; ++part) {
      // A field without a Text accessor is read as a number.
      if (!access.Text) hash.Int(access.Number(form, part));
      else hash.Text(access.Read(form, part));
    }
  }
  return hash.Value;
}
