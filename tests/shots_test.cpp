// Shots: the reload time, where a shot starts and how it flies, the display edge, hits on the
// other side only, and taking a hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteTesting.h"

namespace {

TEST(Shots, ReloadTimeSpacesTheShots) {
  RoundFixture round;
  TMies& ship = round.PlayerOne();
  struct Case {
    int32_t reloadTime;
    std::vector<int32_t> firingFrames;
  };
  const Case cases[] = {{10, {11, 22, 33}}, {0, {1, 2, 3, 4, 5}}};
  for (const Case& c : cases) {
    ship.ReloadTime = c.reloadTime;
    ship.LastShot = 0;
    std::vector<int32_t> fired;
    for (int32_t frame = 0; frame <= c.firingFrames.back(); ++frame) {
      ship.FrameCount = frame;
      const std::size_t before = round.Engine().Children().size();
      Fire(ship, true);
      if (round.Engine().Children().size() > before) fired.push_back(frame);
    }
    EXPECT_EQ(fired, c.firingFrames) << "reload " << c.reloadTime;
  }
}

TEST(Shots, ShotStartsCentredWithTwelveTimesTheShootersVelocity) {
  RoundFixture round;
  TMies& ship = round.PlayerOne();  // 50 x 50 at (10000, 10000), facing up with UnitPos 8
  ship.FrameCount = 40;
  ship.Heading = 20;
  ship.VelX = 3;
  ship.Speed = 600;  // the shot's velocity ignores the ship's speed
  Fire(ship, false);
  const auto shots = SpritesOf<TAmmo>(round.Engine());
  ASSERT_EQ(shots.size(), 1u);
  const TAmmo& shot = *shots[0];
  EXPECT_EQ(shot.Width, 3);
  EXPECT_EQ(shot.Height, 15);
  EXPECT_EQ(shot.PosX, 50 * 50 + 10000 - 3 * 50);
  EXPECT_EQ(shot.PosY, 50 * 50 + 10000 - 15 * 50);
  EXPECT_EQ(shot.VelX, 36);
  EXPECT_EQ(shot.VelY, -96);
  EXPECT_EQ(shot.Heading, 20);
  EXPECT_EQ(shot.ArenaWidth, 64000);
  EXPECT_EQ(shot.ArenaHeight, 48000);
  EXPECT_FALSE(shot.ByPlayer);
  EXPECT_FALSE(shot.PixelExact);
  EXPECT_EQ(shot.Image, round.Picture("ammo2"));
  EXPECT_EQ(ship.LastShot, 40);
}

TEST(Shots, PlayersShotIsDrawnInItsFrameAndMovesFromTheNext) {
  RoundFixture round;
  round.Frames(11);  // FrameCount 11: past the reload time of 10
  round.Form->P2Fire = true;
  round.Frames(1);
  round.Form->P2Fire = false;
  auto shots = SpritesOf<TAmmo>(round.Engine());
  ASSERT_EQ(shots.size(), 1u);
  TAmmo& shot = *shots[0];
  EXPECT_EQ(shot.Y, shot.PosY / 100);  // drawn where it was fired
  EXPECT_EQ(shot.Image, round.Picture("ammo2"));
  const int32_t firedAt = shot.PosY;

  round.Frames(1);
  EXPECT_EQ(shot.PosY, firedAt - 96);
  EXPECT_EQ(shot.Image, round.Picture("ammo1"));
  // The shot crossed both player ships without touching them.
  EXPECT_EQ(round.PlayerOne().HitPoints, 10);
  EXPECT_EQ(round.PlayerTwo().HitPoints, 10);
}

TEST(Shots, ShotLeavesAtTheEdgeBeforeAnyHitTest) {
  struct Case {
    int32_t posX, posY;
    bool leaves;
  };
  const Case cases[] = {
      {64000 - 300 + 1, 20000, true}, {64000 - 300, 20000, false},  // right: box 3 wide
      {-1, 20000, true},              {0, 20000, false},            // left
      {20000, 48000 - 1500 + 1, true}, {20000, 48000 - 1500, false},  // bottom: box 15 high
      {20000, -1, true},              {20000, 0, false},            // top
  };
  for (const Case& c : cases) {
    RoundFixture round;
    TEnemy* enemy = round.EnemyAt(200, 200);
    TAmmo* shot = round.ShotAt(210, 210, true);  // its box overlaps the enemy's
    shot->PosX = c.posX;
    shot->PosY = c.posY;
    round.Engine().MoveAll(1);
    // Gone either way: past the edge without a hit, or inside it by hitting.
    EXPECT_TRUE(shot->Deaded());
    EXPECT_EQ(enemy->HitPoints, c.leaves ? 2 : 1) << c.posX << "," << c.posY;  // a fighter
  }
}

TEST(Shots, HitsOnlyShipsOfTheOtherSide) {
  enum Target { PlayerShip, Enemy, Asteroid, OtherShot };
  struct Case {
    bool byPlayer;
    Target target;
    bool hits;
  };
  const Case cases[] = {
      {true, PlayerShip, false}, {true, Enemy, true},      {false, Enemy, false},
      {false, PlayerShip, true}, {true, Asteroid, false},  {false, OtherShot, false},
  };
  for (const Case& c : cases) {
    RoundFixture round;
    TSprite* target = nullptr;
    int32_t* hitPoints = nullptr;
    // Both player ships' boxes are 50 x 50 at pixel (100, 100); the rest stand elsewhere.
    switch (c.target) {
      case PlayerShip:
        target = &round.PlayerOne();
        hitPoints = &round.PlayerOne().HitPoints;
        break;
      case Enemy: {
        TEnemy* enemy = round.EnemyAt(300, 300);
        target = enemy;
        hitPoints = &enemy->HitPoints;
        break;
      }
      case Asteroid: {
        round.Form->ShipSize = 1;
        auto* rock = new TAsteroid(&round.Engine());
        rock->PosX = rock->PosY = 30000;  // its move step puts the box here
        rock->X = rock->Y = 300;
        target = rock;
        break;
      }
      case OtherShot:
        target = round.ShotAt(300, 300, true);
        break;
    }
    const int32_t before = hitPoints != nullptr ? *hitPoints : 0;
    // Over the middle of the target's box, where a ship's picture is solid.
    TAmmo* shot = round.ShotAt(static_cast<int>(target->X) + target->Width / 2 - 1,
                               static_cast<int>(target->Y) + target->Height / 2 - 7, c.byPlayer);
    round.Engine().MoveAll(1);
    EXPECT_EQ(shot->Deaded(), c.hits) << c.byPlayer << " " << c.target;
    if (hitPoints != nullptr) {
      EXPECT_EQ(*hitPoints, before - (c.hits ? 1 : 0));
    }
    // Player two shares player one's place; a shot stops at the first ship it hits.
    EXPECT_EQ(round.PlayerTwo().HitPoints, 10);
  }
}

// A shot that notes every callback its scan makes.
class NotingShot : public TAmmo {
 public:
  using TAmmo::TAmmo;
  std::vector<TSprite*> Met;
  void Collided(TSprite* other, bool& done) override {
    Met.push_back(other);
    TAmmo::Collided(other, done);
  }
};

TEST(Shots, ScanCallsBackOnlyForTheShipsItCanHitAndSkipsNothingThatMatters) {
  enum Target { PlayerShip, Enemy, Asteroid, PlayerShot, EnemyShot, PlainSprite };
  struct Case {
    bool byPlayer;
    Target target;
    bool calledBack;
  };
  const Case cases[] = {
      {true, PlayerShip, false},  {true, Enemy, true},        {true, Asteroid, false},
      {true, PlayerShot, false},  {true, EnemyShot, false},   {true, PlainSprite, false},
      {false, PlayerShip, true},  {false, Enemy, false},      {false, Asteroid, false},
      {false, PlayerShot, false}, {false, EnemyShot, false},  {false, PlainSprite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.byPlayer) + " " + std::to_string(c.target));
    // What the pair leaves behind, played through the grid and through every child; the
    // exhaustive scan calls back whatever it touches, so the skipped pairs show they do nothing.
    std::vector<std::string> outcomes;
    for (bool exhaustive : {false, true}) {
      RoundFixture round;
      round.Engine().ExhaustiveCollisions = exhaustive;
      TSprite* target = &round.PlayerOne();  // both player ships' boxes are 50 x 50 at (100, 100)
      switch (c.target) {
        case PlayerShip: break;
        case Enemy: target = round.EnemyAt(300, 300); break;
        case Asteroid: {
          auto* rock = new TAsteroid(&round.Engine());
          rock->PosX = rock->PosY = 30000;  // its move step puts the box here
          rock->X = rock->Y = 300;
          target = rock;
          break;
        }
        case PlayerShot: target = round.ShotAt(300, 300, true); break;
        case EnemyShot: target = round.ShotAt(300, 300, false); break;
        case PlainSprite: {
          auto* plain = new TImageSprite(&round.Engine());
          plain->X = plain->Y = 300;
          plain->Width = plain->Height = 20;
          target = plain;
          break;
        }
      }
      auto* shot = new NotingShot(&round.Engine());
      // Over the middle of the target's box, where a ship's picture is solid.
      RoundFixture::PlaceAt(*shot, static_cast<int>(target->X) + target->Width / 2 - 1,
                            static_cast<int>(target->Y) + target->Height / 2 - 7);
      shot->ArenaWidth = 64000;
      shot->ArenaHeight = 48000;
      shot->ByPlayer = c.byPlayer;
      round.Engine().MoveAll(1);
      if (!exhaustive) {
        EXPECT_EQ(shot->Met, c.calledBack ? std::vector<TSprite*>{target} : std::vector<TSprite*>{});
      }
      std::string outcome = std::to_string(shot->Deaded());
      for (TSprite* sprite : round.Engine().Children()) {
        if (auto* ship = dynamic_cast<TSpriteBasic*>(sprite))
          outcome += " " + std::to_string(ship->HitPoints) + " " + ship->Image->Name;
      }
      outcomes.push_back(outcome);
    }
    EXPECT_EQ(outcomes[0], outcomes[1]);
  }
}

TEST(Shots, EachShotHitsOneShipOnce) {
  RoundFixture round;
  TEnemy* older = round.EnemyAt(300, 300);
  TEnemy* newer = round.EnemyAt(300, 300);
  round.ShotAt(310, 310, true);
  round.ShotAt(310, 310, true);
  round.Engine().MoveAll(1);
  // Both shots hit the enemy created first; the other one, overlapping both, is untouched.
  EXPECT_EQ(older->HitPoints, 2 - 2);
  EXPECT_EQ(newer->HitPoints, 2);
  round.Engine().RemoveDead();
  EXPECT_TRUE(SpritesOf<TAmmo>(round.Engine()).empty());
}

TEST(Shots, ExplosionShowsOnlyAtExactlyZero) {
  RoundFixture round;
  TMies& ship = round.PlayerOne();
  TPictureCollectionItem* explosion = round.Picture("RÄJÄHDYS");
  ship.HitPoints = 2;
  TakeHit(ship);
  EXPECT_EQ(ship.HitPoints, 1);
  EXPECT_EQ(ship.Image, round.Picture("mies"));
  TakeHit(ship);
  EXPECT_EQ(ship.HitPoints, 0);
  EXPECT_EQ(ship.Image, explosion);
  TakeHit(ship);
  EXPECT_EQ(ship.HitPoints, -1);
  EXPECT_EQ(ship.Image, explosion);

  // A ship that starts at zero or below goes further down without ever exploding.
  TMies& other = round.PlayerTwo();
  other.HitPoints = 0;
  TakeHit(other);
  EXPECT_EQ(other.HitPoints, -1);
  EXPECT_EQ(other.Image, round.Picture("mies"));
}

}  // namespace
