// The tuning console: filling the three lines, the commands, their confirmations and their failures.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "SurfaceProbe.h"
#include "sprites/Mies.h"

namespace {

namespace fs = std::filesystem;

// A started game with the console opened and focused.
struct ConsoleFixture : GameFixture {
  // Insert opens the console and Tab moves the focus into its box. Both must come after Start, and
  // a test that types straight away relies on that focus.
  ConsoleFixture() {
    Start();
    Game->Key(vk::Insert);
    Game->Key(vk::Tab);
  }
  // Types each line and enters it.
  void Enter(std::initializer_list<const char*> lines) {
    // One string is one press of Return. An empty string types nothing and presses Return alone,
    // which is how the tests send the Enter that applies a finished command.
    for (const char* line : lines) {
      Game->Type(line);
      Game->Key(vk::Return);
    }
  }
  bool Open() { return Form().code->Visible(); }
};

// The first three Enters only fill the subject, the property and the value; the fourth carries the
// command out. So MaxFps must still be 60 once "30" has been entered.
TEST(Console, MaxFpsInAnyCaseOnTheFourthEnter) {
  ConsoleFixture console;
  TGameForm& form = console.Form();
  ASSERT_TRUE(form.code->Focused());
  console.Enter({"Game Logic", "MAX FPS", "30"});
  EXPECT_EQ(form.ConsoleSubject, "Game Logic");
  EXPECT_EQ(form.ConsoleValue, "30");
  EXPECT_EQ(form.MaxFps, 60);
  EXPECT_TRUE(console.Open());
  console.Enter({""});
  EXPECT_EQ(form.MaxFps, 30);
  // The interval is whole milliseconds: 1000 / 30 is 33.3, cut to 33.
  EXPECT_EQ(form.DXTimer->Interval, 33u);
  EXPECT_EQ(form.MessageText[0], "Max FPS set to: 30");
  EXPECT_EQ(form.MessageLife[0], 1000);
  EXPECT_FALSE(console.Open());
  EXPECT_TRUE(form.DXTimer->Enabled());
  // A command that succeeds clears its lines, so the next one starts again at the subject.
  EXPECT_EQ(form.ConsoleSubject, "");
  EXPECT_EQ(form.ConsoleValue, "");

  console.Game->Key(vk::F3);  // cap off: a new MaxFps waits for the next capped interval
  console.Game->Key(vk::Insert);
  console.Game->Key(vk::Tab);
  console.Enter({"game logic", "max fps", "25", ""});
  EXPECT_EQ(form.MaxFps, 25);
  // With the cap off the interval stays 0 instead of becoming 1000 / 25 = 40; only MaxFps itself
  // changes.
  EXPECT_EQ(form.DXTimer->Interval, 0u);
}

TEST(Console, EchoesTheLinesEnteredSoFar) {
  ConsoleFixture console;
  TGameForm& form = console.Form();
  console.Enter({"x wing", "brake"});
  // The lines stand 15 pixels apart, at y 10, 25 and 40. Two were entered, so the first two bands
  // hold yellow text and the third must hold none.
  EXPECT_TRUE(AnyPixel(form, Yellowish, {10, 10, 200, 24}));
  EXPECT_TRUE(AnyPixel(form, Yellowish, {10, 25, 200, 39}));
  EXPECT_FALSE(AnyPixel(form, Yellowish, {10, 40, 200, 54}));
}

TEST(Console, CommandsAndTheirConfirmations) {
  struct Case {
    const char* Subject;
    const char* Property;
    const char* Value;
    const char* Confirmation;  // "" when none is posted
    // Reads the setting back as int64_t, so that numbers and on/off flags fit one column; a flag
    // compares as 0 or 1.
    std::function<int64_t(const TGameForm&)> Field;
    int64_t Expected;
  };
  // Confirmations repeat the value as typed, not as converted: " 7" leaves two spaces after the
  // colon, and "0x10" is shown although 16 is stored. Numbers may carry a leading space, a sign,
  // or a hexadecimal prefix, either $ or 0x.
  const Case cases[] = {
      {"game logic", "ship size", "$3", "Shipsize set to: 3", [](auto& f) { return f.ShipSize; }, 3},
      {"x wing", "max speed", " 7", "X-wing Max speed:  7", [](auto& f) { return f.XWingParams.MaxSpeed; }, 7},
      {"X WING", "Accelerate", "+12", "X-wing Accelerate: +12", [](auto& f) { return f.XWingParams.Accelerate; }, 12},
      {"x wing", "brake", "-1", "X-wing Brake: -1", [](auto& f) { return f.XWingParams.Brake; }, -1},
      {"x wing", "turning", "16", "X-wing Turning: 16", [](auto& f) { return f.XWingParams.TurnStep; }, 16},
      {"x wing", "reload time", "0x10", "X-wing Reload time: 0x10", [](auto& f) { return f.XWingParams.ReloadTime; }, 16},
      {"asteroid", "max", "12", "", [](auto& f) { return f.AsteroidMax; }, 12},
      {"asteroid", "are", "1", "", [](auto& f) { return f.AsteroidsOn; }, 1},
      {"asteroid", "are", "true", "", [](auto& f) { return f.AsteroidsOn; }, 1},
      {"asteroid", "are", "0", "", [](auto& f) { return f.AsteroidsOn; }, 0},
      {"asteroid", "are", "FALSE", "", [](auto& f) { return f.AsteroidsOn; }, 0},
      {"asteroid", "bounce", " 2.5 ", "", [](auto& f) { return f.AsteroidBounce; }, 1},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh game, because the checks below count messages from zero and look in
    // slot 0; a confirmation left by an earlier case would upset both.
    ConsoleFixture console;
    TGameForm& form = console.Form();
    console.Enter({c.Subject, c.Property, c.Value, ""});
    EXPECT_TRUE(console.Game->Errors.empty()) << c.Subject << '/' << c.Property;
    EXPECT_EQ(c.Field(form), c.Expected) << c.Subject << '/' << c.Property << '/' << c.Value;
    // The first character decides: an empty confirmation starts with the terminating zero, so no
    // message is expected and slot 0 must still be empty.
    EXPECT_EQ(form.MessageCount, *c.Confirmation ? 1 : 0) << c.Property;
    EXPECT_EQ(form.MessageText[0], c.Confirmation) << c.Property;
    EXPECT_FALSE(console.Open()) << c.Property;
  }
}

// Load needs no value, so subject and property are enough and the third Enter applies it. The text
// in the box at that moment is not lost or taken as a value: it becomes the subject of the next
// command, even though the console has closed.
TEST(Console, LoadIsAppliedOnTheThirdEnter) {
  ConsoleFixture console;
  TGameForm& form = console.Form();
  console.Enter({"game logic", "load"});
  EXPECT_FALSE(form.ReloadShipParams);
  console.Enter({"next"});  // the applying Enter also starts the next command
  EXPECT_TRUE(form.ReloadShipParams);
  EXPECT_EQ(form.MessageCount, 0);
  EXPECT_FALSE(console.Open());
  EXPECT_EQ(form.ConsoleSubject, "next");
}

TEST(Console, EmptyValueLineDoesNotCount) {
  ConsoleFixture console;
  TGameForm& form = console.Form();
  // Save, unlike load, waits for a value line. Each empty Enter leaves ConsoleValue empty, so the
  // command stays pending however often Return is pressed.
  console.Enter({"game logic", "save", "", ""});
  EXPECT_TRUE(console.Open());
  EXPECT_EQ(form.ConsoleValue, "");
  // Changed behind the console's back so that the file shows the save really ran: ship size comes
  // first in it, then the frame cap of 60.
  form.ShipSize = 3;
  console.Game->Key(vk::Insert);  // applies, even with an empty box
  EXPECT_FALSE(console.Open());
  EXPECT_EQ(console.Folder.Read("gamelogic.txt"), "3\r\n60\r\n");
  EXPECT_TRUE(console.Game->Errors.empty());
}

TEST(Console, InsertTakesTheBoxAsTheValue) {
  ConsoleFixture console;
  TGameForm& form = console.Form();
  // Return empties the box after storing "9", so the Insert below replaces that 9 with an empty
  // string before it applies the command.
  console.Enter({"x wing", "max speed", "9"});
  console.Game->Key(vk::Insert);  // the box is empty now: the value becomes empty and fails
  EXPECT_EQ(console.Game->Errors, std::vector<std::string>{"'' is not a valid integer value."});
  EXPECT_EQ(form.XWingParams.MaxSpeed, 5);
  EXPECT_TRUE(console.Open());
  // A failed command keeps the console open and the game's timer stopped; only a command that goes
  // through starts it again.
  EXPECT_FALSE(form.DXTimer->Enabled());
  EXPECT_EQ(form.ConsoleSubject, "x wing");

  // Subject and property survived the failure, so a new value alone completes the command.
  console.Game->Type("11");
  console.Game->Key(vk::Insert);
  EXPECT_EQ(form.XWingParams.MaxSpeed, 11);
  EXPECT_EQ(form.code->Text, "11");  // Insert leaves the box as it is
  EXPECT_FALSE(console.Open());
}

TEST(Console, FailedConversionKeepsEverythingAsItWas) {
  ConsoleFixture console;
  TGameForm& form = console.Form();
  // The third Enter only stores "yes". It is converted on the next Enter, so the error appears
  // there and not here.
  console.Enter({"asteroid", "are", "yes"});
  console.Game->Type("typed");
  console.Game->Key(vk::Return);
  EXPECT_EQ(console.Game->Errors, std::vector<std::string>{"'yes' is not a valid boolean value."});
  EXPECT_EQ(form.ConsoleValue, "yes");
  // The conversion fails before the box is read or emptied, so text typed meanwhile is still
  // there.
  EXPECT_EQ(form.code->Text, "typed");
  EXPECT_FALSE(form.AsteroidsOn);
  EXPECT_TRUE(console.Open());
  // ConsoleValue is still "yes", so another Enter tries the same conversion and adds a second
  // error.
  console.Game->Key(vk::Return);  // the same error again
  EXPECT_EQ(console.Game->Errors.size(), 2u);
}

TEST(Console, DivisorsBelowOneAreRefused) {
  struct Case {
    const char* Subject;
    const char* Property;
    const char* Error;
  };
  const Case cases[] = {
      {"game logic", "max fps", "Max FPS must be at least 1."},
      {"game logic", "ship size", "Ship size must be at least 1."},
      {"x wing", "turning", "X-wing turning must be at least 1."},
  };
  for (const Case& c : cases) {
    ConsoleFixture console;
    TGameForm& form = console.Form();
    // Zero converts well as a number and is refused by the range check instead. The frame cap
    // shows why it matters: the timer interval is 1000 divided by it.
    console.Enter({c.Subject, c.Property, "0", ""});
    EXPECT_EQ(console.Game->Errors, std::vector<std::string>{c.Error});
    // All three settings are checked in every case, so a refusal may not disturb a neighbouring
    // setting either.
    EXPECT_EQ(form.MaxFps, 60);
    EXPECT_EQ(form.ShipSize, 2);
    EXPECT_EQ(form.XWingParams.TurnStep, 8);
    EXPECT_EQ(form.MessageCount, 0);
    EXPECT_TRUE(console.Open());
  }
}

TEST(Console, UnknownCommandClosesWithoutChange) {
  ConsoleFixture console;
  TGameForm& form = console.Form();
  // The hyphen makes the subject unknown: the console expects "x wing", though its confirmations
  // say "X-wing". An unknown command closes the console silently, while a bad value keeps it open
  // with an error.
  console.Enter({"x-wing", "max speed", "9", ""});
  EXPECT_FALSE(console.Open());
  EXPECT_EQ(form.XWingParams.MaxSpeed, 5);
  EXPECT_EQ(form.MessageCount, 0);
  EXPECT_TRUE(console.Game->Errors.empty());
}

TEST(Console, FailedSaveLeavesTheConsoleOpenAndFilesIntact) {
  ConsoleFixture console;
  TGameForm& form = console.Form();
  // A directory in the file's place makes the write fail. The file has to go first, since a
  // directory cannot be created over it.
  fs::remove(console.Folder.Path / "gamelogic.txt");
  fs::create_directory(console.Folder.Path / "gamelogic.txt");
  form.XWingParams.MaxSpeed = 42;
  console.Enter({"game logic", "save", "now", ""});
  ASSERT_EQ(console.Game->Errors.size(), 1u);
  EXPECT_TRUE(console.Open());
  EXPECT_EQ(form.ConsoleProperty, "save");
  // The 42 set above must not reach the disk: a save that fails on one file leaves the others with
  // their old contents, here a max speed of 5.
  EXPECT_EQ(console.Folder.Read("x_wing.txt"), "5\r\n10\r\n20\r\n8\r\n10\r\n10\r\n");
}

// Alt+Enter switches the display and is not also the box's Enter: no line is entered.
TEST(Console, AltEnterIntoTheFocusedBoxOnlySwitchesTheDisplay) {
  ConsoleFixture console;
  TGameForm& form = console.Form();
  console.Game->Type("x wing");
  console.Game->Key(vk::Return, ssAlt);
  EXPECT_EQ(console.Game->Print("DXDraw.FullScreen"), "1");
  EXPECT_EQ(form.ConsoleSubject, "");
  EXPECT_EQ(form.code->Text, "x wing");
  console.Game->Key(vk::Return);
  EXPECT_EQ(form.ConsoleSubject, "x wing") << "the plain Enter still enters it";
}

TEST(Console, ConfirmationAtTheMenuWaitsForARound) {
  ConsoleFixture console;
  TGameForm& form = console.Form();
  // 2 is already the ship size, so the message is posted even when the value does not change.
  console.Enter({"game logic", "ship size", "2", ""});
  console.Game->Frames(5);
  EXPECT_EQ(form.MessageCount, 1);
  // The clock stands still through five frames at the menu and moves to 1 with the first frame of
  // a round, so the message does not run out unseen.
  EXPECT_EQ(form.MessageClock, 0);
  form.StartGame();
  console.Game->Frames(1);
  EXPECT_EQ(form.MessageClock, 1);
}

TEST(Console, EveryEnterRunsTheDrawStepsOnceMore) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  form.StartGame();
  game.Frames(1);
  auto* ship = dynamic_cast<TMies*>(form.DXSpriteEngine->Engine.Children().front());
  ASSERT_NE(ship, nullptr);
  // A ship without hit points counts its DeathTimer down from 30 as it is drawn, which makes each
  // extra run of the draw steps visible.
  ship->HitPoints = 0;
  game.Key(vk::Insert);
  game.Key(vk::Tab);
  // The box is empty, so no command is entered; each Return still takes one off the timer: 29, 28,
  // 27.
  for (int enter = 1; enter <= 3; ++enter) {
    game.Key(vk::Return);
    EXPECT_EQ(ship->DeathTimer, 30 - enter);
  }
  EXPECT_EQ(form.GameFrame, 1);  // no frame ran meanwhile
}

}  // namespace
