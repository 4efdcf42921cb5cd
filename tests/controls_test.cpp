// Key bindings: "controls.txt" read, refused line by line and written back; rebound keys acting in
// the game through the script driver; the controls screen's keys.
#include <gtest/gtest.h>

#include <sstream>

#include "Fixture.h"
#include "controls/ControlsFile.h"
#include "programs/Script.h"

namespace {

// Positions in TBindings: player one's accelerate, brake, left, right and fire are 0 to 4, and
// player two's follow in the same order as 5 to 9.
constexpr std::size_t PlayerOneFire = 4, PlayerTwoFire = 9;

// Runs a script on the script driver in the current folder; its output.
std::string RunScriptText(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  // A failed script reports its error text here, but the output so far is still returned, so the
  // caller's comparison fails as well.
  EXPECT_EQ(RunScript(in, out, err), 0) << err.str();
  return out.str();
}

TEST(ControlsFile, GoodLinesBindAndTheRestKeepTheirDefaults) {
  const TControlsReading reading =
      ReadControlsLines({"player2.fire P numpad5", "", "PLAYER1.left ctrl", "player1.fire"});
  EXPECT_TRUE(reading.Complaints.empty());
  // Starts from the defaults and changes only what the lines name. Key and control names are read
  // in any case, an empty line is skipped without complaint, and unused key slots hold 0.
  TBindings expected = DefaultBindings;
  expected[PlayerTwoFire] = {'P', vk::Numpad0 + 5, 0};
  expected[2] = {vk::Control, 0, 0};
  // A control named without keys is left with none; it does not fall back to its default.
  expected[PlayerOneFire] = {};
  EXPECT_EQ(reading.Bindings, expected);
  // Writing and reading must be exact opposites, also for the control that has no keys.
  EXPECT_EQ(ReadControlsLines(ControlsLines(expected)).Bindings, expected) << "written lines read back";
}

TEST(ControlsFile, EachBadLineIsNamedAndItsControlKeepsItsDefault) {
  struct Case {
    const char* Line;
    const char* Why;
  };
  const Case cases[] = {
      {"player3.fire P", "no such control"},
      {"player2.fire Pee", "no such key"},
      {"player2.fire Escape", "a fixed key"},
      {"player2.fire F5", "a function key"},
      {"player2.fire X", "the menu's confirm"},
      {"player2.fire P O I U", "four keys"},
      {"player2.fire P P", "a key twice"},
      {"player2.fire N", "the line before gave N to player one's brake"},
  };
  for (const Case& c : cases) {
    const TControlsReading reading = ReadControlsLines({"player1.brake N", c.Line});
    ASSERT_EQ(reading.Complaints.size(), 1u) << c.Why;
    // Finding the text at position 0, searching from 0, means the complaint starts with it.
    EXPECT_EQ(reading.Complaints[0].rfind("controls.txt, line 2 ", 0), 0u) << reading.Complaints[0];
    EXPECT_EQ(reading.Bindings[PlayerTwoFire], DefaultBindings[PlayerTwoFire]) << c.Why;
    EXPECT_EQ(reading.Bindings[1], (TControlKeys{'N', 0, 0})) << "the good line stands: " << c.Why;
  }
  // A key a line gives away leaves its default control, and a control named twice keeps the first.
  const TControlsReading moved = ReadControlsLines({"player2.fire Space", "player2.fire O"});
  // Space is a default key of player one's fire, so a line may take it, leaving Z there. That
  // differs from the N case above, where an earlier line had already claimed the key. The second
  // player2.fire line is the one complaint.
  ASSERT_EQ(moved.Complaints.size(), 1u);
  EXPECT_EQ(moved.Bindings[PlayerTwoFire], (TControlKeys{vk::Space, 0, 0}));
  EXPECT_EQ(moved.Bindings[PlayerOneFire], (TControlKeys{'Z', 0, 0}));
}

TEST(ControlsFile, MissingMeansTheDefaultsAndGarbledLinesArePostedAtStart) {
  GameFixture fixture;
  fixture.Folder.Write("controls.txt", "player2.fire P\r\nnonsense\r\n");
  THeadless& game = fixture.Start();
  // One garbled line does not spoil the file: the good line before it still binds.
  EXPECT_EQ(fixture.Form().Bindings[PlayerTwoFire], (TControlKeys{'P', 0, 0}));
  EXPECT_EQ(game.Print("MessageText[0]"), "controls.txt, line 2 not understood: nonsense");
  EXPECT_EQ(fixture.Form().MessageCount, 1);

  GameFixture none;
  none.Start();
  EXPECT_EQ(none.Form().Bindings, DefaultBindings);
  EXPECT_EQ(none.Form().MessageCount, 0);
  EXPECT_FALSE(std::filesystem::exists(none.Folder.Path / "controls.txt")) << "nothing is written unasked";
}

TEST(Controls, ReboundKeysActThroughTheScriptDriverAndTheirOldKeysDoNot) {
  GameFixture fixture;
  // Must be written before the scripts run, since the game reads its bindings at start. This
  // fixture is never started; it supplies the folder, and the script driver plays the game.
  fixture.Folder.Write("controls.txt", "player1.accelerate I\nplayer1.brake K\nplayer2.fire P\n");
  // On the menu K and Up keep moving the selection: the menu's keys are fixed.
  const std::string menu = RunScriptText("frames 1\nkeydown K\nframes 1\nkeyup K\nframes 1\nprint MenuCursor\n");
  EXPECT_EQ(menu, "MenuCursor=3\n");
  const std::string out = RunScriptText(
      "keydown Return\nframes 1\nkeyup Return\nframes 2\nprint ScreenState\n"
      "keydown P\nprint P2Fire\nkeyup P\nkeydown Q\nprint P2Fire\nkeyup Q\n"
      "keydown I\nframes 1\nprint Input.States\nkeyup I\n"
      "keydown K\nframes 1\nprint Input.States\nkeyup K\n"
      "keydown Up\nframes 1\nprint Input.States\nkeyup Up\n");
  const std::string none(36, '0');
  // Input.States prints 36 digits, one a state, with up last and down just before it. The
  // comparison is exact, so each key must be released before the next is pressed, and the unbound
  // Up key must leave all 36 at 0.
  const std::string up = none.substr(0, 35) + "1", down = none.substr(0, 34) + "10";
  EXPECT_EQ(out, "ScreenState=0\nP2Fire=1\nP2Fire=0\nInput.States=" + up + "\nInput.States=" + down +
                     "\nInput.States=" + none + "\n");
}

TEST(Controls, TheScreenBindsRefusesClearsRestoresAndSavesOnClosing) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  TControlsScreen& screen = form.ControlsScreen;
  game.Key(vk::F10);
  ASSERT_TRUE(screen.Open);
  EXPECT_FALSE(form.DXTimer->Enabled()) << "the game pauses under the screen";
  // There are ten controls, so ten presses lead back to the first and the eleventh lands on index
  // 9.
  for (int i = 0; i < 11; ++i) game.Key(vk::Up);  // wraps round to the last control
  EXPECT_EQ(screen.Cursor, PlayerTwoFire);

  // Return makes the screen wait, and the next key is the answer. P is added in the second slot
  // beside the default Q instead of replacing it.
  game.Key(vk::Return);
  game.Key('P');
  EXPECT_EQ(form.Bindings[PlayerTwoFire], (TControlKeys{'Q', 'P', 0}));
  EXPECT_FALSE(form.P2Fire) << "keys bind while the screen is open, they do not play";
  const std::pair<uint16_t, const char*> refusals[] = {
      {'W', "W is taken by Player 2 accelerate"},
      {vk::F5, "That key is fixed and cannot be bound"},
      {vk::Escape, ""},
      {'P', "P is already a key of Player 2 fire"},
  };
  // Every answer, refused or not, ends the waiting, so Return is pressed again for each. Escape
  // while waiting only cancels: the notice is empty and the screen stays open.
  for (const auto& [key, notice] : refusals) {
    game.Key(vk::Return);
    game.Key(key);
    EXPECT_EQ(screen.Notice, notice);
    EXPECT_TRUE(screen.Open);
  }
  game.Key(vk::Return);
  game.Key('O');
  game.Key(vk::Return);
  game.Key('I');
  EXPECT_EQ(screen.Notice, "Player 2 fire has three keys: Delete clears them");

  // Down wraps as well, from index 9 to 0.
  game.Key(vk::Down);  // player one's accelerate
  game.Key(vk::Delete);
  EXPECT_EQ(form.Bindings[0], TControlKeys{});
  game.Key(vk::Return);
  game.Key('W');
  EXPECT_EQ(screen.Notice, "W is taken by Player 2 accelerate");
  // The refusal of W ended the waiting, so this Escape closes the screen, which saves the file and
  // starts the timer again. Player one's accelerate is saved as a name without keys, so it stays
  // cleared when read back.
  game.Key(vk::Escape);
  EXPECT_FALSE(screen.Open);
  EXPECT_TRUE(form.DXTimer->Enabled());
  EXPECT_EQ(fixture.Folder.Read("controls.txt"),
            "player1.accelerate\r\nplayer1.brake J Down Numpad2\r\nplayer1.left H Left Numpad4\r\n"
            "player1.right L Right Numpad6\r\nplayer1.fire Z Space\r\nplayer2.accelerate W\r\n"
            "player2.brake S\r\nplayer2.left A\r\nplayer2.right D\r\nplayer2.fire Q P O\r\n");

  game.Key(vk::F10);
  // Restores all ten controls at once, not just the one under the cursor.
  game.Key(vk::Back);
  EXPECT_EQ(form.Bindings, DefaultBindings);
  game.Key(vk::F10);
  EXPECT_FALSE(screen.Open);
  // The file held the changed keys from the first closing, so reading the defaults from it shows
  // that closing with F10 saved too.
  EXPECT_EQ(ReadControlsLines({}).Bindings, LoadControlsFile().Bindings) << "the defaults saved";
}

// The key that answers the waiting screen does nothing else: not the sound, the pilots, a
// screenshot, the display or the screen's own F10. Once answered, F5 is the sound's again.
TEST(Controls, WhileTheScreenWaitsForAKeyThatKeyIsTheAnswerAndNothingElse) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  game.Key(vk::F10);
  const std::pair<uint16_t, TShiftState> answers[] = {
      {vk::F5, 0}, {vk::F7, 0}, {vk::F8, 0}, {vk::F9, 0}, {vk::F12, 0}, {vk::F10, 0}, {vk::Return, ssAlt}, {vk::Tab, 0}};
  for (const auto& [key, shift] : answers) {
    // A refused key ends the waiting, so each answer needs its own Return; without it the second
    // key would act as usual, and F10 would close the screen.
    game.Key(vk::Return);
    game.Key(key, shift);
    EXPECT_EQ(form.ControlsScreen.Notice, "That key is fixed and cannot be bound") << KeyLabel(key);
    EXPECT_TRUE(form.ControlsScreen.Open) << KeyLabel(key);
  }
  // Each check stands for something one of the keys would otherwise have done: posted a message,
  // added a local line, switched the display, or written the options or a screenshot.
  EXPECT_EQ(form.MessageCount, 0) << "no choice was posted";
  EXPECT_EQ(form.LocalLines.Count(), 0);
  EXPECT_EQ(game.Print("DXDraw.FullScreen"), "0");
  EXPECT_FALSE(std::filesystem::exists(fixture.Folder.Path / "options.txt"));
  EXPECT_FALSE(std::filesystem::exists(fixture.Folder.Path / "screenshots"));
  game.Key(vk::F5);
  EXPECT_EQ(form.MessageText[0], "Sound off") << "not waiting, the screen leaves F5 to the sound";
}

}  // namespace
