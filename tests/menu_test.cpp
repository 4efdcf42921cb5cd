// The main menu: layout, the glow of the selected entry, the held-key cursor and the entries' actions.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "SurfaceProbe.h"

namespace {

TEST(MainMenu, PicturesStandInTheirRectangles) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  game.Frames(1);
  const TRect title{263, 133, 365, 157};
  const TRect entries[] = {{263, 191, 365, 225}, {263, 225, 365, 264},
                           {263, 264, 365, 304}, {263, 304, 365, 339}};
  EXPECT_TRUE(AnyPixel(form, NonBlack, title));
  for (const TRect& entry : entries) EXPECT_TRUE(AnyPixel(form, NonBlack, entry));
  // The checks above show only that something is drawn inside each rectangle. These bounds show
  // that nothing lies left, right, above or below the whole column. The gap under the title falls
  // within them, so it needs the separate check below.
  const TRect all = MatchingBounds(form, NonBlack);
  EXPECT_GE(all.Left, 263);
  EXPECT_LE(all.Right, 365);
  EXPECT_GE(all.Top, 133);
  EXPECT_LE(all.Bottom, 339);
  EXPECT_FALSE(AnyPixel(form, NonBlack, {0, 157, 640, 191}));  // the gap under the title
}

TEST(MainMenu, SelectedEntryGlowsUpAndTheOldOneFades) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  // The entry pictures hold full-intensity channels, so an entry's brightest channel shows the
  // alpha it was added with: 255 x alpha / 256.
  const TRect firstEntry{263, 191, 365, 225}, lastEntry{263, 304, 365, 339};
  // An entry's alpha is 64 + 2 x glow. The selected entry glows 32 in its first frame, then 48,
  // then holds at 64, which gives 128, 160, 192, 192. An unselected entry stays at alpha 64, so
  // its brightest channel is 63.
  for (int alpha : {128, 160, 192, 192}) {
    game.Frames(1);
    EXPECT_EQ(form.MenuGlow[0], (alpha - 64) / 2);
    EXPECT_EQ(BrightestChannel(form, firstEntry), 255 * alpha / 256);
    EXPECT_EQ(BrightestChannel(form, lastEntry), 255 * 64 / 256);
  }
  // Holding the key for a single frame gives a single step. Left down, it would move the cursor
  // again in the frames below.
  game.KeyDown(vk::Down);
  game.Frames(1);  // the move shows from the next frame
  game.KeyUp(vk::Down);
  EXPECT_EQ(form.MenuCursor, 1);
  const int8_t fading[] = {48, 32, 16, 0, 0};
  const int8_t rising[] = {32, 48, 64, 64, 64};
  // The old entry loses 16 a frame from 64 and is dark in the fourth frame; the new one is full in
  // the third.
  for (int frame = 0; frame < 5; ++frame) {
    game.Frames(1);
    EXPECT_EQ(form.MenuGlow[0], fading[frame]) << frame;
    EXPECT_EQ(form.MenuGlow[1], rising[frame]) << frame;
  }
}

TEST(MainMenu, HeldKeysMoveOncePerFrameAndWrap) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  game.KeyDown(vk::Up);
  game.Frames(1);
  EXPECT_EQ(form.MenuCursor, 3);
  game.KeyUp(vk::Up);
  game.KeyDown(vk::Down);
  // A held key moves the cursor in each frame, with no repeat delay. The cursor stands at 3 here,
  // so the first step already wraps to 0.
  for (int expected : {0, 1, 2, 3, 0}) {
    game.Frames(1);
    EXPECT_EQ(form.MenuCursor, expected);
  }
  game.KeyDown(vk::Up);  // both held: no move
  game.Frames(2);
  EXPECT_EQ(form.MenuCursor, 0);
}

TEST(MainMenu, ConfirmActsBeforeMoving) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  for (int entry : {1, 2}) {  // lead nowhere, and keep the menu working
    form.MenuCursor = static_cast<int8_t>(entry);
    // With both keys down, the confirm uses up the frame and Down does nothing. Once Return is
    // released, the same held Down moves the cursor on.
    game.KeyDown(vk::Down);
    game.KeyDown(vk::Return);
    game.Frames(1);
    EXPECT_EQ(form.MenuCursor, entry);
    EXPECT_EQ(form.ScreenState, ssMainMenu);
    game.KeyUp(vk::Return);
    game.Frames(1);
    EXPECT_EQ(form.MenuCursor, entry + 1);
    game.KeyUp(vk::Down);
  }
  // The loop leaves the cursor at 3, the entry that closes the window, so it must be reset before
  // X confirms.
  form.MenuCursor = 0;
  game.KeyDown('X');
  game.Frames(1);
  EXPECT_EQ(form.ScreenState, ssPlaying);
  EXPECT_EQ(form.ShipsAlive, 2);
  game.KeyUp('X');
}

TEST(MainMenu, ExitEntryClosesTheWindow) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  form.MenuCursor = 3;
  game.KeyDown(vk::Return);
  game.Frames(1);
  EXPECT_TRUE(form.IsClosed());
}

TEST(MainMenu, FrozenWhileTheDisplayCannotDraw) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  form.DXDraw->FinalizeDisplay();
  game.KeyDown(vk::Down);
  // Had this tick run a normal frame, the cursor would be at 1 and the first entry's glow at 32.
  form.DXTimerTimer(form.DXTimer.get(), 1);
  EXPECT_EQ(form.MenuCursor, 0);
  EXPECT_EQ(form.MenuGlow[0], 0);
}

// A line of this machine posted at the menu (F8's choice) shows there at once, beside where the log
// would be, for its life in menu frames; the round that follows shows it in the log as ever.
TEST(MainMenu, ThisMachinesOwnLinesShowBesideTheLogUntilARoundsLogShowsThem) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  const TRect newestLocal{330, 460, 640, 478}, newestLogged{0, 460, 330, 478};
  game.Frames(1);
  EXPECT_FALSE(AnyPixel(form, NonBlack, {0, 340, 640, 480})) << "nothing below the entries";
  game.Key(vk::F8);
  game.Frames(1);
  EXPECT_EQ(form.LocalLines.Text(0), "Player two: computer, easy");
  EXPECT_EQ(form.MessageText[0], "Player two: computer, easy");
  EXPECT_TRUE(AnyPixel(form, Bluish, newestLocal));
  game.Frames(199);
  EXPECT_TRUE(AnyPixel(form, Bluish, newestLocal)) << "200 frames of life, aged by the menu's frames";
  game.Key(vk::F8);
  game.KeyDown(vk::Return);
  game.Frames(1);
  game.KeyUp(vk::Return);
  game.Frames(1);
  ASSERT_EQ(form.ScreenState, ssPlaying);
  EXPECT_EQ(form.LocalLines.Count(), 0);
  EXPECT_TRUE(AnyPixel(form, Bluish, newestLogged)) << "the round's log";
  EXPECT_FALSE(AnyPixel(form, Bluish, newestLocal));
  game.Key(vk::Escape);
  game.Frames(1);
  EXPECT_FALSE(AnyPixel(form, NonBlack, {0, 340, 640, 480})) << "back at the menu, the log's lines stay in the log";
}

}  // namespace

// A line longer than the column (a join line with its address and code) goes on in the rows below
// its start rather than off the picture's edge, so the whole address can be read.
TEST(MainMenu, ALocalLineTooLongForTheColumnTakesMoreRows) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  game.Frames(1);
  form.LocalLines.Add("Players on this network join with: vantor --join 192.168.100.200:7217/K7F3QX2", 200);
  game.Frames(1);
  EXPECT_TRUE(AnyPixel(form, Bluish, {330, 445, 640, 459})) << "the line's first row";
  EXPECT_TRUE(AnyPixel(form, Bluish, {330, 460, 640, 478})) << "the rest of it, in the newest row";
  EXPECT_FALSE(AnyPixel(form, Bluish, {636, 430, 640, 480})) << "nothing runs to the edge";
}
