// The frame loop: start-up, the dispatch on the screen state, the playing frame and the overlay.
#include <gtest/gtest.h>

#include <climits>

#include "Fixture.h"
#include "SurfaceProbe.h"

namespace {

TEST(FrameLoop, StartUpOpensTheMenuAtTenFramesASecond) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  EXPECT_EQ(GameForm, &form);
  EXPECT_TRUE(game.Errors.empty());
  EXPECT_EQ(form.ScreenState, ssMainMenu);
  EXPECT_TRUE(form.FrameLimit);
  EXPECT_FALSE(form.ShowStats);
  EXPECT_TRUE(form.DXTimer->Enabled());
  EXPECT_TRUE(form.DXTimer->ActiveOnly);
  EXPECT_EQ(form.DXTimer->Interval, 100u);
  EXPECT_FALSE(form.code->Visible());
  EXPECT_EQ(form.code->Top, 56);
  EXPECT_EQ(form.code->Width, 121);
  EXPECT_EQ(form.DXImageList->Count(), 13u);
  // The form dies with the game, so from here on only the global pointer may be read; it must be
  // cleared, not left dangling.
  fixture.Game.reset();
  EXPECT_EQ(GameForm, nullptr);
}

TEST(FrameLoop, DispatchRunsOneScreenByState) {
  struct Case {
    uint8_t State;
    bool Plays;       // GameFrame advances
    bool RunsMenu;    // the menu's glow changes
    uint8_t StateAfter;
  };
  // State 1 runs the menu and 2 to 5 run their own screens. Every other tested value, 6 and 255
  // included, falls through to the playing frame and is left unchanged.
  const Case cases[] = {
      {0, true, false, 0},   {1, false, true, 1},  {2, false, false, 2}, {3, false, false, 3},
      {4, false, false, 4},  {5, false, false, 5}, {6, true, false, 6},  {255, true, false, 255},
  };
  for (const Case& c : cases) {
    GameFixture fixture;
    fixture.Start();
    TGameForm& form = fixture.Form();
    form.ScreenState = c.State;
    form.DXTimerTimer(form.DXTimer.get(), 1);
    EXPECT_EQ(form.GameFrame, c.Plays ? 1 : 0) << int(c.State);
    EXPECT_EQ(form.MenuGlow[0], c.RunsMenu ? 32 : 0) << int(c.State);
    EXPECT_EQ(form.ScreenState, c.StateAfter) << int(c.State);
  }
}

// The frame counter and the message clock stop together, so a message loses none of its life and
// the wave schedule skips no frame while the display is down.
TEST(FrameLoop, PlayingFrameStandsStillWhileTheDisplayCannotDraw) {
  GameFixture fixture;
  fixture.Start();
  TGameForm& form = fixture.Form();
  form.StartGame();
  form.AddMessage("waiting", 500);
  form.DXDraw->FinalizeDisplay();
  form.DXTimerTimer(form.DXTimer.get(), 1);
  EXPECT_EQ(form.GameFrame, 0);
  EXPECT_EQ(form.MessageClock, 0);
  form.DXDraw->InitializeDisplay();
  form.DXTimerTimer(form.DXTimer.get(), 1);
  EXPECT_EQ(form.GameFrame, 1);
  EXPECT_EQ(form.MessageClock, 1);
}

TEST(FrameLoop, GameFrameWrapsInsteadOfOverflowing) {
  GameFixture fixture;
  fixture.Start();
  TGameForm& form = fixture.Form();
  form.ScreenState = ssPlaying;
  form.GameFrame = INT32_MAX;
  form.DXTimerTimer(form.DXTimer.get(), 1);
  EXPECT_EQ(form.GameFrame, INT32_MIN);
}

TEST(FrameLoop, OverlayLinesWithAndWithoutTheCap) {
  for (bool frameLimit : {true, false}) {
    GameFixture fixture;
    fixture.Start();
    TGameForm& form = fixture.Form();
    form.ScreenState = ssPlaying;
    form.ShowStats = true;
    form.FrameLimit = frameLimit;
    form.DXTimerTimer(form.DXTimer.get(), 1);
    // The first and third lines are drawn in both cases. Without the cap the middle line's place
    // stays empty and the third line does not move up. Nothing may be drawn from row 56 down.
    EXPECT_TRUE(AnyPixel(form, Yellowish, {10, 10, 200, 24})) << frameLimit;
    EXPECT_EQ(AnyPixel(form, Yellowish, {10, 26, 200, 38}), frameLimit) << frameLimit;
    EXPECT_TRUE(AnyPixel(form, Yellowish, {10, 40, 200, 54})) << frameLimit;
    EXPECT_FALSE(AnyPixel(form, NonBlack, {0, 56, 640, 480})) << frameLimit;
  }
}

TEST(FrameLoop, CappedIntervalIsGuarded) {
  GameFixture fixture;
  fixture.Start();
  TGameForm& form = fixture.Form();
  // The interval is 1000 div MaxFps in whole milliseconds: 1000 div 60 = 16, 1000 div 7 = 142, and
  // above 1000 it becomes 0. Zero would divide by zero, and a negative rate would turn into a huge
  // unsigned interval, so both give 0.
  const std::pair<int32_t, uint32_t> cases[] = {
      {60, 16}, {7, 142}, {1, 1000}, {1000, 1}, {1001, 0}, {2000, 0}, {0, 0}, {-5, 0}, {INT32_MIN, 0}};
  for (const auto& [maxFps, interval] : cases) {
    form.MaxFps = maxFps;
    EXPECT_EQ(form.CappedInterval(), interval) << maxFps;
  }
}

}  // namespace
