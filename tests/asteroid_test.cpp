// Asteroids: where they start and how fast, the seed from the time of day, leaving the display,
// and the spawn limit that outlives a round.
#include <gtest/gtest.h>

#include <algorithm>

#include "SpriteTesting.h"

namespace {

TEST(Asteroids, EnterAtTheRightEdgeDriftingLeftAndUp) {
  RoundFixture round;
  round.Headless().Clock.TimeOfDay = 12345678;
  TAsteroid& rock = *new TAsteroid(&round.Engine());
  EXPECT_EQ(rock.Image, round.Picture("asteroid"));
  EXPECT_EQ(rock.Width, 15);  // 30 div ShipSize 2
  EXPECT_EQ(rock.Height, 15);
  EXPECT_FALSE(rock.PixelExact);
  EXPECT_EQ(rock.ArenaWidth, 64000);
  EXPECT_EQ(rock.ArenaHeight, 48000);
  EXPECT_EQ(rock.PosX, 64000);
  EXPECT_EQ(rock.X, 640);
  EXPECT_EQ(rock.Y, rock.PosY / 100);
  EXPECT_EQ(round.Form->AsteroidCount, 1);

  // The same millisecond gives the same rock.
  TAsteroid& twin = *new TAsteroid(&round.Engine());
  EXPECT_EQ(twin.PosY, rock.PosY);
  EXPECT_EQ(twin.VelX, rock.VelX);
  EXPECT_EQ(twin.VelY, rock.VelY);
  EXPECT_EQ(round.Form->AsteroidCount, 2);
}

TEST(Asteroids, RandomValuesCoverTheirWholeRanges) {
  RoundFixture round;
  int32_t lowestY = INT32_MAX, highestY = INT32_MIN;
  int32_t lowestVel = INT32_MAX, highestVel = INT32_MIN;
  bool anyDifferent = false;
  for (uint32_t millisecond = 0; millisecond < 2000; ++millisecond) {
    round.Headless().Clock.TimeOfDay = millisecond * 7919;
    auto* rock = new TAsteroid(&round.Engine());
    lowestY = std::min(lowestY, rock->PosY);
    highestY = std::max(highestY, rock->PosY);
    lowestVel = std::min({lowestVel, rock->VelX, rock->VelY});
    highestVel = std::max({highestVel, rock->VelX, rock->VelY});
    anyDifferent = anyDifferent || rock->VelX != rock->VelY;
    delete rock;
  }
  EXPECT_GE(lowestY, 0);
  EXPECT_LT(lowestY, 100);
  EXPECT_LT(highestY, 48000);
  EXPECT_GT(highestY, 47900);
  EXPECT_EQ(lowestVel, -41);
  EXPECT_EQ(highestVel, -2);
  EXPECT_TRUE(anyDifferent);  // the two velocities are separate draws
}

TEST(Asteroids, LeaveThroughTheDisplaysOwnEdges) {
  struct Case {
    int32_t posX, posY;
    bool leaves;
  };
  // Moving by (-2, -2); the bounds are the display's edges, not reduced by the box.
  const Case cases[] = {
      {100, 1, true},       {100, 2, false},        // top: created at 0 or 1, gone at once
      {1, 100, true},       {2, 100, false},        // left
      {64003, 100, true},   {64002, 100, false},    // right
      {100, 48003, true},   {100, 48002, false},    // bottom
  };
  for (const Case& c : cases) {
    RoundFixture round;
    TAsteroid& rock = *new TAsteroid(&round.Engine());
    rock.PosX = c.posX;
    rock.PosY = c.posY;
    rock.VelX = rock.VelY = -2;
    rock.Advance(1);
    EXPECT_EQ(rock.Deaded(), c.leaves) << c.posX << "," << c.posY;
    EXPECT_EQ(rock.X, (c.posX - 2) / 100);  // the box follows at once
    EXPECT_EQ(rock.Y, (c.posY - 2) / 100);
  }
}

TEST(Asteroids, SpawnLimitOutlivesTheRound) {
  RoundFixture round;
  round.Form->AsteroidsOn = true;
  round.Form->AsteroidMax = 2;
  round.Frames(3);
  EXPECT_EQ(round.Form->AsteroidCount, 2);
  round.Form->StartGame();
  EXPECT_TRUE(SpritesOf<TAsteroid>(round.Engine()).empty());
  round.Frames(3);
  EXPECT_EQ(round.Form->AsteroidCount, 2);
  EXPECT_TRUE(SpritesOf<TAsteroid>(round.Engine()).empty());
}

}  // namespace
