// Gamepads through the script driver's virtual pads: the layout for both players, the dead zone,
// keys and pads held together, hot-plugging, the menu and end screens by pad, and replays.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "Fixture.h"
#include "programs/PadScript.h"
#include "programs/Script.h"

namespace {

// The Game member hides the base fixture's owning pointer of the same name. It is a plain
// reference to the running game, which starts while the fixture is being constructed.
struct PadFixture : GameFixture {
  THeadless& Game = Start();
  void Pad(const std::string& command) { RunPadCommand(Game, command); }
  // Player one's input states as the next frame samples them.
  bool State(TInputState state) {
    // Player one's states are sampled, so they must be updated before each look. Player two's
    // flags are changed by the events themselves and can be read straight from the form.
    Form().Input->UpdateStates();
    return Form().Input->InputStates.Contains(state);
  }
};

constexpr TInputState PlayerOneStates[] = {InputLeft, InputRight, InputUp, InputDown, InputButton1, InputButton2};
constexpr bool TGameForm::*PlayerTwoFlags[] = {&TGameForm::P2TurnLeft, &TGameForm::P2TurnRight,
                                               &TGameForm::P2Accelerate, &TGameForm::P2Brake, &TGameForm::P2Fire};

// One control of the pad with its effect for either player. Press and Release are script commands
// without the pad number, which the test puts in front.
struct LayoutRow {
  const char* Press;
  const char* Release;
  TInputState State;             // player one's
  bool TGameForm::*Flag;         // player two's, none for confirm
};
// Every row must undo its own press, because all rows run on the same two pads. Some sticks return
// to 100 or -10 instead of 0: inside the dead zone counts as released. Negative lefty is up.
const LayoutRow Layout[] = {
    {"button dpleft down", "button dpleft up", InputLeft, &TGameForm::P2TurnLeft},
    {"axis leftx -20000", "axis leftx 0", InputLeft, &TGameForm::P2TurnLeft},
    {"button dpright down", "button dpright up", InputRight, &TGameForm::P2TurnRight},
    {"axis leftx 32767", "axis leftx 100", InputRight, &TGameForm::P2TurnRight},
    {"button dpup down", "button dpup up", InputUp, &TGameForm::P2Accelerate},
    {"axis lefty -32768", "axis lefty 0", InputUp, &TGameForm::P2Accelerate},
    {"axis righttrigger 32767", "axis righttrigger 0", InputUp, &TGameForm::P2Accelerate},
    {"button dpdown down", "button dpdown up", InputDown, &TGameForm::P2Brake},
    {"axis lefty 20000", "axis lefty -10", InputDown, &TGameForm::P2Brake},
    {"axis lefttrigger 20000", "axis lefttrigger 0", InputDown, &TGameForm::P2Brake},
    {"button a down", "button a up", InputButton1, &TGameForm::P2Fire},
    {"button x down", "button x up", InputButton1, &TGameForm::P2Fire},
    {"button b down", "button b up", InputButton2, nullptr},
    {"button start down", "button start up", InputButton2, nullptr},
};

TEST(Gamepads, EachControlOfTheLayoutPressesItsPlayersControlAndNothingElse) {
  PadFixture game;
  game.Pad("1 connect");
  game.Pad("2 connect");
  for (const LayoutRow& row : Layout) {
    for (int player = 1; player <= 2; ++player) {
      SCOPED_TRACE(std::string(row.Press) + " on pad " + std::to_string(player));
      game.Pad(std::to_string(player) + " " + row.Press);
      // Every state and flag is compared, not just the expected one, so a control that also
      // triggers another or reaches the other player fails. For confirm the row's flag is null and
      // matches none, so player two's pad must change nothing.
      for (TInputState state : PlayerOneStates) EXPECT_EQ(game.State(state), player == 1 && state == row.State) << state;
      for (auto flag : PlayerTwoFlags) EXPECT_EQ(game.Form().*flag, player == 2 && flag == row.Flag);
      game.Pad(std::to_string(player) + " " + row.Release);
      for (TInputState state : PlayerOneStates) EXPECT_FALSE(game.State(state)) << state;
      for (auto flag : PlayerTwoFlags) EXPECT_FALSE(game.Form().*flag);
    }
  }
}

TEST(Gamepads, BackOfEitherPadShowsTheMenuLikeEscape) {
  PadFixture game;
  game.Pad("1 connect");
  game.Pad("2 connect");
  for (const char* pad : {"1", "2"}) {
    // The round is started again before each half. The press has to leave it, and the release that
    // follows must not, which would otherwise go unnoticed on the menu. The release also leaves
    // nothing held for the next pad.
    game.Form().StartGame();
    game.Pad(std::string(pad) + " button back down");
    EXPECT_EQ(game.Form().ScreenState, ssMainMenu) << pad;
    EXPECT_EQ(game.Form().DXTimer->Interval, 100u);
    game.Form().StartGame();
    game.Pad(std::string(pad) + " button back up");
    EXPECT_EQ(game.Form().ScreenState, ssPlaying) << "only pressing it acts";
  }
}

TEST(Gamepads, SticksAndTriggersActOnlyBeyondTheDeadZone) {
  struct Case {
    const char* Axis;
    TInputState State;
    bool Pressed;
  };
  // A stick acts strictly beyond 8192 in either direction, so 8192 is still at rest and 8193 is
  // not. For triggers the cases only place the limit between 7000 and 9500. A trigger at -32768 is
  // not pressed, and the right stick does nothing.
  const Case cases[] = {
      {"axis leftx -8192", InputLeft, false},   {"axis leftx -8193", InputLeft, true},
      {"axis leftx 8192", InputRight, false},   {"axis leftx 8193", InputRight, true},
      {"axis lefty -8192", InputUp, false},     {"axis lefty 8193", InputDown, true},
      {"axis righttrigger 7000", InputUp, false}, {"axis righttrigger 9500", InputUp, true},
      {"axis lefttrigger -32768", InputDown, false}, {"axis rightx 32767", InputRight, false},
      {"axis righty 32767", InputDown, false},
  };
  PadFixture game;
  game.Pad("1 connect");
  for (const Case& c : cases) {
    game.Pad(std::string("1 ") + c.Axis);
    EXPECT_EQ(game.State(c.State), c.Pressed) << c.Axis;
    // An axis keeps its last value until another event moves it, so every axis is centred before
    // the next case.
    for (const char* centre : {"1 axis leftx 0", "1 axis lefty 0", "1 axis rightx 0", "1 axis righty 0",
                               "1 axis lefttrigger 0", "1 axis righttrigger 0"})
      game.Pad(centre);
  }
}

// Key and pad have to be remembered separately for each control. With a single shared flag, the
// first of the two to be released would switch the control off while the other still holds it.
// Both players are checked because player one's states are sampled and player two's flags follow
// events.
TEST(Gamepads, AControlIsOnWhileItsKeyOrItsPadControlIs) {
  PadFixture game;
  TGameForm& form = game.Form();
  game.Pad("1 connect");
  game.Pad("2 connect");

  game.Game.KeyDown(vk::Left);
  game.Pad("1 button dpleft down");
  game.Pad("1 button dpleft up");
  EXPECT_TRUE(game.State(InputLeft)) << "the key still holds it";
  game.Pad("1 button dpleft down");
  game.Game.KeyUp(vk::Left);
  EXPECT_TRUE(game.State(InputLeft)) << "the pad still holds it";
  game.Pad("1 button dpleft up");
  EXPECT_FALSE(game.State(InputLeft));

  game.Game.KeyDown('W');
  game.Pad("2 button dpup down");
  game.Pad("2 button dpup up");
  EXPECT_TRUE(form.P2Accelerate) << "W still holds it";
  game.Pad("2 button dpup down");
  game.Game.KeyUp('W');
  EXPECT_TRUE(form.P2Accelerate) << "the pad still holds it";
  // A full tap of W, press and release, must not clear what the pad holds.
  game.Game.Key('W');
  EXPECT_TRUE(form.P2Accelerate);
  game.Pad("2 button dpup up");
  EXPECT_FALSE(form.P2Accelerate);
}

// Window focus matters to keys, not to pads. Player two's D is released for good, while the fire
// button on the pad stays on.
TEST(Gamepads, LosingTheFocusReleasesKeysButNotWhatAPadHolds) {
  PadFixture game;
  TGameForm& form = game.Form();
  game.Pad("1 connect");
  game.Pad("2 connect");
  game.Pad("1 button a down");
  game.Pad("2 button a down");
  game.Game.KeyDown('D');
  game.Game.Focus(false);
  EXPECT_TRUE(form.P2Fire);
  EXPECT_FALSE(form.P2TurnRight);
  // Player one's states follow the window's foreground, as the keys' do.
  EXPECT_FALSE(game.State(InputButton1));
  game.Game.Focus(true);
  // The button was held throughout, so it counts again as soon as the focus returns, without a new
  // press.
  EXPECT_TRUE(game.State(InputButton1));
}

// An unplugged pad sends no release events, so the disconnect itself must let go of buttons,
// sticks and triggers alike.
TEST(Gamepads, UnpluggingAPadReleasesEverythingItHeld) {
  PadFixture game;
  TGameForm& form = game.Form();
  game.Pad("1 connect");
  game.Pad("2 connect");
  for (const char* pad : {"1 ", "2 "})
    for (const char* hold : {"button dpleft down", "axis lefty -30000", "button a down", "button start down",
                             "axis lefttrigger 30000"})
      game.Pad(pad + std::string(hold));
  game.Pad("1 disconnect");
  game.Pad("2 disconnect");
  for (TInputState state : PlayerOneStates) EXPECT_FALSE(game.State(state)) << state;
  for (auto flag : PlayerTwoFlags) EXPECT_FALSE(form.*flag);
  EXPECT_EQ(game.Game.Print("Pad1.Connected"), "0");
  EXPECT_EQ(game.Game.Print("Pad2.Connected"), "0");
  // The newest message is at index 0, so pad 2, unplugged last, comes first.
  EXPECT_EQ(form.MessageText[0], "Gamepad 2 disconnected");
  EXPECT_EQ(form.MessageText[1], "Gamepad 1 disconnected");
}

TEST(Gamepads, SeatsPutBackActAsTheLiveOnesWithoutMessagesOrTheMenu) {
  // Declared outside the block because the seats are taken from one game and put back into another
  // after the first is gone.
  TGamepads::TSeatStates seats;
  {
    PadFixture live;
    live.Pad("1 connect");
    live.Pad("2 connect");
    live.Pad("1 button dpleft down");
    live.Pad("1 axis righttrigger 30000");
    live.Pad("2 button a down");
    live.Pad("2 button back down");
    seats = live.Game.Pads.SeatStates();
  }
  // Both seats must be filled before the lines below look inside them.
  ASSERT_TRUE(seats[0] && seats[1]);
  EXPECT_NE(seats[0]->Device, seats[1]->Device);

  PadFixture game;
  // The round must be running, or a menu wrongly opened by the held Back button would not show.
  game.Form().StartGame();
  const int messages = game.Form().MessageCount;
  game.Game.Pads.PutBack(seats);
  for (TInputState state : PlayerOneStates)
    EXPECT_EQ(game.State(state), state == InputLeft || state == InputUp) << state;
  for (auto flag : PlayerTwoFlags) EXPECT_EQ(game.Form().*flag, flag == &TGameForm::P2Fire);
  EXPECT_EQ(game.Form().ScreenState, ssPlaying) << "a Back held before opens no menu";
  EXPECT_EQ(game.Form().MessageCount, messages);
  // The Back button still counts as held in the restored seat, although it opened no menu.
  EXPECT_EQ(game.Game.Pads.SeatStates()[1]->Controls.Buttons, seats[1]->Controls.Buttons);

  // Empty seats work like a disconnect: both players lose their pads, and whatever was held is
  // released.
  game.Game.Pads.PutBack({});
  EXPECT_FALSE(game.Game.Pads.Connected(1) || game.Game.Pads.Connected(2));
  EXPECT_FALSE(game.State(InputLeft) || game.Form().P2Fire) << "emptied seats let go";
}

// Seats belong to players, not to pad numbers. Pad 3 gets player one's seat because only that one
// is free, and the message names the player, not the pad.
TEST(Gamepads, APadTakesTheFirstFreePlayerAndAThirdPlaysNobody) {
  PadFixture game;
  TGameForm& form = game.Form();
  game.Pad("1 connect");
  game.Pad("2 connect");
  game.Pad("1 disconnect");
  game.Pad("3 connect");
  EXPECT_EQ(form.MessageText[0], "Gamepad 1: Virtual pad connected");
  EXPECT_EQ(game.Game.Print("Pad1.Connected"), "1");
  game.Pad("3 button dpright down");
  EXPECT_TRUE(game.State(InputRight));
  game.Pad("3 button dpright up");

  // With both seats taken, pad 4 connects without a seat. It gives no message, its buttons reach
  // neither player, and pulling it out must not empty another pad's seat.
  game.Pad("4 connect");
  EXPECT_EQ(form.MessageText[0], "Gamepad 1: Virtual pad connected");
  game.Pad("4 button dpright down");
  game.Pad("4 button a down");
  EXPECT_FALSE(game.State(InputRight));
  EXPECT_FALSE(form.P2Fire);
  game.Pad("4 disconnect");
  EXPECT_EQ(form.MessageText[0], "Gamepad 1: Virtual pad connected") << "nobody's pad left";
  EXPECT_EQ(game.Game.Print("Pad2.Connected"), "1");
}

TEST(Gamepads, APadPluggedInMidRoundFlies) {
  PadFixture game;
  TGameForm& form = game.Form();
  // Return starts the round from the menu. The key is released and another frame run before the
  // pad is connected, so only the pad controls the ship afterwards.
  game.Game.KeyDown(vk::Return);
  game.Game.Frames(1);
  game.Game.KeyUp(vk::Return);
  game.Game.Frames(1);
  ASSERT_EQ(form.ScreenState, ssPlaying);
  // The sprite lines begin with player one's ship, followed by player two's. The saved text must
  // still match after the frames below.
  const std::string before = game.Game.SpriteLines()[1];
  game.Pad("1 connect");
  game.Pad("1 button dpright down");
  game.Pad("1 axis righttrigger 32767");
  game.Game.Frames(10);  // ten turn steps of 8
  // Ten steps of 8 from straight up make 80. The trailing space keeps a longer number from
  // matching.
  EXPECT_NE(game.Game.SpriteLines()[0].find("Heading=80 "), std::string::npos) << game.Game.SpriteLines()[0];
  EXPECT_EQ(game.Game.SpriteLines()[0].find("Speed=0 "), std::string::npos);
  EXPECT_EQ(game.Game.SpriteLines()[1], before) << "player two's ship is not player one's pad's";
}

TEST(Gamepads, TheEndScreensConfirmWithBOrStartOfPlayerOnesPad) {
  for (uint8_t screen : {ssWon, ssLost}) {
    for (const char* button : {"b", "start"}) {
      // Confirming leaves the end screen, so each screen and button needs a game of its own.
      PadFixture game;
      game.Pad("1 connect");
      game.Pad("2 connect");
      game.Form().ScreenState = screen;
      game.Pad(std::string("2 button ") + button + " down");
      // Player two's button stays down through two frames without effect, whereas player one's
      // needs just one.
      game.Game.Frames(2);
      EXPECT_EQ(game.Form().ScreenState, screen) << "player two confirms nothing";
      game.Pad(std::string("1 button ") + button + " down");
      game.Game.Frames(1);
      EXPECT_EQ(game.Form().ScreenState, ssMainMenu) << button;
    }
  }
}

TEST(Gamepads, AJournalWithPadsPlaysTheRoundAgain) {
  GameFixture fixture;
  std::vector<TInputEvent> journal;
  std::vector<std::vector<std::string>> live, again;
  // Stores the sprite lines at every frame event, plus the events themselves when a journal is
  // given. The tap keeps references to the game and the lists, so those must outlive its use; this
  // is why the lists are declared outside the block.
  auto watch = [](THeadless& game, std::vector<TInputEvent>* record, std::vector<std::vector<std::string>>& frames) {
    game.Input.Taps.push_back([&game, record, &frames](const TInputEvent& event) {
      if (record) record->push_back(event);
      if (event.Kind == TInputEvent::Frame) frames.push_back(game.SpriteLines());
    });
  };
  {
    THeadless& game = fixture.Start();
    watch(game, &journal, live);
    RunPadCommand(game, "1 connect");
    RunPadCommand(game, "2 connect");
    RunPadCommand(game, "1 button b down");
    game.Frames(1);
    RunPadCommand(game, "1 button b up");
    const char* commands[] = {"button dpleft", "button dpright", "button a", "axis leftx", "axis righttrigger"};
    // The fixed seed makes every run press the same controls, so a failure can be repeated.
    std::mt19937 random(11);
    for (int frame = 0; frame < 300; ++frame) {
      // Pad 2 is unplugged from frame 150 to 200, and a command to an unconnected pad is an error,
      // so all input goes to pad 1 meanwhile.
      const std::string pad = random() % 2 && game.VirtualPads.Connected(1) ? "2 " : "1 ";
      const std::string command = commands[random() % std::size(commands)];
      const bool on = random() % 2;
      if (command.rfind("button", 0) == 0) RunPadCommand(game, pad + command + (on ? " down" : " up"));
      else RunPadCommand(game, pad + command + (on ? " 30000" : " 0"));
      if (frame == 150) RunPadCommand(game, "2 disconnect");
      if (frame == 200) RunPadCommand(game, "2 connect");
      game.Frames(1);
    }
    ASSERT_EQ(fixture.Form().ScreenState, ssPlaying);
    // The recorded game must end before the second starts; the journal and the sprite lines
    // remain.
    fixture.Game.reset();
  }
  THeadless& game = fixture.Start();
  watch(game, nullptr, again);
  // Frames are events in the journal too, so delivering it also advances the game, and no call to
  // Frames is needed.
  for (const TInputEvent& event : journal) game.Input.Deliver(event);
  ASSERT_EQ(again.size(), live.size());
  // Stops at the first frame that differs, since everything after it would probably differ as
  // well.
  for (std::size_t frame = 0; frame < live.size(); ++frame) ASSERT_EQ(again[frame], live[frame]) << "frame " << frame;
}

TEST(Gamepads, EventsOfUnknownControlsOrDevicesChangeNothing) {
  PadFixture game;
  game.Pad("1 connect");
  TPadEvent strange;
  strange.Kind = TPadEvent::Button;
  // First a device that holds no seat, then device 0 with button and axis numbers outside the
  // layout. All of them must be ignored, neither pressing a control nor seating a pad.
  strange.Device = 12345;  // never connected
  strange.Value = 1;
  game.Game.Input.Pad(strange);
  strange.Device = 0;
  for (uint8_t control : {uint8_t{15}, uint8_t{200}, uint8_t{255}}) {
    strange.Control = control;
    game.Game.Input.Pad(strange);
  }
  strange.Kind = TPadEvent::Axis;
  strange.Control = 6;
  strange.Value = 32767;
  game.Game.Input.Pad(strange);
  for (TInputState state : PlayerOneStates) EXPECT_FALSE(game.State(state)) << state;
  EXPECT_EQ(game.Game.Print("Pad2.Connected"), "0");
}

TEST(Gamepads, NamesAreShownBoundedAndPrintable) {
  // The limit is 40 bytes, not characters, and the cut falls before a UTF-8 character that would
  // cross it: 38 + 2 and 37 + 3 bytes just fit, while 39 + 2 and 38 + 3 lose the whole character.
  // Control characters, 0x7f among them, become question marks, and an empty name gets a
  // placeholder.
  const std::pair<std::string, std::string> cases[] = {
      {"Xbox Wireless Controller", "Xbox Wireless Controller"},
      {"", "unnamed pad"},
      {"Bad\nName\x7f", "Bad?Name?"},
      {std::string(60, 'p'), std::string(40, 'p')},
      {std::string(39, 'p') + "\xC3\xA4" + "tail", std::string(39, 'p')},  // no half character
      {std::string(38, 'p') + "\xC3\xA4" + "tail", std::string(38, 'p') + "\xC3\xA4"},
      {std::string(37, 'p') + "\xE2\x82\xAC" + "tail", std::string(37, 'p') + "\xE2\x82\xAC"},
      {std::string(38, 'p') + "\xE2\x82\xAC" + "tail", std::string(38, 'p')},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(PadDisplayName(name), shown);
}

TEST(Gamepads, MalformedPadLinesStopTheScript) {
  // Pads are numbered 1 to 4. Where the fault lies in a later command, the script connects the pad
  // first, because using an unconnected pad is already an error. The value 32768 is one past the
  // largest axis position.
  const char* lines[] = {"pad", "pad 0 connect", "pad 5 connect", "pad x connect", "pad 1 wiggle",
                         "pad 1 connect now", "pad 1 button a down", "pad 1 disconnect",
                         "pad 1 connect\npad 1 connect", "pad 1 connect\npad 1 button z down",
                         "pad 1 connect\npad 1 button a sideways", "pad 1 connect\npad 1 axis leftx 32768",
                         "pad 1 connect\npad 1 axis leftx", "pad 1 connect\npad 1 axis rudder 0"};
  GameFixture fixture;
  for (const char* script : lines) {
    std::istringstream in(script);
    // Fresh streams for every script, so an earlier error text cannot satisfy the check.
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(in, out, err), 2) << script;
    EXPECT_FALSE(err.str().empty()) << script;
  }
}

}  // namespace
