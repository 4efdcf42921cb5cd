// The store of turned copies: a copy is made on a draw's second time unless it would push out a
// copy in use, found again by everything it depends on, and the least recently used go first
// when a picture's copies outgrow the budget.
#include <gtest/gtest.h>

#include <cstddef>

#include "pixels/TurnedCopies.h"

namespace {

TTurnKey KeyAt(int angle) { return TTurnKey{0, 0, 100, 100, 50, 50, angle, 0, 0}; }

// A copy of about the given size in bytes (32-bit pixels, one row).
TTurnedCopy CopyOf(std::size_t bytes) {
  TTurnedCopy copy;
  copy.Width = static_cast<int>(bytes / 4);
  copy.Height = 1;
  copy.BytesPerPixel = 4;
  copy.Pixels.reset(new uint8_t[bytes]);
  copy.Spans.assign(1, {0, copy.Width});
  return copy;
}

// One draw as the rotated draw makes it: from its copy, or directly (making the copy when told).
// True when it was drawn from a copy.
bool Draw(TTurnedCopies& copies, const TTurnKey& key, std::size_t bytes) {
  if (copies.Find(key) != nullptr) return true;
  if (copies.ShouldCopy(key, bytes)) copies.Keep(key, CopyOf(bytes));
  return false;
}

TEST(TurnedCopies, ADrawIsNotedFirstAndCopiedTheSecondTime) {
  TTurnedCopies copies;
  EXPECT_FALSE(copies.ShouldCopy(KeyAt(3), 64));
  EXPECT_TRUE(copies.ShouldCopy(KeyAt(3), 64));
  // The note is used up by the copy made then.
  EXPECT_FALSE(copies.ShouldCopy(KeyAt(3), 64));

  // Every field of the key tells draws apart.
  TTurnKey key = KeyAt(7);
  EXPECT_FALSE(copies.ShouldCopy(key, 64));
  for (int field = 0; field < 9; ++field) {
    TTurnKey other = key;
    int* ints[] = {&other.AreaLeft, &other.AreaTop, &other.AreaWidth, &other.AreaHeight, &other.Width,
                   &other.Height, &other.Angle};
    if (field < 7)
      ++*ints[field];
    else
      ++(field == 7 ? other.CenterXBits : other.CenterYBits);
    EXPECT_FALSE(copies.ShouldCopy(other, 64)) << "field " << field;
  }
  EXPECT_TRUE(copies.ShouldCopy(key, 64));
}

TEST(TurnedCopies, SpritesHoldingTheirHeadingsAreDrawnFromCopiesFromTheirSecondFrameOn) {
  TTurnedCopies copies;
  // Five sprites drawn frame after frame: the first frame notes them, the second copies them.
  for (int frame = 0; frame < 4; ++frame)
    for (int angle = 0; angle < 5; ++angle)
      EXPECT_EQ(Draw(copies, KeyAt(angle * 10), 4096), frame >= 2) << "frame " << frame << ", sprite " << angle;
}

TEST(TurnedCopies, GoingRoundMoreHeadingsThanFitMakesNoCopiesThatArePushedOutUnused) {
  TTurnedCopies copies;
  const std::size_t copyBytes = TTurnedCopies::LargestCopy;
  const int fit = static_cast<int>(TTurnedCopies::Budget / TTurnedCopy::BytesFor(copyBytes / 4, 1, 4));
  // Round and round through every heading: the copies that fit are made once and then used on
  // every lap; the other headings are drawn directly, never copied.
  int made = 0, fromCopies = 0;
  for (int lap = 0; lap < 5; ++lap)
    for (int angle = 0; angle < 256; ++angle) {
      const std::size_t keptBefore = copies.BytesKept();
      fromCopies += Draw(copies, KeyAt(angle), copyBytes) ? 1 : 0;
      made += copies.BytesKept() > keptBefore ? 1 : 0;
    }
  EXPECT_EQ(made, fit);
  EXPECT_EQ(fromCopies, 3 * fit);
}

// Going round through more headings than are noted: each note is gone before its heading comes
// again, so nothing is copied at all.
TEST(TurnedCopies, NotesAreForgottenAfterEnoughOtherDraws) {
  TTurnedCopies copies;
  int copied = 0;
  for (int lap = 0; lap < 3; ++lap)
    for (int angle = 0; angle < int(TTurnedCopies::NotedDraws) + 1; ++angle)
      copied += copies.ShouldCopy(KeyAt(angle), 64) ? 1 : 0;
  EXPECT_EQ(copied, 0);
}

TEST(TurnedCopies, KeepsTheMostRecentlyUsedWithinTheBudget) {
  TTurnedCopies copies;
  const std::size_t copyBytes = TTurnedCopies::LargestCopy;
  const int fit = static_cast<int>(TTurnedCopies::Budget / TTurnedCopy::BytesFor(copyBytes / 4, 1, 4));
  ASSERT_GE(fit, 2);
  for (int angle = 0; angle < fit; ++angle) copies.Keep(KeyAt(angle), CopyOf(copyBytes));
  // Heading 0 is used again, so heading 1 is now the least recently used.
  ASSERT_NE(copies.Find(KeyAt(0)), nullptr);
  const TTurnedCopy& kept = copies.Keep(KeyAt(fit), CopyOf(copyBytes));
  EXPECT_EQ(kept.Width, static_cast<int>(copyBytes / 4));
  EXPECT_LE(copies.BytesKept(), TTurnedCopies::Budget);
  EXPECT_NE(copies.Find(KeyAt(0)), nullptr);
  EXPECT_EQ(copies.Find(KeyAt(1)), nullptr);
  EXPECT_NE(copies.Find(KeyAt(2)), nullptr);
  EXPECT_NE(copies.Find(KeyAt(fit)), nullptr);

  // Keeping a copy again replaces it; clearing drops everything, notes too.
  copies.Keep(KeyAt(0), CopyOf(64));
  EXPECT_EQ(copies.Find(KeyAt(0))->Width, 16);
  EXPECT_FALSE(copies.ShouldCopy(KeyAt(500), 64));
  copies.Clear();
  EXPECT_EQ(copies.BytesKept(), 0u);
  EXPECT_EQ(copies.Find(KeyAt(2)), nullptr);
  EXPECT_FALSE(copies.ShouldCopy(KeyAt(500), 64));
}

}  // namespace
