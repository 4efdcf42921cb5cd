// A round's start and its end screens: what StartGame resets, the two screens, and the way back.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "SurfaceProbe.h"
#include "sprites/Mies.h"

namespace {

// Keeps the engine's child order, which the tests rely on to find player one at index 0. The
// engine holds the ships, and the next StartGame destroys them, so the pointers must not be kept
// across it.
std::vector<TMies*> PlayerShips(TGameForm& form) {
  std::vector<TMies*> ships;
  for (TSprite* sprite : form.DXSpriteEngine->Engine.Children())
    if (auto* ship = dynamic_cast<TMies*>(sprite)) ships.push_back(ship);
  return ships;
}

TEST(StartGame, ResetsTheRoundAndCreatesTwoPlayers) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  // Dirties fields that a new round has to clear, including the last leader slot used here, 49.
  // The message is the exception: it has to survive the start.
  form.LeaderX[5] = 7;
  form.LeaderDead[0] = true;
  form.LeaderVelY[49] = -3;
  form.SquadronCount = 4;
  form.GameFrame = 99;
  form.EnemiesAlive = 3;
  form.PlayerOneTaken = true;
  form.AddMessage("kept", 500);
  form.StartGame();

  EXPECT_EQ(form.ScreenState, ssPlaying);
  EXPECT_EQ(form.LeaderX[5], 0);
  EXPECT_FALSE(form.LeaderDead[0]);
  EXPECT_EQ(form.LeaderVelY[49], 0);
  EXPECT_EQ(form.SquadronCount, 0);
  EXPECT_EQ(form.GameFrame, 0);
  EXPECT_EQ(form.EnemiesAlive, 0);
  EXPECT_EQ(form.ShipsAlive, 2);
  EXPECT_EQ(form.MessageText[0], "kept");
  // 1000 / 60 in whole milliseconds, rounded down.
  EXPECT_EQ(form.DXTimer->Interval, 16u);
  const std::vector<TMies*> ships = PlayerShips(form);
  ASSERT_EQ(ships.size(), 2u);
  EXPECT_TRUE(ships[0]->IsPlayerOne);
  EXPECT_FALSE(ships[1]->IsPlayerOne);
  for (TMies* ship : ships) {
    EXPECT_EQ(ship->X, 100);
    EXPECT_EQ(ship->Y, 100);
  }

  // Escape abandons the round; the next start destroys what it left.
  game.Frames(5);
  game.Key(vk::Escape);
  form.StartGame();
  // Two, not four: the abandoned round's ships are gone and only the new pair is left.
  EXPECT_EQ(form.DXSpriteEngine->Engine.Children().size(), 2u);
  EXPECT_EQ(form.GameFrame, 0);
}

TEST(StartGame, CapsTheRoundWhateverFrameLimitHolds) {
  // Each interval is 1000 / MaxFps rounded down: 7 gives 142, and 2000 gives 0. A MaxFps of 0 also
  // gives 0 and must not end in a division by zero.
  const std::pair<int32_t, uint32_t> intervals[] = {{60, 16}, {7, 142}, {50, 20}, {2000, 0}, {0, 0}};
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  // StartGame still sets the interval from MaxFps with the cap off, and leaves FrameLimit as the
  // player set it.
  game.Key(vk::F3);  // cap off
  for (const auto& [maxFps, interval] : intervals) {
    form.MaxFps = maxFps;
    form.StartGame();
    EXPECT_EQ(form.DXTimer->Interval, interval) << maxFps;
    EXPECT_FALSE(form.FrameLimit);
  }
}

TEST(EndScreens, TextsStandWhereTheWindowSizeSays) {
  struct Case {
    void (TGameForm::*Run)();
    uint8_t State;
    int Left;
  };
  const Case cases[] = {{&TGameForm::RunWonScreen, ssWon, 254}, {&TGameForm::RunLostScreen, ssLost, 252}};
  for (const Case& c : cases) {
    GameFixture fixture;
    fixture.Start();
    TGameForm& form = fixture.Form();
    (form.*c.Run)();
    EXPECT_EQ(form.ScreenState, c.State);
    // The picture is split at y = 266: the large text is measured above that row and the hint
    // below it, so neither widens the other's bounds.
    const TRect big = MatchingBounds(form, Yellowish, {0, 0, 640, 266});
    EXPECT_GE(big.Left, c.Left);
    EXPECT_LE(big.Left, c.Left + 2);  // the face's side bearing
    EXPECT_GE(big.Top, 238);
    EXPECT_LE(big.Top, 248);
    const TRect hint = MatchingBounds(form, Yellowish, {0, 266, 640, 480});
    EXPECT_GE(hint.Left, 274);
    EXPECT_LE(hint.Left, 276);
    EXPECT_GE(hint.Top, 268);
    EXPECT_LE(hint.Bottom, 290);
    EXPECT_FALSE(AnyPixel(form, NonBlack, {0, 0, 640, 238}));
  }
}

TEST(EndScreens, StayUntilConfirmedAndKeepTheRoundsInterval) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  form.StartGame();
  form.RunWonScreen();
  // The end screen leaves the timer at the round's 16 ms; only the return to the menu sets 100 ms.
  game.Frames(3);
  EXPECT_EQ(form.ScreenState, ssWon);
  EXPECT_EQ(form.DXTimer->Interval, 16u);
  // Return stays down across both frames, so one press first confirms the end screen and then, a
  // frame later, picks the menu's first entry.
  game.KeyDown(vk::Return);
  game.Frames(1);
  EXPECT_EQ(form.ScreenState, ssMainMenu);
  EXPECT_EQ(form.DXTimer->Interval, 100u);
  game.Frames(1);  // still held at the menu: its first entry starts a new round
  EXPECT_EQ(form.ScreenState, ssPlaying);
}

TEST(EndScreens, NothingHappensWhileTheDisplayCannotDraw) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  form.DXDraw->FinalizeDisplay();
  game.KeyDown('X');
  form.RunLostScreen();
  EXPECT_EQ(form.ScreenState, ssLost);  // set, but the key is not read
}

TEST(EndScreens, LastPlayerShipsDeathShowsTheLostScreenInThatFrame) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  form.StartGame();
  game.Frames(1);
  for (TMies* ship : PlayerShips(form)) ship->HitPoints = 0;
  // Ships at zero hit points stay in the round for 29 more frames. The 30th takes ShipsAlive from
  // 2 to 0 and switches the screen within that same frame.
  game.Frames(29);
  EXPECT_EQ(form.ScreenState, ssPlaying);
  game.Frames(1);
  EXPECT_EQ(form.ScreenState, ssLost);
  EXPECT_EQ(form.ShipsAlive, 0);
  game.Frames(10);
  EXPECT_EQ(form.ScreenState, ssLost);
  EXPECT_EQ(form.DXSpriteEngine->Engine.Children().size(), 2u);  // kept, neither moved nor drawn
  game.Key(vk::Escape);
  EXPECT_EQ(form.ScreenState, ssMainMenu);
}

}  // namespace
