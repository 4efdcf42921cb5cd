// The store of turned copies: a copy is made on a draw's second time, found again by everything
// it depends on, and the least recently used go first when a picture's copies outgrow the budget.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/TurnedCopies.h"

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

TEST(TurnedCopies, ADrawIsNotedFirstAndCopiedTheSecondTime) {
  TTurnedCopies copies;
  EXPECT_FALSE(copies.DrawnBefore(KeyAt(3)));
  EXPECT_TRUE(copies.DrawnBefore(KeyAt(3)));
  // The note is used up by the copy made then.
  EXPECT_FALSE(copies.DrawnBefore(KeyAt(3)));

  // Every field of the key tells draws apart.
  TTurnKey key = KeyAt(7);
  EXPECT_FALSE(copies.DrawnBefore(key));
  for (int field = 0; field < 9; ++field) {
    TTurnKey other = key;
    int* ints[] = {&other.AreaLeft, &other.AreaTop, &other.AreaWidth, &other.AreaHeight, &other.Width,
                   &other.Height, &other.Angle};
    if (field < 7)
      ++*ints[field];
    else
      ++(field == 7 ? other.CenterXBits : other.CenterYBits);
    EXPECT_FALSE(copies.DrawnBefore(other)) << "field " << field;
  }
  EXPECT_TRUE(copies.DrawnBefore(key));
}

TEST(TurnedCopies, ASpriteTurningEveryFrameIsNeverCopied) {
  TTurnedCopies copies;
  // Round and round through more headings than are noted: each note is gone before its heading
  // comes again.
  int copied = 0;
  for (int lap = 0; lap < 3; ++lap)
    for (int angle = 0; angle < int(TTurnedCopies::NotedDraws) + 1; ++angle)
      copied += copies.DrawnBefore(KeyAt(angle)) ? 1 : 0;
  EXPECT_EQ(copied, 0);
}

TEST(TurnedCopies, KeepsTheMostRecentlyUsedWithinTheBudget) {
  TTurnedCopies copies;
  const std::size_t copyBytes = TTurnedCopies::LargestCopy;
  const int fit = static_cast<int>(TTurnedCopies::Budget / (copyBytes + sizeof(TTurnedCopy::Spans[0])));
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
  EXPECT_FALSE(copies.DrawnBefore(KeyAt(500)));
  copies.Clear();
  EXPECT_EQ(copies.BytesKept(), 0u);
  EXPECT_EQ(copies.Find(KeyAt(2)), nullptr);
  EXPECT_FALSE(copies.DrawnBefore(KeyAt(500)));
}

}  // namespace
