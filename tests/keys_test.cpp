// The form's key handlers: player two's flags, the control keys, and the display switches.
#include <gtest/gtest.h>

#include "Fixture.h"

namespace {

// Ties a key to the form flag it drives. The member pointer lets one loop read any flag as
// form.*c.Flag.
struct FlagCase {
  uint16_t Key;
  bool TGameForm::*Flag;
};
const FlagCase PlayerTwoKeys[] = {
    {'W', &TGameForm::P2Accelerate}, {'S', &TGameForm::P2Brake}, {'A', &TGameForm::P2TurnLeft},
    {'D', &TGameForm::P2TurnRight},  {'Q', &TGameForm::P2Fire},
};

TEST(Keys, PlayerTwoFlagsFollowTheirKeysWhateverTheModifiers) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  for (const FlagCase& c : PlayerTwoKeys) {
    // Shift is passed only on the way down; the release comes without it and must clear the flag
    // all the same.
    game.KeyDown(c.Key, ssShift);
    EXPECT_TRUE(form.*c.Flag) << char(c.Key);
    // With one key held, the other four flags must be off, which catches two keys wired to one
    // flag.
    for (const FlagCase& other : PlayerTwoKeys) {
      if (other.Flag == c.Flag) continue;
      EXPECT_FALSE(form.*other.Flag) << char(other.Key);
    }
    game.KeyUp(c.Key);
    EXPECT_FALSE(form.*c.Flag) << char(c.Key);
  }
  game.KeyUp('E');  // no other key touches them
  game.KeyDown('W');
  // W is still down here, so a release handler that cleared flags for any key would fail the next
  // check.
  game.KeyUp('E');
  EXPECT_TRUE(form.P2Accelerate);
}

TEST(Keys, LosingTheFocusClearsPlayerTwoFlags) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  for (const FlagCase& c : PlayerTwoKeys) game.KeyDown(c.Key);
  // No KeyUp is sent for the five held keys; the loss of focus alone has to clear their flags.
  form.DispatchFocus(false);
  for (const FlagCase& c : PlayerTwoKeys) EXPECT_FALSE(form.*c.Flag) << char(c.Key);
}

TEST(Keys, EscapeShowsTheMenu) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  // Starts a round first, so that reaching the main menu is a real change of screen.
  form.StartGame();
  game.Key(vk::Escape);
  EXPECT_EQ(form.ScreenState, ssMainMenu);
  EXPECT_EQ(form.DXTimer->Interval, 100u);
}

TEST(Keys, InsertPlacesAndShowsTheConsoleAndStopsTheTimer) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  game.Key(vk::Insert);
  EXPECT_EQ(form.code->Left, 16);
  EXPECT_EQ(form.code->Top, 437);
  EXPECT_EQ(form.code->Width, 596);
  EXPECT_EQ(form.code->Height, 21);
  EXPECT_TRUE(form.code->Visible());
  EXPECT_FALSE(form.code->Focused());
  EXPECT_FALSE(form.DXTimer->Enabled());
  EXPECT_TRUE(form.ConsoleValue.empty());  // opening applies nothing
}

TEST(Keys, EveryRepeatActsAgain) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  // KeyDown comes twice with no KeyUp between, as a held key repeats; the second one toggles the
  // statistics back off.
  game.KeyDown(vk::F2);
  EXPECT_TRUE(form.ShowStats);
  game.KeyDown(vk::F2);
  EXPECT_FALSE(form.ShowStats);
  game.KeyDown(vk::F1);
  EXPECT_FALSE(form.DXTimer->Enabled());
  game.KeyDown(vk::F1);
  EXPECT_TRUE(form.DXTimer->Enabled());
}

TEST(Keys, F3TogglesTheCapAndItsInterval) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  game.Key(vk::F3);
  EXPECT_FALSE(form.FrameLimit);
  EXPECT_EQ(form.DXTimer->Interval, 0u);
  game.Key(vk::F3);
  EXPECT_TRUE(form.FrameLimit);
  EXPECT_EQ(form.DXTimer->Interval, 16u);

  form.MaxFps = 0;  // as after a start-up that stopped before MaxFps was read
  // Two presses turn the cap off and on again. With MaxFps at 0 there is no frame rate to derive
  // an interval from, so it stays 0 even though the cap is on.
  game.Key(vk::F3);
  game.Key(vk::F3);
  EXPECT_TRUE(form.FrameLimit);
  EXPECT_EQ(form.DXTimer->Interval, 0u);
}

TEST(Keys, F4CyclesTheColourDepthAndResumes) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  // Each press moves one step through 32, 8, 16; the second 32 shows that the cycle closes.
  for (int bits : {32, 8, 16, 32}) {
    game.Key(vk::F1);  // paused; the re-initialisation restarts the timer
    game.Key(vk::F4);
    EXPECT_EQ(form.DXDraw->Display.BitCount(), bits);
    EXPECT_TRUE(form.DXTimer->Enabled());
    EXPECT_TRUE(form.DXDraw->Initialized());
  }
  // 24 is not a step of the cycle, and the next press goes to 32 from there.
  form.DXDraw->Display.SetBitCount(24);
  game.Key(vk::F4);
  EXPECT_EQ(form.DXDraw->Display.BitCount(), 32);
}

TEST(Keys, AltEnterSwitchesFullScreenAndBack) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  game.Key(vk::Return);  // Enter alone does nothing here
  EXPECT_FALSE(form.DXDraw->Options.Contains(doFullScreen));

  // Alt is what makes Enter switch. The border and the cursor have to change along with the
  // option, and the way back must restore both.
  game.Key(vk::Return, ssAlt);
  EXPECT_TRUE(form.DXDraw->Options.Contains(doFullScreen));
  EXPECT_EQ(form.BorderStyle(), bsNone);
  EXPECT_EQ(form.DXDraw->Cursor(), crNone);

  // Pauses the timer first, so finding it enabled below shows that the switch back restarts it.
  game.Key(vk::F1);
  game.Key(vk::Return, ssAlt);
  EXPECT_FALSE(form.DXDraw->Options.Contains(doFullScreen));
  EXPECT_EQ(form.BorderStyle(), bsSizeable);
  EXPECT_EQ(form.DXDraw->Cursor(), crDefault);
  EXPECT_TRUE(form.DXTimer->Enabled());
  EXPECT_TRUE(form.DXDraw->Initialized());
  // Checked last, so it covers both switches.
  EXPECT_TRUE(game.Errors.empty());
}

}  // namespace
