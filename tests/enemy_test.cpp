// Enemy squadrons: the wave schedule, creation, formation places, pursuit (choice of player, aim,
// turning, alignment, throttle), the death countdown, and the end of the round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteTesting.h"

namespace {

constexpr int32_t Away = 1000000;  // the aiming point of a removed player

// Both helpers write the form's fields directly and run no playing frame, so a test decides
// exactly which part of the round happens.
struct EnemyFixture : RoundFixture {
  // Runs the wave schedule over the frames from..to, as the playing frame would.
  void Schedule(int32_t from, int32_t to) {
    // Both ends are included, so back-to-back calls must start one past the previous end, or a
    // spawning frame would run twice. GameFrame is left at the last value; tests that go on to run
    // real frames reset it to 0, which keeps the next spawning frame far off.
    for (int32_t frame = from; frame <= to; ++frame) {
      Form->GameFrame = frame;
      Form->RunWaveSchedule();
    }
  }
  std::vector<TEnemy*> Enemies() { return SpritesOf<TEnemy>(Engine()); }
  // A lone pursuer at (30000, 30000) with player one at the given offset and player two away.
  TEnemy& Pursuer(int32_t targetDx, int32_t targetDy) {
    // The pursuer's squadron state is read back from entry 0 of the form's leader arrays.
    Form->SquadronCount = 1;
    auto* enemy = new TEnemy(&Engine());
    enemy->PosX = enemy->PosY = 30000;
    Form->PlayerOneX = 30000 + targetDx;
    Form->PlayerOneY = 30000 + targetDy;
    // With player two far outside the arena, player one is the nearer target for every offset
    // passed in.
    Form->PlayerTwoX = Form->PlayerTwoY = Away;
    return *enemy;
  }
};

// Each wave is three squadrons of five: the leaders come on the wave's frame (1500, 3500) and one
// wingman per squadron on each of the next four frames. The warning comes 500 frames before its
// wave. The calls below cover consecutive ranges, so each check shows what its own range added.
TEST(WaveSchedule, WarningsAndTwoWavesOnTheirFrames) {
  EnemyFixture round;
  TGameForm& form = *round.Form;
  const int8_t messagesBefore = form.MessageCount;
  round.Schedule(1, 999);
  EXPECT_TRUE(round.Enemies().empty());
  EXPECT_EQ(form.MessageCount, messagesBefore);
  round.Schedule(1000, 1000);
  EXPECT_EQ(form.MessageText[0], "WARNING: Enemy ships are approaching");
  EXPECT_EQ(form.MessageLife[0], 500);

  round.Schedule(1001, 1500);
  auto enemies = round.Enemies();
  // A failed count must stop the test here, because the loop below indexes three entries.
  ASSERT_EQ(enemies.size(), 3u);
  // ShipSize 2: the inset is 100 div 2 = 50 hundredths.
  const int32_t leaderX[] = {0, 64000 - 50, 32000 - 50};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(enemies[i]->Kind, 1);
    EXPECT_EQ(enemies[i]->Image, round.Picture("tiedef"));
    EXPECT_EQ(enemies[i]->FormationSlot, 0);
    EXPECT_EQ(enemies[i]->Squadron, i);
    EXPECT_EQ(enemies[i]->PosX, leaderX[i]);
    EXPECT_EQ(enemies[i]->PosY, 0);
  }
  round.Schedule(1501, 1501);
  enemies = round.Enemies();
  ASSERT_EQ(enemies.size(), 6u);
  for (int i = 3; i < 6; ++i) {
    EXPECT_EQ(enemies[i]->Kind, 0);
    EXPECT_EQ(enemies[i]->Image, round.Picture("tiefig"));
    EXPECT_EQ(enemies[i]->FormationSlot, 1);
    // New sprites are appended in squadron order, so entries 3, 4 and 5 belong to squadrons 0, 1
    // and 2.
    EXPECT_EQ(enemies[i]->Squadron, i - 3);
  }
  round.Schedule(1502, 1505);
  // Frames 1502 to 1504 add slots 2, 3 and 4: 6 + 3 x 3 = 15. Frame 1505 adds nothing.
  EXPECT_EQ(round.Enemies().size(), 15u);
  EXPECT_EQ(round.Enemies().back()->FormationSlot, 4);
  // The count stands at 5 although the first wave's squadron numbers are only 0 to 2. Do not read
  // it as the number of squadrons present.
  EXPECT_EQ(form.SquadronCount, 5);

  round.Schedule(1506, 3500);
  EXPECT_EQ(form.MessageCount, messagesBefore + 2);  // the second warning, at frame 3000
  enemies = round.Enemies();
  ASSERT_EQ(enemies.size(), 18u);
  for (int i = 15; i < 18; ++i) {
    EXPECT_EQ(enemies[i]->Kind, 1);
    EXPECT_EQ(enemies[i]->FormationSlot, 0);
    // The second wave's leaders are entries 15 to 17, giving squadrons 3 to 5. Its numbering does
    // not restart, so the form's leader entries of the two waves stay apart.
    EXPECT_EQ(enemies[i]->Squadron, i - 12);
    EXPECT_EQ(enemies[i]->PosX, leaderX[i - 15]);
    EXPECT_EQ(enemies[i]->PosY, 48000 - 50);
  }
  round.Schedule(3501, 3600);
  EXPECT_EQ(round.Enemies().size(), 30u);
  EXPECT_EQ(round.Enemies().back()->FormationSlot, 4);
  EXPECT_EQ(form.SquadronCount, 10);
  EXPECT_EQ(form.EnemiesAlive, 30);
}

// The divisor is raised to 1, so the inset is 100 div 1 = 100 hundredths and the picture keeps its
// full width of 100 pixels, against 50 and 50 at ShipSize 2.
TEST(WaveSchedule, ZeroShipSizeCountsAsOne) {
  EnemyFixture round;
  round.Form->ShipSize = 0;
  round.Schedule(1500, 1500);
  const auto enemies = round.Enemies();
  ASSERT_EQ(enemies.size(), 3u);
  EXPECT_EQ(enemies[1]->PosX, 64000 - 100);
  EXPECT_EQ(enemies[1]->Width, 100);
}

TEST(Enemies, CreationValuesAndTheRightEdgeClamp) {
  EnemyFixture round;
  round.Schedule(1500, 1500);
  TEnemy& right = *round.Enemies()[1];
  EXPECT_EQ(right.X, 350);  // until the first draw step
  EXPECT_EQ(right.Y, 250);
  EXPECT_EQ(right.Width, 50);
  EXPECT_EQ(right.Height, 50);
  // 120 is nearly straight down (128), yet the velocity below points straight up. Picture heading
  // and velocity do not agree at creation.
  EXPECT_EQ(right.Heading, 120);
  EXPECT_EQ(right.VelX, 0);
  EXPECT_EQ(right.VelY, -16);  // 64 div TurnStep 4
  EXPECT_EQ(right.HitPoints, 4);
  EXPECT_EQ(right.DeathTimer, 30);
  EXPECT_EQ(right.ArenaWidth, 64000);
  EXPECT_FALSE(right.PixelExact);
  right.Advance(1);
  // The creation inset is in hundredths while Width is in whole pixels, so the leader starts at
  // 63950, mostly outside the arena. The first step pulls it back to 64000 - 5000 = 59000, where
  // the whole box fits.
  EXPECT_EQ(right.PosX, 64000 - 50 * 100);
}

TEST(Enemies, FormationOffsetTable) {
  EnemyFixture round;
  round.Form->SquadronCount = 2;
  TEnemy& wingman = *new TEnemy(&round.Engine());
  struct Case {
    int32_t slot, heading, x, y;
  };
  // Slots 3 and 4 are slots 1 and 2 at twice the distance. An even slot takes the odd slot's entry
  // for heading + 192, less 256 when that exceeds 256: slot 2 at 70 gives 262, then 6, the same
  // entry as slot 1 at 8. The pairs 8/9, 103/104, 120/121 and 248/249 straddle changes of entry. A
  // heading outside the table (-1, 600) gives no offset, which puts the wingman on its leader.
  const Case cases[] = {
      {1, 0, -1000, 1000},   {2, 0, 1000, 1000},   {3, 0, -2000, 2000},  {4, 0, 2000, 2000},
      {1, 64, -1000, -1000}, {2, 64, -1000, 1000}, {2, 70, -1000, 1000},  // 262 - 256 = 6
      {1, 8, -1000, 1000},   {1, 9, -1500, 500},   {1, 103, 0, -2000},   {1, 104, 500, -1500},
      {1, 120, 500, -1500},  {1, 121, 1000, -1000}, {1, 248, -500, 1500}, {1, 249, -1000, 1000},
      {1, 256, -1000, 1000}, {1, 257, -1000, 1000}, {1, -1, 0, 0},        {1, 600, 0, 0},
      {4, 100, -4000, 0},  // 292 - 256 = 36, doubled
  };
  for (const Case& c : cases) {
    wingman.FormationSlot = c.slot;
    EXPECT_EQ(FormationOffset(wingman, c.heading, AxisX), c.x) << c.slot << " at " << c.heading;
    EXPECT_EQ(FormationOffset(wingman, c.heading, AxisY), c.y) << c.slot << " at " << c.heading;
  }
}

TEST(Enemies, WingmenHoldTheirPlaceAndFireWithTheLeader) {
  EnemyFixture round;
  TGameForm& form = *round.Form;
  round.Schedule(1500, 1504);
  // Leaders and wingmen are created three to a frame, one per squadron, so slot 2 begins at index
  // 6 and its first entry is squadron 0's.
  TEnemy& wingman = *round.Enemies()[3 * 2];  // squadron 0, slot 2
  ASSERT_EQ(wingman.FormationSlot, 2);
  // The leader entries are written by hand, and only the wingman is advanced, so nothing
  // overwrites them before it reads them. Slot 2 at heading 64 has the offset (-1000, 1000).
  form.LeaderX[0] = 20000;
  form.LeaderY[0] = 21000;
  form.LeaderHeading[0] = 64;
  form.LeaderVelX[0] = 16;
  form.LeaderVelY[0] = 0;
  form.LeaderFiring[0] = true;
  wingman.FrameCount = 21;  // past its reload time of 20
  wingman.Advance(1);
  EXPECT_EQ(wingman.PosX, 20000 - 1000);
  EXPECT_EQ(wingman.PosY, 21000 + 1000);
  EXPECT_EQ(wingman.VelX, 16);
  EXPECT_EQ(wingman.VelY, 0);
  EXPECT_EQ(wingman.Heading, 64);
  // The wingman is placed from the leader's position and copies its velocity and heading. It
  // builds up no speed of its own and does not count towards an aim.
  EXPECT_EQ(wingman.Speed, 0);
  EXPECT_EQ(wingman.AimTimer, 0);
  ASSERT_EQ(SpritesOf<TAmmo>(round.Engine()).size(), 1u);
  // The shot flies along the copied velocity, twelve times as fast: 16 x 12 = 192.
  EXPECT_EQ(SpritesOf<TAmmo>(round.Engine())[0]->VelX, 16 * 12);

  // Squeezed against the edge by the flight model.
  form.LeaderX[0] = 0;
  wingman.Advance(1);
  EXPECT_EQ(wingman.PosX, 0);
}

// AimTimer counts the steps since the last aim. Twenty steps only count; the 21st works out the
// aim, sets the timer back to 0 and already turns once. From 120 to 64 the shorter way is
// counter-clockwise, 4 per step, hence 116 and then 112.
TEST(Enemies, NewLeaderWaitsTwentyStepsThenTurnsOneStepAtATime) {
  EnemyFixture round;
  TEnemy& leader = round.Pursuer(10000, 0);  // 100 pixels to the right
  for (int step = 1; step <= 20; ++step) {
    leader.Advance(1);
    EXPECT_EQ(leader.Heading, 120);
    EXPECT_EQ(leader.Speed, 0);
  }
  EXPECT_EQ(leader.AimAngle, 0.0f);
  EXPECT_TRUE(SpritesOf<TAmmo>(round.Engine()).empty());
  EXPECT_FALSE(round.Form->LeaderFiring[0]);

  leader.Advance(1);
  EXPECT_EQ(leader.AimTimer, 0);
  EXPECT_EQ(leader.AimHeading, 64);
  EXPECT_EQ(leader.Heading, 116);
  leader.Advance(1);
  EXPECT_EQ(leader.Heading, 112);
  EXPECT_EQ(leader.AimTimer, 1);
}

// Angles run clockwise in degrees from straight up, and the heading is the angle x 256 / 360,
// rounded: 225 gives 160, and 181.72 gives 129.2, so 129. A zero dx or dy is replaced by 1, so the
// angle stops just short of or just past the axis; this is why a target straight above gives 256
// and not 0.
TEST(Enemies, AimAngleByQuadrant) {
  struct Case {
    int32_t targetDx, targetDy;  // where player one stands from the enemy
    float low, high;             // AimAngle lies in [low, high]
    int32_t aimHeading;
  };
  const Case cases[] = {
      {10000, 0, 89.99f, 89.9999f, 64},     // right: the zero dy becomes 1
      {0, 10000, 180.0001f, 180.01f, 128},  // below: the zero dx becomes 1
      {0, -10000, 359.99f, 360.0f, 256},    // above
      {10000, -10000, 45, 45, 32},          // right and above
      {10000, 10000, 135, 135, 96},         // right and below
      {-10000, 10000, 225, 225, 160},       // left and below
      {-10000, -10000, 315, 315, 224},      // left and above
      {-300, 10000, 181.71f, 181.72f, 129},
  };
  for (const Case& c : cases) {
    EnemyFixture round;
    TEnemy& enemy = round.Pursuer(c.targetDx, c.targetDy);
    // At 20 the very next call works out the aim, which skips the waiting steps.
    enemy.AimTimer = 20;
    enemy.ReadControls();
    EXPECT_GE(enemy.AimAngle, c.low) << c.targetDx << "," << c.targetDy;
    EXPECT_LE(enemy.AimAngle, c.high) << c.targetDx << "," << c.targetDy;
    EXPECT_EQ(enemy.AimHeading, c.aimHeading) << c.targetDx << "," << c.targetDy;
  }
}

// Headings 0 and 256 are the same direction but 256 apart as numbers, so a ship at 0 first steps
// back to 252 and then forward to 256. There it must stay, or the leader would swing around its
// aim.
TEST(Enemies, TargetStraightAboveSettlesAtHeading256) {
  EnemyFixture round;
  TEnemy& enemy = round.Pursuer(0, -10000);
  enemy.Heading = 0;
  enemy.AimTimer = 20;
  enemy.ReadControls();
  EXPECT_EQ(enemy.Heading, 252);  // 256 is more than half a turn away: counter-clockwise
  enemy.ReadControls();
  EXPECT_EQ(enemy.Heading, 256);
  enemy.ReadControls();
  EXPECT_EQ(enemy.Heading, 256);
  EXPECT_TRUE(round.Form->LeaderFiring[0]);  // aligned
}

TEST(Enemies, AlignedOnlyWithinTenOfTheHeading) {
  struct Case {
    int32_t aimHeading;
    bool aligned;
  };
  // The difference must be less than 10 on either side: 91 and 109 count as aligned with 100,
  // while 90 and 110 do not.
  const Case cases[] = {{90, false}, {91, true}, {100, true}, {109, true}, {110, false}};
  for (const Case& c : cases) {
    EnemyFixture round;
    TEnemy& enemy = round.Pursuer(10000, 0);
    // No aim worked out yet, so the heading stays and AimHeading is taken as it stands.
    enemy.Heading = 100;
    enemy.AimHeading = c.aimHeading;
    // The reload time is already over, so a missing shot can only come from the alignment.
    enemy.FrameCount = 21;
    enemy.ReadControls();
    EXPECT_EQ(enemy.Heading, 100);
    EXPECT_EQ(round.Form->LeaderFiring[0], c.aligned) << c.aimHeading;
    EXPECT_EQ(SpritesOf<TAmmo>(round.Engine()).size(), c.aligned ? 1u : 0u) << c.aimHeading;
  }
}

TEST(Enemies, ThrottleByDistanceAndSpeed) {
  struct Case {
    int32_t targetDx, targetDy, speed;
    bool accelerates, brakes;
  };
  // Distances are in hundredths of a pixel. Beyond 2000 the enemy accelerates while slower than
  // 360; at 2000 it stops at 240; at 801 it still accelerates from 119, but at 800 no longer.
  // Closer than 400 it brakes if faster than 120. Between these ranges it coasts.
  const Case cases[] = {
      {2001, 0, 359, true, false},   {2001, 0, 360, false, false},
      {2000, 0, 239, true, false},   {2000, 0, 240, false, false},
      {2000, 40, 359, false, false},  // 2000.4 rounds to 2000: not beyond
      {2000, 64, 359, true, false},   // 2001.02 rounds to 2001
      {801, 0, 119, true, false},    {800, 0, 119, false, false},
      {399, 0, 121, false, true},    {399, 0, 120, false, false},
      {400, 0, 121, false, false},   {0, 0, 500, false, true},
  };
  for (const Case& c : cases) {
    EnemyFixture round;
    TEnemy& enemy = round.Pursuer(c.targetDx, c.targetDy);
    enemy.Heading = enemy.AimHeading = 100;  // aligned, no aim worked out yet
    enemy.Speed = c.speed;
    enemy.ReadControls();
    EXPECT_EQ(enemy.Accelerating, c.accelerates) << c.targetDx << "," << c.targetDy << " " << c.speed;
    EXPECT_EQ(enemy.Braking, c.brakes) << c.targetDx << "," << c.targetDy << " " << c.speed;
  }
  // Not aligned: neither.
  EnemyFixture round;
  TEnemy& enemy = round.Pursuer(5000, 0);
  // Fifty off the aim is far from aligned, so even a distant target gives no throttle to an enemy
  // standing still.
  enemy.Heading = 100;
  enemy.AimHeading = 150;
  enemy.ReadControls();
  EXPECT_FALSE(enemy.Accelerating);
}

TEST(Enemies, HuntsTheNearerPlayer) {
  struct Case {
    int32_t oneDx, oneDy, twoDx, twoDy;
    int32_t aimHeading;  // 64 is player one's side (right), 128 player two's (below)
  };
  // Player two must be strictly nearer to be chosen, so a tie goes to player one. A distance of
  // exactly 0 does not count as nearer.
  const Case cases[] = {
      {10000, 0, 0, 10000, 64},   // equal distances: player one
      {10000, 0, 0, 9999, 128},   // player two nearer
      {10000, 0, 0, 0, 64},       // player two exactly on the enemy: player one
      {Away, Away, 0, 10000, 128},  // player one removed
  };
  for (const Case& c : cases) {
    EnemyFixture round;
    TEnemy& enemy = round.Pursuer(0, 0);
    TGameForm& form = *round.Form;
    // Away is a position in its own right and not an offset, so it is passed on unshifted.
    form.PlayerOneX = c.oneDx == Away ? Away : 30000 + c.oneDx;
    form.PlayerOneY = c.oneDy == Away ? Away : 30000 + c.oneDy;
    form.PlayerTwoX = 30000 + c.twoDx;
    form.PlayerTwoY = 30000 + c.twoDy;
    enemy.AimTimer = 20;
    enemy.ReadControls();
    EXPECT_EQ(enemy.AimHeading, c.aimHeading) << c.oneDx << " " << c.twoDy;
  }
}

TEST(Enemies, LeadersDeathIsAnnouncedAndReleasesItsWingmen) {
  EnemyFixture round;
  TGameForm& form = *round.Form;
  // This is the count the first wave leaves behind, so the second wave is built as in a real
  // round.
  form.SquadronCount = 5;
  round.Schedule(3500, 3504);
  form.GameFrame = 0;
  auto enemies = round.Enemies();
  TEnemy& leader = *enemies[1];  // squadron 4
  ASSERT_EQ(leader.Squadron, 4);
  leader.HitPoints = 0;
  leader.DeathTimer = 1;
  // With no hit points left and a timer of 1, a single frame completes the death. The sprite can
  // still be asked for its state here and leaves the engine's list in the next frame.
  round.Frames(1);
  EXPECT_TRUE(leader.Deaded());
  // Messages count squadrons from 1, the arrays from 0: squadron 4 is announced as leader 5.
  EXPECT_EQ(form.MessageText[0], "Leader 5 is dead");
  EXPECT_EQ(form.MessageLife[0], 200);
  EXPECT_TRUE(form.LeaderDead[4]);
  EXPECT_EQ(form.EnemiesAlive, 14);
  EXPECT_EQ(form.ScreenState, ssPlaying);

  round.Frames(1);
  enemies = round.Enemies();
  ASSERT_EQ(enemies.size(), 14u);
  for (TEnemy* enemy : enemies) {
    const bool released = enemy->Squadron == 4;
    // After two frames the living leaders have counted to 2. Squadron 4's wingmen began their own
    // count only once LeaderDead was set, so they are at 1. Wingmen that still have a leader stay
    // at 0.
    EXPECT_EQ(enemy->AimTimer, released ? 1 : (enemy->FormationSlot == 0 ? 2 : 0))
        << enemy->Squadron << "/" << enemy->FormationSlot;
  }
}

TEST(Enemies, LastEnemyGoneStartsTheWonScreenInThatDrawPass) {
  EnemyFixture round;
  round.Schedule(1500, 1500);
  round.Form->GameFrame = 0;  // no wingmen follow
  auto enemies = round.Enemies();
  delete enemies[1];
  delete enemies[2];
  // Written after the deletes, so exactly one enemy counts as alive whatever they did to the
  // count.
  round.Form->EnemiesAlive = 1;
  TEnemy& last = *enemies[0];
  last.HitPoints = 0;
  // A timer of 2 takes two frames, which shows that the round ends when the countdown does and not
  // when the hit points run out.
  last.DeathTimer = 2;
  round.Frames(1);
  EXPECT_EQ(round.Form->ScreenState, ssPlaying);
  round.Frames(1);
  EXPECT_EQ(round.Form->ScreenState, ssWon);
  EXPECT_EQ(round.Form->EnemiesAlive, 0);
  EXPECT_EQ(round.Form->MessageText[0], "Leader 1 is dead");
}

TEST(Enemies, DrawStepReportsSizesAndReloadsFighterParameters) {
  EnemyFixture round;
  TGameForm& form = *round.Form;
  round.Schedule(1500, 1501);
  TEnemy& leader = *round.Enemies()[0];
  leader.PosX = 12300;
  leader.PosY = 45600;
  leader.HitPoints = 0;
  leader.Image = round.Picture("räjähdys");
  // The first value becomes MaxSpeed; the fourth is the turn step, so UnitPos becomes 64 div 16 =
  // 4.
  form.TieFigParams = {7, 11, 12, 16, 3, 99};
  form.ReloadShipParams = true;
  round.Engine().DrawAll();
  EXPECT_EQ(form.LeaderX[0], 12300);
  EXPECT_EQ(form.LeaderY[0], 45600);
  EXPECT_EQ(form.LeaderHeading[0], 120);
  // The reported velocity is still the -16 of creation, although UnitPos is now 4.
  EXPECT_EQ(form.LeaderVelY[0], -16);
  EXPECT_EQ(leader.X, 123);
  EXPECT_EQ(leader.Width, 25);  // the explosion's 50 div ShipSize
  EXPECT_EQ(leader.MaxSpeed, 7);  // a defender takes the fighters' values
  EXPECT_EQ(leader.UnitPos, 4);
  // Reloading parameters must not bring a dying enemy back to life.
  EXPECT_EQ(leader.HitPoints, 0);
  EXPECT_EQ(leader.FrameCount, 1);
  EXPECT_EQ(leader.DeathTimer, 29);
}

// The enemy count is already 0 for the first 1499 frames and the round goes on, so it is the last
// enemy's death that wins, not a count of zero by itself.
TEST(Enemies, WholeRoundKeepsTheEnemyCountInStepAndIsWonByTheFirstWave) {
  // Both players sit still, turning and firing all the time; the first wave comes, hunts and dies.
  EnemyFixture round;
  TGameForm& form = *round.Form;
  for (TMies* ship : SpritesOf<TMies>(round.Engine())) ship->HitPoints = 1000000;
  form.P2Fire = form.P2TurnRight = true;
  round.Headless().KeyDown(vk::Space);
  round.Headless().KeyDown(vk::Left);
  // The frame limit ends the loop even if the round is never won.
  while (form.ScreenState == ssPlaying && form.GameFrame < 3700) {
    round.Frames(1);
    int living = 0;
    // A dead enemy can stay in the engine's list until the next frame, so it is skipped here;
    // EnemiesAlive drops in the frame of the death.
    for (TEnemy* enemy : round.Enemies()) living += enemy->Deaded() ? 0 : 1;
    ASSERT_EQ(form.EnemiesAlive, living) << "frame " << form.GameFrame;
  }
  // Won before the second wave was due, so it never came.
  EXPECT_EQ(form.ScreenState, ssWon);
  EXPECT_LT(form.GameFrame, 3500);
  EXPECT_EQ(form.SquadronCount, 5);
}

}  // namespace
