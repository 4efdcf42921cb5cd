// The player's sound choice: F5 turns sound off and on, F6 and F7 step the volume, the choice is
// kept in "options.txt", and the keys change nothing else in the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Fixture.h"
#include "tuning/SettingsFile.h"

namespace {

using Lines = std::vector<std::string>;

// Moves the menu's selection once: the one event that sounds without a round.
Lines MenuMove(THeadless& game) {
  // The key is held across one frame and then released, so a later call is a fresh press. The
  // sounds are read last, and reading them also clears them, so the result holds only what started
  // since the previous read.
  game.KeyDown(vk::Down);
  game.Frames(1);
  game.KeyUp(vk::Down);
  return game.SoundLines();
}

// The file is compared byte for byte: each save writes both lines, the unchanged volume included,
// with CRLF endings. The newest message stands at index 0.
TEST(SoundOptions, F5TurnsSoundOffAndOnAndSavesTheChoice) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  game.Key(vk::F5);
  EXPECT_EQ(game.Print("MessageText[0]"), "Sound off");
  EXPECT_EQ(fixture.Folder.Read("options.txt"), "sound off\r\nvolume 100\r\n");
  EXPECT_EQ(MenuMove(game), Lines{});
  game.Key(vk::F5);
  EXPECT_EQ(game.Print("MessageText[0]"), "Sound on");
  EXPECT_EQ(fixture.Folder.Read("options.txt"), "sound on\r\nvolume 100\r\n");
  EXPECT_EQ(MenuMove(game), Lines{"SOUND menu-move 0"});
}

TEST(SoundOptions, F6AndF7StepTheVolumeByTenWithinZeroAndAHundred) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  // The volume starts at 100, so this step up is held at the limit but still posts its message.
  game.Key(vk::F7);
  EXPECT_EQ(game.Print("MessageText[0]"), "Volume 100%");
  game.Key(vk::F6);
  EXPECT_EQ(game.Print("MessageText[0]"), "Volume 90%");
  EXPECT_EQ(fixture.Folder.Read("options.txt"), "sound on\r\nvolume 90\r\n");
  // From 90, nine presses reach 0 and the tenth stays there. That tenth press posts a message too,
  // which is why the two newest both read 0%.
  for (int press = 0; press < 10; ++press) game.Key(vk::F6);
  EXPECT_EQ(game.Print("MessageText[0]"), "Volume 0%");
  EXPECT_EQ(game.Print("MessageText[1]"), "Volume 0%");
  EXPECT_EQ(MenuMove(game), Lines{}) << "nothing starts at no volume";
  game.Key(vk::F7);
  EXPECT_EQ(game.Print("MessageText[0]"), "Volume 10%");
  EXPECT_EQ(MenuMove(game), Lines{"SOUND menu-move 0"});
}

TEST(SoundOptions, TheChoiceIsReadAtStartUp) {
  // The second file has its lines in the other order and plain LF endings; both must load as sound
  // off at volume 40.
  const std::pair<const char*, const char*> files[] = {
      {"sound off\r\nvolume 40\r\n", "Sound on"}, {"volume 40\nsound off\n", "Sound on"}};
  for (const auto& [bytes, afterF5] : files) {
    GameFixture fixture;
    fixture.Folder.Write("options.txt", bytes);
    THeadless& game = fixture.Start();
    EXPECT_EQ(game.Print("MessageCount"), "0") << bytes;
    EXPECT_EQ(MenuMove(game), Lines{}) << bytes;
    game.Key(vk::F5);
    EXPECT_EQ(game.Print("MessageText[0]"), afterF5);
    // 40 - 10 = 30 shows that the stored volume was kept even though sound was off when it was
    // read.
    game.Key(vk::F6);
    EXPECT_EQ(game.Print("MessageText[0]"), "Volume 30%");
  }
}

TEST(SoundOptions, AnUnusableFileMeansSoundOnAtFullVolumeAndSaysSo) {
  // The explicit length of 10 keeps the bytes after the leading NUL, where a plain C string would
  // end at once. The last file begins with a valid line and is refused for its length alone, 311
  // bytes.
  const std::pair<std::string, const char*> files[] = {
      {"volume 150\r\n", "not readable"},
      {"sound maybe\r\n", "not readable"},
      {"volume 7x\r\n", "not readable"},
      {"volume -10\r\n", "not readable"},
      {"colour depth 16\r\n", "not readable"},
      {std::string("\0\xff\x01garbage", 10), "not readable"},
      {"sound off\r\n" + std::string(300, ' '), "too long"},
  };
  for (const auto& [bytes, problem] : files) {
    GameFixture fixture;
    fixture.Folder.Write("options.txt", bytes);
    THeadless& game = fixture.Start();
    EXPECT_EQ(game.Print("MessageText[0]"), std::string("options.txt is ") + problem + "; sound on at full volume");
    EXPECT_EQ(MenuMove(game), Lines{"SOUND menu-move 0"});
    // The fallback volume is 100, so one step down gives 90, and saving it overwrites the unusable
    // file.
    game.Key(vk::F6);
    EXPECT_EQ(game.Print("MessageText[0]"), "Volume 90%");
    EXPECT_EQ(fixture.Folder.Read("options.txt"), "sound on\r\nvolume 90\r\n") << "replaced on the next choice";
  }
}

TEST(SoundOptions, AFileThatCannotBeReadOrWrittenIsReportedNotRaised) {
  GameFixture fixture;
  // A directory under the file's name makes both the read at start-up and the later save fail.
  std::filesystem::create_directory(fixture.Folder.Path / "options.txt");
  THeadless& game = fixture.Start();
  EXPECT_EQ(game.Print("MessageText[0]"), "options.txt cannot be read; sound on at full volume");
  game.Key(vk::F5);
  // The save error is posted after the choice's own message, so it comes first here; the choice
  // still takes effect in the running game.
  EXPECT_EQ(game.Print("MessageText[0]"), "Cannot save options.txt");
  EXPECT_EQ(game.Print("MessageText[1]"), "Sound off");
  EXPECT_TRUE(game.Errors.empty());
  EXPECT_FALSE(std::filesystem::exists(fixture.Folder.Path / "options.txt.tmp"));
}

TEST(SoundOptions, NothingIsSavedWhileSettingsWritingIsOff) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  SetSettingsWriting(false);
  game.Key(vk::F5);
  game.Key(vk::F6);
  // The switch is set outside the fixture, so it is turned back on before the checks and later
  // tests can save again.
  SetSettingsWriting(true);
  EXPECT_EQ(game.Print("MessageText[0]"), "Volume 90%");
  EXPECT_FALSE(std::filesystem::exists(fixture.Folder.Path / "options.txt"));
}

// The same round with and without the keys: the sprites stand alike frame for frame, and only the
// keys' own lines join the log.
TEST(SoundOptions, TheKeysChangeNothingElse) {
  // Each call builds its own fixture, so both rounds start from the same state and differ only in
  // the sound keys.
  auto play = [](bool pressSoundKeys) {
    GameFixture fixture;
    THeadless& game = fixture.Start();
    game.KeyDown(vk::Return);
    game.Frames(1);
    game.KeyUp(vk::Return);
    std::vector<Lines> frames;
    game.KeyDown(vk::Up);
    game.KeyDown('Q');
    for (int frame = 0; frame < 40; ++frame) {
      // The keys are pressed before frames 5, 15, 25 and 35. F6 and F7 cancel out each time, while
      // F5 leaves sound off and on by turns.
      if (pressSoundKeys && frame % 10 == 5)
        for (uint16_t key : {vk::F5, vk::F6, vk::F7}) game.Key(key);
      game.Frames(1);
      frames.push_back(game.SpriteLines());
      // These values join the frame's sprite lines, so a key that disturbed the screen, timer or
      // display settings would fail the comparison at that frame.
      frames.back().push_back(game.Print("ScreenState") + game.Print("DXTimer.Interval") +
                              game.Print("DXTimer.Enabled") + game.Print("ShowStats") +
                              game.Print("FrameLimit") + game.Print("code.Visible"));
    }
    return std::make_pair(frames, std::stoi(game.Print("MessageCount")));
  };
  const auto [quiet, quietMessages] = play(false);
  const auto [pressed, pressedMessages] = play(true);
  EXPECT_EQ(quiet, pressed);
  // Four rounds of presses with three keys each give 12 extra messages.
  EXPECT_EQ(pressedMessages, quietMessages + 12);
}

}  // namespace
