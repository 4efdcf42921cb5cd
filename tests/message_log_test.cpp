// The message log: order, colours and places of the lines, ageing and expiry, a full log.
#include <gtest/gtest.h>

#include <climits>

#include "Fixture.h"
#include "SurfaceProbe.h"

namespace {

// A started game switched to playing frames with no sprites, so only the log is drawn.
struct LogFixture : GameFixture {
  LogFixture() {
    Start();
    Form().ScreenState = ssPlaying;
  }
  void PlayFrames(int count) { Game->Frames(count); }
  // The band a line at index i is written in.
  static TRect LineBand(int index) {
    const int top = 460 - 15 * index;
    return {10, top, 300, top + 15};
  }
};

TEST(MessageLog, NewestAtTheBottomInTheColourOfItsLifetime) {
  LogFixture log;
  TGameForm& form = log.Form();
  form.AddMessage("A", 500);
  form.AddMessage("B", 500);
  form.AddMessage("C", 500);
  log.PlayFrames(1);
  EXPECT_EQ(form.MessageText[0], "C");
  EXPECT_EQ(form.MessageText[2], "A");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(AnyPixel(form, Bluish, LogFixture::LineBand(i))) << i;
  // Three lines fill indices 0 to 2. This band and the area above it together cover everything
  // over the oldest line.
  EXPECT_FALSE(AnyPixel(form, NonBlack, LogFixture::LineBand(3)));
  EXPECT_FALSE(AnyPixel(form, NonBlack, {0, 0, 640, 415}));

  // Lifetimes 1, 2 and 3 double as colour codes, while 0 and negative values are blue like
  // ordinary ones.
  const std::pair<int32_t, PixelTest> colours[] = {
      {1, Greenish}, {2, Yellowish}, {3, Reddish}, {0, Bluish}, {-4, Bluish}};
  for (const auto& [life, colour] : colours) {
    // The log is not cleared between cases: each new message takes index 0 and pushes the earlier
    // ones up, so the bottom band shows the current colour.
    form.AddMessage("Colour", life);
    log.PlayFrames(1);
    EXPECT_TRUE(AnyPixel(form, colour, LogFixture::LineBand(0))) << "life " << life;
  }
}

TEST(MessageLog, LifetimeCountsFramesFromTheNextOne) {
  LogFixture log;
  TGameForm& form = log.Form();
  log.PlayFrames(1);
  EXPECT_EQ(form.MessageClock, 0);  // an empty log holds the clock at 0
  form.AddMessage("WARNING: Enemy ships are approaching", 500);
  // The message is added at clock 0 with a life of 500, and each playing frame adds 1. It survives
  // the frame that brings the clock to 500 and goes in the one that brings it to 501.
  log.PlayFrames(500);
  EXPECT_EQ(form.MessageCount, 1);
  EXPECT_EQ(form.MessageClock, 500);
  log.PlayFrames(1);  // the 501st frame draws it for the last time and removes it
  EXPECT_TRUE(AnyPixel(form, Bluish, LogFixture::LineBand(0)));
  EXPECT_EQ(form.MessageCount, 0);
  EXPECT_EQ(form.MessageClock, 501);  // kept for the rest of that frame
  log.PlayFrames(1);
  EXPECT_EQ(form.MessageClock, 0);
  EXPECT_FALSE(AnyPixel(form, NonBlack, LogFixture::LineBand(0)));
}

TEST(MessageLog, SlideDefersTheOlderOfTwoExpiriesByAFrame) {
  LogFixture log;
  TGameForm& form = log.Form();
  form.AddMessage("Leader 1 is dead", 200);
  form.AddMessage("Leader 2 is dead", 200);
  // Both lines fall due in frame 201. Leader 2, the newer, is at index 0 and goes first; Leader 1
  // then slides from index 1 into its place and is not removed until the next frame.
  log.PlayFrames(201);
  ASSERT_EQ(form.MessageCount, 1);
  EXPECT_EQ(form.MessageText[0], "Leader 1 is dead");
  log.PlayFrames(1);
  EXPECT_EQ(form.MessageCount, 0);
}

TEST(MessageLog, PermanentLifetimesNeverExpire) {
  LogFixture log;
  TGameForm& form = log.Form();
  form.AddMessage("green", 1);
  form.AddMessage("yellow", 2);
  form.AddMessage("red", 3);
  // Taken as frame counts, these lifetimes would all have run out within the first few frames.
  log.PlayFrames(50);
  EXPECT_EQ(form.MessageCount, 3);
}

TEST(MessageLog, RemoveTakesTheOldestMatchAndKeepsStartTimes) {
  LogFixture log;
  TGameForm& form = log.Form();
  // Setting the clock by hand gives each message its own start time. The log then reads, from
  // index 0, X (start 9, life 30), Y (8, 20), X (7, 10), so the values left show which X was
  // removed.
  form.MessageClock = 7;
  form.AddMessage("X", 10);
  form.MessageClock = 8;
  form.AddMessage("Y", 20);
  form.MessageClock = 9;
  form.AddMessage("X", 30);
  form.RemoveMessage("x");  // case counts: nothing goes
  EXPECT_EQ(form.MessageCount, 3);
  form.RemoveMessage("X");
  ASSERT_EQ(form.MessageCount, 2);
  // A life of 30 identifies the newer X. Had that one been removed instead, Y would have slid to
  // index 0.
  EXPECT_EQ(form.MessageLife[0], 30);
  EXPECT_EQ(form.MessageText[1], "Y");
  EXPECT_EQ(form.MessageStart[1], 8);
  EXPECT_EQ(form.MessageLife[1], 20);
  EXPECT_EQ(form.MessageText[2], "");  // the emptied slot is clear
  EXPECT_EQ(form.MessageStart[2], 0);
  EXPECT_EQ(form.MessageLife[2], 0);
}

TEST(MessageLog, TwentyFirstMessageDropsTheOldest) {
  LogFixture log;
  TGameForm& form = log.Form();
  // This adds 21 messages, m0 to m20, one more than the log holds. The lifetime carries the number
  // too, so 1001 in the last slot confirms that m1's life moved along with its text.
  for (int i = 0; i <= 20; ++i) form.AddMessage("m" + std::to_string(i), 1000 + i);
  EXPECT_EQ(form.MessageCount, 20);
  EXPECT_EQ(form.MessageText[0], "m20");
  EXPECT_EQ(form.MessageText[19], "m1");
  EXPECT_EQ(form.MessageLife[19], 1001);
  log.PlayFrames(1);
  EXPECT_TRUE(AnyPixel(form, Bluish, LogFixture::LineBand(19)));  // up at y 175
}

TEST(MessageLog, WaitsUndrawnOutsidePlayingFrames) {
  LogFixture log;
  TGameForm& form = log.Form();
  form.ShowMainMenu();
  form.AddMessage("Max FPS set to: 30", 1000);
  // Menu frames neither advance the clock nor age the message, so it still has its whole lifetime
  // when play resumes.
  log.PlayFrames(20);
  EXPECT_EQ(form.MessageClock, 0);
  EXPECT_EQ(form.MessageCount, 1);
  form.ScreenState = ssPlaying;
  log.PlayFrames(1);
  EXPECT_EQ(form.MessageClock, 1);
}

TEST(MessageLog, ALineOverThePictureShownAgainShorterLeavesNothingOfTheLastBehind) {
  // A countdown over a picture no frame redraws (the other player of a network game waited for).
  LogFixture log;
  TGameForm& form = log.Form();
  log.PlayFrames(1);
  const TRect band{250, 230, 640, 260};
  form.ShowOverPicture(band.Left, band.Top, "Waiting for Ann: 9 s");
  const TRect alone = MatchingBounds(form, Yellowish, band);
  ASSERT_GT(alone.Right, alone.Left);
  log.PlayFrames(1);
  for (const char* line : {"Waiting for Ann: 10 s", "Waiting for Ann: 9 s"}) form.ShowOverPicture(band.Left, band.Top, line);
  EXPECT_EQ(MatchingBounds(form, Yellowish, band).Right, alone.Right);
}

TEST(MessageLog, ClockWrapsInsteadOfOverflowing) {
  LogFixture log;
  TGameForm& form = log.Form();
  form.MessageClock = INT32_MAX;
  form.AddMessage("late", 500);
  // The clock steps from the largest int32 to the smallest. The message is only one frame old
  // across that wrap, so it must stay.
  log.PlayFrames(1);
  EXPECT_EQ(form.MessageClock, INT32_MIN);
  EXPECT_EQ(form.MessageCount, 1);
}

TEST(MessageLog, JoiningPlayerIsPostedForTwoThousandFrames) {
  LogFixture log;
  TGameForm& form = log.Form();
  TDXPlayPlayer player{"Ombrik"};
  // The handler is called directly, so no network session is needed. The posted text is the bare
  // player name.
  form.DXPlay->OnAddPlayer(form.DXPlay.get(), player);
  EXPECT_EQ(form.MessageText[0], "Ombrik");
  EXPECT_EQ(form.MessageLife[0], 2000);
}

}  // namespace
