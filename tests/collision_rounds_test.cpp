// Whole rounds come out the same whether collision scans ask the grid or visit every child and
// test every pair: random rounds at extreme but valid settings, and rounds whose shots pile up on
// one spot, played twice with the same keys, every sprite compared after every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Fixture.h"
#include "base/KeyCodes.h"
#include "sprites/Ammo.h"
#include "sprites/Asteroid.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"

namespace {

// A small seeded generator for the settings and the keys.
class TRoundRandom {
 public:
  explicit TRoundRandom(uint64_t seed) : State(seed * 0x9E3779B97F4A7C15ull + 1) {}
  int32_t Below(int32_t range) {
    State = State * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int32_t>((State >> 33) % static_cast<uint64_t>(range));
  }
  int32_t Pick(std::initializer_list<int32_t> values) {
    return values.begin()[Below(static_cast<int32_t>(values.size()))];
  }

 private:
  uint64_t State;
};

// Speeds from none to absurd, turning steps that leave shots standing (above 64), reload times
// that fire every frame.
ShipParams ExtremeParams(TRoundRandom& random) {
  ShipParams params;
  params.MaxSpeed = random.Pick({0, 1, 5, 20, 200});
  params.Accelerate = random.Pick({0, 10, 120, 1000});
  params.Brake = random.Pick({0, 5, 500});
  params.TurnStep = random.Pick({1, 4, 8, 64, 65, 100, 255});
  params.ReloadTime = random.Pick({0, 0, 1, 3, 20});
  params.HitPoints = random.Pick({1, 5, 40, 1000});
  return params;
}

// Every field of every sprite, and the round's counters, as one line a sprite.
std::vector<std::string> Snapshot(TGameForm& form) {
  std::vector<std::string> lines;
  std::ostringstream round;
  round << "frame " << form.GameFrame << " state " << int{form.ScreenState} << " enemies "
        << int{form.EnemiesAlive} << " ships " << int{form.ShipsAlive} << " asteroids "
        << form.AsteroidCount << " squadrons " << form.SquadronCount;
  lines.push_back(round.str());
  for (TSprite* sprite : form.DXSpriteEngine->Engine.Children()) {
    std::ostringstream line;
    const auto* image = dynamic_cast<TImageSprite*>(sprite);
    line << sprite->X << " " << sprite->Y << " " << sprite->Width << " " << sprite->Height << " "
         << sprite->Deaded() << " " << (image && image->Image ? image->Image->Name : "-");
    if (auto* ship = dynamic_cast<TSpriteBasic*>(sprite)) {
      line << (dynamic_cast<TMies*>(ship) ? " ship" : " enemy");
      for (int32_t field : {ship->VelX, ship->VelY, ship->Heading, ship->TurnStep, ship->UnitNeg,
                            ship->UnitPos, ship->Speed, ship->MaxSpeed, ship->Brake,
                            ship->Accelerate, ship->PosX, ship->PosY, ship->HitPoints,
                            ship->ArenaWidth, ship->ArenaHeight, ship->ReloadTime, ship->LastShot,
                            ship->FrameCount, ship->DeathTimer})
        line << " " << field;
      line << " " << ship->Accelerating << ship->Braking;
      if (auto* enemy = dynamic_cast<TEnemy*>(ship)) {
        line << " " << enemy->Kind << " " << enemy->FormationSlot << " " << enemy->Squadron << " "
             << enemy->AimTimer << " " << enemy->AimHeading;
      }
    } else if (auto* shot = dynamic_cast<TSpriteAmmo*>(sprite)) {
      line << " shot " << shot->Heading << " " << shot->VelX << " " << shot->VelY << " "
           << shot->PosX << " " << shot->PosY << " " << shot->ByPlayer << " " << shot->ArenaWidth
           << " " << shot->ArenaHeight;
    } else if (auto* rock = dynamic_cast<TSpriteObject*>(sprite)) {
      line << " rock " << rock->VelX << " " << rock->VelY << " " << rock->PosX << " " << rock->PosY;
    }
    lines.push_back(line.str());
  }
  // A lattice of the picture's pixels: what the frame showed.
  if (TDirectDrawSurface* surface = form.DXSpriteEngine->Engine.Surface) {
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < surface->Height(); y += 3) {
      for (int x = y % 2; x < surface->Width(); x += 4) {
        uint8_t r, g, b;
        surface->GetPixelRGB(x, y, r, g, b);
        hash = (hash ^ (uint64_t{r} << 16 | uint64_t{g} << 8 | b)) * 1099511628211ull;
      }
    }
    lines.push_back("picture " + std::to_string(hash));
  }
  return lines;
}

// One round from the seed, its snapshots frame by frame. Both waves come early, asteroids are
// on, and both players hold their fire keys most of the time while steering at random. In a
// crowd every ship turns by more than 64, which leaves its velocity unit at 0: ships stand, fire
// every frame, and their shots stay where they were fired.
std::vector<std::vector<std::string>> PlayRound(uint64_t seed, bool exhaustive, int frames,
                                                bool crowd = false) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  TRoundRandom random(seed);
  form.ShipSize = random.Pick({1, 2, 3});
  form.XWingParams = ExtremeParams(random);
  form.TieFigParams = ExtremeParams(random);
  form.TieDefParams = ExtremeParams(random);
  if (crowd) {
    for (ShipParams* params : {&form.XWingParams, &form.TieFigParams, &form.TieDefParams}) {
      params->TurnStep = random.Pick({65, 100, 255});
      params->ReloadTime = 0;
    }
    form.XWingParams.HitPoints = 1000;
  }
  form.StartGame();
  form.AsteroidsOn = true;
  form.AsteroidMax = random.Pick({5, 50, 1000});
  form.DXSpriteEngine->Engine.ExhaustiveCollisions = exhaustive;
  form.GameFrame = 1495;

  const uint16_t keys[] = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Space,
                           'W',      'S',       'A',    'D',      'Q'};
  std::array<bool, 10> held{};
  std::vector<std::vector<std::string>> snapshots;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame == frames / 2) form.GameFrame = 3495;  // the second wave
    for (std::size_t k = 0; k < held.size(); ++k) {
      const bool fire = keys[k] == vk::Space || keys[k] == 'Q';
      const bool down = (crowd && fire) || random.Below(10) < (fire ? 8 : 3);
      if (down != held[k]) down ? game.KeyDown(keys[k]) : game.KeyUp(keys[k]);
      held[k] = down;
    }
    game.Frames(1);
    snapshots.push_back(Snapshot(form));
  }
  EXPECT_TRUE(game.Errors.empty());
  return snapshots;
}

TEST(CollisionGridRounds, RandomRoundsAtExtremeSettingsPlayTheSameEitherWay) {
  std::size_t mostSprites = 0, explosions = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto everyChild = PlayRound(seed, true, 240);
    const auto grid = PlayRound(seed, false, 240);
    ASSERT_EQ(grid.size(), everyChild.size());
    for (std::size_t frame = 0; frame < grid.size(); ++frame) {
      ASSERT_EQ(grid[frame], everyChild[frame]) << "frame " << frame;
      mostSprites = std::max(mostSprites, grid[frame].size());
      for (const std::string& line : grid[frame])
        explosions += line.find("räjähdys") != std::string::npos;
    }
  }
  // The rounds did crowd the arena, and shots did hit.
  EXPECT_GT(mostSprites, 500u);
  EXPECT_GT(explosions, 0u);
}

}  // namespace

namespace {

// The most shots whose boxes stand on the same spot in one snapshot.
std::size_t LargestPile(const std::vector<std::string>& snapshot) {
  std::map<std::string, std::size_t> piles;
  std::size_t largest = 0;
  for (const std::string& line : snapshot) {
    if (line.find(" shot ") == std::string::npos) continue;
    const std::string place = line.substr(0, line.find(' ', line.find(' ') + 1));
    largest = std::max(largest, ++piles[place]);
  }
  return largest;
}

TEST(CollisionGridRounds, RoundsWhoseShotsPileUpPlayTheSameEitherWay) {
  std::size_t largest = 0;
  for (uint64_t seed = 1; seed <= 2; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto everyChild = PlayRound(seed, true, 200, true);
    const auto grid = PlayRound(seed, false, 200, true);
    ASSERT_EQ(grid.size(), everyChild.size());
    for (std::size_t frame = 0; frame < grid.size(); ++frame)
      ASSERT_EQ(grid[frame], everyChild[frame]) << "frame " << frame;
    largest = std::max(largest, LargestPile(grid.back()));
  }
  EXPECT_GT(largest, 150u);  // a crowd did form: about a shot a frame on one spot
}

}  // namespace
