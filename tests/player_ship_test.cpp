// Player ships: the two roles, their controls, the hit-point label, the aiming point, the death
// countdown and the end of the round, the console's reload, and asteroid spawning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteTesting.h"

namespace {

TEST(PlayerShips, RoundStartMakesPlayerOneThenPlayerTwoAtRest) {
  RoundFixture round;
  const auto ships = SpritesOf<TMies>(round.Engine());
  ASSERT_EQ(ships.size(), 2u);
  EXPECT_TRUE(ships[0]->IsPlayerOne);
  EXPECT_FALSE(ships[1]->IsPlayerOne);
  for (const TMies* ship : ships) {
    EXPECT_EQ(ship->Image, round.Picture("mies"));
    EXPECT_EQ(ship->Width, 50);  // 100 div ShipSize 2
    EXPECT_EQ(ship->Height, 50);
    EXPECT_EQ(ship->X, 100);
    EXPECT_EQ(ship->Y, 100);
    EXPECT_EQ(ship->PosX, 10000);
    EXPECT_EQ(ship->PosY, 10000);
    EXPECT_EQ(ship->Heading, 0);
    EXPECT_EQ(ship->Speed, 0);
    EXPECT_EQ(ship->VelX, 0);
    EXPECT_EQ(ship->VelY, -8);  // 64 div TurnStep 8, upward
    EXPECT_EQ(ship->MaxSpeed, 5);
    EXPECT_EQ(ship->Accelerate, 10);
    EXPECT_EQ(ship->Brake, 20);
    EXPECT_EQ(ship->ReloadTime, 10);
    EXPECT_EQ(ship->HitPoints, 10);
    EXPECT_EQ(ship->DeathTimer, 30);
    EXPECT_EQ(ship->ArenaWidth, 64000);
    EXPECT_EQ(ship->ArenaHeight, 48000);
    EXPECT_TRUE(ship->PixelExact);
  }
  EXPECT_TRUE(round.Form->PlayerOneTaken);
}

TEST(PlayerShips, EachPlayerFliesOnItsOwnControls) {
  RoundFixture round;
  TMies& one = round.PlayerOne();
  TMies& two = round.PlayerTwo();
  THeadless& game = round.Headless();

  game.KeyDown(vk::Left);
  game.KeyDown(vk::Up);
  round.Frames(1);
  EXPECT_EQ(one.Heading, 248);
  EXPECT_EQ(one.Speed, 120);
  EXPECT_EQ(two.Heading, 0);
  EXPECT_EQ(two.Speed, 0);
  game.KeyUp(vk::Left);
  game.KeyUp(vk::Up);

  game.KeyDown('D');
  game.KeyDown('W');
  round.Frames(1);
  EXPECT_EQ(two.Heading, 8);
  EXPECT_EQ(two.Speed, 120);
  EXPECT_EQ(one.Heading, 248);
  EXPECT_EQ(one.Speed, 119);
  game.KeyDown('S');
  round.Frames(1);
  EXPECT_EQ(two.Speed, 110);  // 130 less the brake of 20
  game.KeyUp('D');
  game.KeyUp('W');
  game.KeyUp('S');

  // Both turn keys held: a step each way in the same move step.
  game.KeyDown(vk::Left);
  game.KeyDown(vk::Right);
  round.Frames(1);
  EXPECT_EQ(one.Heading, 248);
}

TEST(PlayerShips, AimingPointAddsTheHalfBoxUnscaled) {
  RoundFixture round;
  round.PlayerTwo().PosX = 30000;
  round.Frames(1);
  EXPECT_EQ(round.Form->PlayerOneX, 10000 + 25);
  EXPECT_EQ(round.Form->PlayerOneY, 10000 + 25);
  EXPECT_EQ(round.Form->PlayerTwoX, 30000 + 25);
}

// The label alone: the ship itself drawn at size 0 (nothing), player two moved out of the way.
struct LabelFixture : RoundFixture {
  LabelFixture() {
    PlayerTwo().PosX = 40000;
    PlayerOne().Width = PlayerOne().Height = 0;
  }
  // The pixels of a region of the surface after one draw pass, as text for comparison.
  std::string DrawAndRead(int32_t hitPoints, int left, int top, int right, int bottom) {
    PlayerOne().HitPoints = hitPoints;
    PlayerOne().DeathTimer = 1000;
    Form->DXDraw->FillSurface(0);
    Engine().DrawAll();
    std::string pixels;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        uint8_t r, g, b;
        Form->DXDraw->Surface()->GetPixelRGB(x, y, r, g, b);
        // Red, at any strength the smoothing of the letters leaves; anything else non-black is '?'.
        pixels += r > 0 && g < 40 && b < 40 ? 'r' : (r | g | b) ? '?' : '.';
      }
    }
    return pixels;
  }
};

TEST(PlayerShips, HitPointLabelIsRedBesideTheCentreAndNeverNegative) {
  LabelFixture round;
  // The centre is (100, 100), so the label's top-left corner is (80, 83).
  const std::string zero = round.DrawAndRead(0, 60, 63, 140, 120);
  EXPECT_EQ(zero.find('?'), std::string::npos) << "only red text is drawn";
  EXPECT_NE(zero.find('r'), std::string::npos);
  EXPECT_EQ(round.DrawAndRead(0, 60, 63, 80, 120).find('r'), std::string::npos);
  EXPECT_EQ(round.DrawAndRead(0, 60, 63, 140, 83).find('r'), std::string::npos);

  EXPECT_EQ(round.DrawAndRead(-3, 60, 63, 140, 120), zero);
  EXPECT_NE(round.DrawAndRead(300, 60, 63, 140, 120), zero);
}

TEST(PlayerShips, ShipIsDrawnInsideItsBox) {
  RoundFixture round;
  round.Form->DXDraw->FillSurface(0);
  round.Engine().DrawAll();
  int inside = 0, outside = 0;
  for (int y = 60; y < 190; ++y) {
    for (int x = 60; x < 190; ++x) {
      uint8_t r, g, b;
      round.Form->DXDraw->Surface()->GetPixelRGB(x, y, r, g, b);
      if ((r | g | b) == 0) continue;
      (x >= 99 && x <= 150 && y >= 99 && y <= 150 ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 500);
  EXPECT_EQ(outside, 0);
}

TEST(PlayerShips, FatalHitEndsTheShipThirtyFramesLater) {
  RoundFixture round;
  TMies& two = round.PlayerTwo();
  two.HitPoints = 1;
  TakeHit(two);
  EXPECT_EQ(two.Image, round.Picture("räjähdys"));
  round.Frames(29);
  EXPECT_EQ(two.DeathTimer, 1);
  EXPECT_FALSE(two.Deaded());

  round.Frames(1);
  EXPECT_TRUE(two.Deaded());
  EXPECT_EQ(round.Form->PlayerTwoX, 1000000);
  EXPECT_EQ(round.Form->PlayerTwoY, 1000000);
  EXPECT_EQ(round.Form->ShipsAlive, 1);
  EXPECT_EQ(round.Form->ScreenState, ssPlaying);  // the other ship plays on

  // Marked in the draw pass, it still takes the next move step, and can fire in it.
  two.ReloadTime = 0;
  round.Form->P2Fire = true;
  round.Frames(1);
  EXPECT_EQ(SpritesOf<TMies>(round.Engine()).size(), 1u);
  EXPECT_EQ(SpritesOf<TAmmo>(round.Engine()).size(), 1u);
}

TEST(PlayerShips, LastShipGoneStartsTheLostScreenInThatFrame) {
  RoundFixture round;
  round.Form->ShipsAlive = 1;  // as if player two had gone already
  TMies& one = round.PlayerOne();
  one.HitPoints = -2;  // below zero from the start: counts down without the explosion
  one.DeathTimer = 2;
  round.Frames(1);
  EXPECT_EQ(round.Form->ScreenState, ssPlaying);
  round.Frames(1);
  EXPECT_EQ(round.Form->ScreenState, ssLost);
  EXPECT_EQ(round.Form->ShipsAlive, 0);
  EXPECT_EQ(one.Image, round.Picture("mies"));
}

TEST(PlayerShips, HeldFireShootsEveryEleventhFrameWithReloadTimeTen) {
  RoundFixture round;
  round.Form->P2Fire = true;
  std::vector<int> shotsAfter;
  for (int frame = 1; frame <= 34; ++frame) {
    round.Frames(1);
    shotsAfter.push_back(static_cast<int>(SpritesOf<TAmmo>(round.Engine()).size()));
  }
  // The first shot in frame 12, when FrameCount 11 exceeds the reload time.
  EXPECT_EQ(shotsAfter[10], 0);
  EXPECT_EQ(shotsAfter[11], 1);
  EXPECT_EQ(shotsAfter[21], 1);
  EXPECT_EQ(shotsAfter[22], 2);
  EXPECT_EQ(shotsAfter[33], 3);
}

TEST(PlayerShips, ConsoleReloadTakesNewParametersButKeepsHitPoints) {
  RoundFixture round;
  TGameForm& form = *round.Form;
  round.PlayerOne().HitPoints = 7;
  form.XWingParams = {9, 11, 12, 16, 3, 99};
  round.Frames(1);
  EXPECT_EQ(round.PlayerOne().MaxSpeed, 5);  // nothing changes before the reload is asked for

  form.ReloadShipParams = true;
  round.PlayerTwo().HitPoints = 0;
  round.PlayerTwo().Image = round.Picture("räjähdys");
  round.Frames(1);
  for (TMies* ship : SpritesOf<TMies>(round.Engine())) {
    EXPECT_EQ(ship->MaxSpeed, 9);
    EXPECT_EQ(ship->Accelerate, 11);
    EXPECT_EQ(ship->Brake, 12);
    EXPECT_EQ(ship->TurnStep, 16);
    EXPECT_EQ(ship->ReloadTime, 3);
    EXPECT_EQ(ship->UnitPos, 4);
    EXPECT_EQ(ship->UnitNeg, -4);
    EXPECT_EQ(ship->VelY, -8);  // the old size until the next snap
  }
  EXPECT_EQ(round.PlayerOne().HitPoints, 7);
  EXPECT_EQ(round.PlayerOne().Width, 50);
  EXPECT_EQ(round.PlayerTwo().Width, 25);  // the explosion's 50 div ShipSize
}

TEST(PlayerShips, SpawningAsteroidsDrawsPlayerTwoTwiceAndSkipsPlayerOne) {
  RoundFixture round;
  round.Form->AsteroidsOn = true;
  round.Form->AsteroidMax = 10;
  TMies& one = round.PlayerOne();
  TMies& two = round.PlayerTwo();
  for (int frame = 1; frame <= 5; ++frame) {
    round.Frames(1);
    EXPECT_EQ(round.Form->AsteroidCount, 2 * frame);
    EXPECT_EQ(two.FrameCount, 2 * frame);
    EXPECT_EQ(one.FrameCount, 0);
  }
  round.Frames(1);
  EXPECT_EQ(round.Form->AsteroidCount, 10);
  EXPECT_EQ(two.FrameCount, 11);
  EXPECT_EQ(one.FrameCount, 1);
}

}  // namespace
