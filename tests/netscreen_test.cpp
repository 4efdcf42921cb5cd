// The network screen: its keys and rows against a stand-in network play, the join field's
// addresses, and the screen over the real game (pausing, keys kept from the game, the name kept).
#include <gtest/gtest.h>

#include <sstream>

#include "Fixture.h"
#include "SurfaceProbe.h"
#include "netscreen/JoinAddress.h"
#include "netscreen/NetScreen.h"
#include "programs/Script.h"
#include "replay/Recorder.h"
#include "replay/Screenshots.h"

namespace {

// Records what the screen asks for; reports what a test sets.
struct TFakePlay : TNetActions {
  // Tests change this between key presses to play the network's part; Status() hands back its
  // current value, so the next rows the screen builds already show the change.
  TNetStatus Shown;
  // One line for each request, in the order they came, so that a single comparison checks what was
  // asked, how often and in what order.
  std::vector<std::string> Asked;
  std::string Pasted;
  bool Searched = false;
  TNetStatus Status() const override { return Shown; }
  std::string Join(const std::string& host, uint16_t port, const std::optional<std::string>& code) override {
    Asked.push_back("join " + host + ":" + std::to_string(port) + (code ? "/" + *code : ""));
    return "Joining";
  }
  // Hosting is switched on here so that the screen, asking Status() again, treats the next Return
  // on the same entry as a request to stop.
  std::string Host() override {
    Asked.push_back("host");
    Shown.Hosting = true;
    return {};
  }
  // emplace_back returns the string it has just added, so the recorded request is also the answer
  // the screen gets.
  std::string StopHosting() override { return Asked.emplace_back("stop"); }
  std::string Leave() override { return Asked.emplace_back("leave"); }
  std::string Rename(const std::string& name) override { return Asked.emplace_back("rename " + name); }
  void Searching(bool on) override { Searched = on; }
  std::string Clipboard() override { return Pasted; }
};

// Gives "" when no row is chosen, so a test that loses the choice fails on the comparison with the
// text it expected.
std::string Chosen(const TNetScreen& screen) {
  for (const TOverRow& row : screen.Rows())
    if (row.Look == TOverRow::Chosen) return row.Text;
  return "";
}

struct ScreenTest : ::testing::Test {
  // Declared before Screen and so destroyed after it: Screen holds a plain pointer to it.
  TFakePlay Play;
  TNetScreen Screen;
  void SetUp() override {
    Screen.Actions = &Play;
    Play.Shown.Name = "Ann";
    Screen.Open();
  }
  void Keys(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys) Screen.Key(key, 0);
  }
};

// The choice goes round in both directions over four entries: join, host, name, in a game. From
// the last one, three Downs pass join and host and stop at the name.
TEST_F(ScreenTest, OpensAtJoinAndUpAndDownChooseAmongTheEntries) {
  EXPECT_EQ(Chosen(Screen), "Join a game");
  Keys({vk::Up});
  EXPECT_EQ(Chosen(Screen), "In a network game") << "Up from the top wraps";
  Keys({vk::Down, vk::Down, vk::Down});
  EXPECT_EQ(Chosen(Screen), "Your name: Ann");
  // The name field opens holding the current name: two Backs turn "Ann" into "A", and the text
  // typed next, less its \x01, makes "Aton".
  Keys({vk::Return, vk::Back, vk::Back});
  Screen.Text("to\x01n");
  Keys({vk::Return});
  EXPECT_EQ(Play.Asked, std::vector<std::string>{"rename Aton"}) << "control characters are not typed";
  EXPECT_EQ(Screen.View(), TNetScreen::Entries);
  for (uint16_t closing : {vk::Escape, vk::F11}) {
    Screen.Open();
    // Moves the choice off Join before closing; otherwise the check after reopening would pass
    // even if the old choice were kept.
    Keys({vk::Down, vk::Return});
    EXPECT_TRUE(Screen.Key(closing, 0));
    EXPECT_FALSE(Screen.IsOpen());
    Screen.Open();
    EXPECT_EQ(Chosen(Screen), "Join a game") << "it opens at Join again";
  }
}

TEST_F(ScreenTest, TheJoinFieldJoinsWhatIsTypedOrPastedAndTheListWhatIsChosen) {
  Keys({vk::Return});
  EXPECT_TRUE(Play.Searched) << "the join view searches";
  // Typed text is added to the end of the field, so an address that arrives in two pieces is
  // joined as one.
  Screen.Text("10.0.0.");
  Screen.Text("7:7300/k7f3qxa");
  Keys({vk::Return});
  // The paste takes one line without the blanks around it: the empty first line is skipped and
  // "more" is left out.
  Play.Pasted = "\n  vantor --join 192.168.1.20:7217\nmore\n";
  // The field keeps its text after Return. It holds 21 characters here, so the last nine Backs
  // also check that deleting from an empty field does nothing.
  for (int i = 0; i < 30; ++i) Keys({vk::Back});
  EXPECT_EQ(Screen.Field(), "");
  Screen.Key('V', ssCtrl);
  EXPECT_EQ(Screen.Field(), "vantor --join 192.168.1.20:7217");
  Keys({vk::Return});
  // Shift+Insert pastes as Ctrl+V does, behind the address still in the field. The doubled text is
  // refused in the notice, and no join is asked for: Asked below has no entry for it.
  Screen.Key(vk::Insert, ssShift);
  Keys({vk::Return});
  EXPECT_EQ(Screen.Notice, "Not an address: vantor --join 192.168.1.20:7217vantor --join 192.168.1.20:7217");
  // Each entry gives name, address, port, whether the game is full, and the join code. Bob's code
  // is empty, so his game is joined without one.
  Play.Shown.Found = {{"Ann's game", "192.168.1.20", 7217, false, "K7F3QXA"}, {"Bob", "192.168.1.30", 7217, true, ""}};
  Keys({vk::Down, vk::Down});
  EXPECT_EQ(Chosen(Screen), "Bob's game, 192.168.1.30:7217, full");
  Screen.Text("typed nowhere");
  // A game found meanwhile sorts before the choice, which stays on Bob.
  Play.Shown.Found.insert(Play.Shown.Found.begin() + 1, {"Ann's other game", "192.168.1.40", 7217, false, ""});
  Keys({vk::Return, vk::Up, vk::Up, vk::Return, vk::Up});
  EXPECT_EQ(Chosen(Screen), "Address: vantor --join 192.168.1.20:7217vantor --join 192.168.1.20:7217_");
  EXPECT_EQ(Play.Asked, (std::vector<std::string>{"join 10.0.0.7:7300/k7f3qxa", "join 192.168.1.20:7217",
                                                  "join 192.168.1.30:7217", "join 192.168.1.20:7217/K7F3QXA"}))
      << "a game found carries its code";
  Keys({vk::Up});
  EXPECT_EQ(Screen.View(), TNetScreen::Entries);
  EXPECT_FALSE(Play.Searched) << "the search stops with the join view";
}

TEST_F(ScreenTest, HostingShowsWhatTheOtherPlayerNeedsAndStops) {
  Keys({vk::Down, vk::Return});
  Play.Shown.HostLines = {"Players on this network join with: vantor --join 192.168.1.20:7217", "Address copied"};
  Play.Shown.Port = 7217;
  EXPECT_EQ(Screen.Rows().size(), 6u);
  EXPECT_EQ(Screen.Rows()[4].Text, "Waiting for a player");
  // No key is pressed between the two looks at row 4: the rows are built from the status at the
  // time of the call.
  Play.Shown.InGame = true;
  Play.Shown.OtherPlayer = "Bob";
  Play.Shown.RoundTripMs = 12;
  EXPECT_EQ(Screen.Rows()[4].Text, "Bob joined");
  Keys({vk::Return, vk::Down, vk::Down, vk::Return});
  EXPECT_EQ(Screen.Rows()[2].Text, "Round trip: 12 ms");
  Keys({vk::Return});
  EXPECT_EQ(Play.Asked, (std::vector<std::string>{"host", "stop", "leave"}));
}

TEST(NetScreen, WithoutNetworkPlayItSaysSoAndOnlyCloses) {
  // Actions is left unset, which is how the screen knows that there is no network play.
  TNetScreen screen;
  screen.Open();
  ASSERT_EQ(screen.Rows().size(), 2u);
  EXPECT_EQ(screen.Rows()[1].Text, "Network games need the desktop game");
  EXPECT_FALSE(screen.Key(vk::Return, 0));
  EXPECT_TRUE(screen.Key(vk::Escape, 0));
}

TEST(JoinAddress, HostsPortsAndPastedLines) {
  const struct {
    const char* Text;
    const char* Host;  // none: refused with this notice
    uint16_t Port;
    const char* Refusal;
  } cases[] = {
      {"192.168.1.20", "192.168.1.20", 7217, ""},
      {"ann-pc.local:7300", "ann-pc.local", 7300, ""},
      {"  vantor --join 10.0.0.2:9000 ", "10.0.0.2", 9000, ""},
      {"vantor --join 203.0.113.7:7217/K7F3QXA", "203.0.113.7", 7217, ""},
      {"10.0.0.2/", nullptr, 0, "Not an address: 10.0.0.2/"},
      {"", nullptr, 0, "Type the host's address first"},
      {"10.0.0.2:0", nullptr, 0, "Not an address: 10.0.0.2:0"},
      {"10.0.0.2:http", nullptr, 0, "Not an address: 10.0.0.2:http"},
      {":7217", nullptr, 0, "Not an address: :7217"},
      {"ann pc", nullptr, 0, "Not an address: ann pc"},
      {"vantor --host 7217", nullptr, 0, "Not an address: vantor --host 7217"},
      {"a/b:7217", nullptr, 0, "Not an address: a/b:7217"},
  };
  for (const auto& c : cases) {
    // A case with a host must parse, with port 7217 where the text names none; one without must
    // throw std::invalid_argument carrying exactly the notice in the table.
    if (c.Host) {
      const TJoinAddress address = ParseJoinAddress(c.Text);
      EXPECT_EQ(address.Host, c.Host) << c.Text;
      EXPECT_EQ(address.Port, c.Port) << c.Text;
      // A code is expected just where an accepted text has a slash.
      EXPECT_EQ(address.Code.has_value(), std::string(c.Text).find('/') != std::string::npos) << c.Text;
    } else {
      try {
        ParseJoinAddress(c.Text);
        // Reached only when the call above did not throw, so a bad address that is accepted fails
        // the test.
        ADD_FAILURE() << c.Text;
      } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), c.Refusal);
      }
    }
  }
  EXPECT_EQ(PastedText(std::string(300, 'a')).size(), MaxFieldBytes);
}

std::string RunScriptText(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  EXPECT_EQ(RunScript(in, out, err), 0) << err.str();
  return out.str();
}

TEST(NetScreenInGame, PausesLikeTheConsoleAndKeepsItsKeysFromTheGame) {
  TempGameFolder folder;
  folder.WriteDefaults();
  // A round is playing; the screen opens over it, its keys and typing (into the name field: the
  // join view would search the network) do nothing to the game, and the round goes on where it
  // was once it closes.
  const std::string out = RunScriptText(
      "frames 2\nkeydown Return\nframes 1\nkeyup Return\nframes 5\nkeydown Left\nkey F11\nframes 10\nprint DXTimer.Enabled GameFrame\n"
      "key Up\nkey Up\nkey Return\ntype abc\nkey Insert\nkey Escape\nkeyup Left\n"
      "print DXTimer.Enabled ScreenState code.Visible code.Text\nframes 1\nprint GameFrame\n");
  // Six frames from the press of Return bring GameFrame to 5. The ten frames under the open screen
  // add nothing, and the one after it closes gives 6. The empty, hidden `code` shows that neither
  // Insert nor "abc" got through.
  EXPECT_EQ(out, "DXTimer.Enabled=0\nGameFrame=5\nDXTimer.Enabled=1\nScreenState=0\ncode.Visible=0\ncode.Text=\n"
                 "GameFrame=6\n");
}

TEST(NetScreenInGame, TheNameIsKeptInTheOptionsFileBesideTheOtherOwnersLines) {
  TempGameFolder folder;
  folder.WriteDefaults();
  folder.Write("options.txt", "sound off\nname Ann\nvolume 40\n");
  // The second blank after "type" belongs to the text, so " the Second" is added to "Ann".
  RunScriptText("key F11\nkey Down\nkey Down\nkey Return\ntype  the Second\nkey Return\n");
  // The name's line moves to the end while the other lines keep their order, and the whole file is
  // written with CRLF line ends.
  EXPECT_EQ(folder.Read("options.txt"), "sound off\r\nvolume 40\r\nname Ann the Second\r\n");
  // A second run, which can know the name only from the file; Return twice opens the field and
  // accepts it unchanged.
  EXPECT_NE(RunScriptText("key F11\nkey Down\nkey Down\nkey Return\nkey Return\nprint Net.Notice\n")
                .find("Your name is Ann the Second"),
            std::string::npos);
}

// Yellow text (the title's, the chosen row's) on the panel's dark green.
bool YellowOnPanel(const TPixel& p) { return p.G >= p.R && p.R > p.B; }

// The real game with the screen over it, driving a stand-in network play.
struct ScreenOverGame : GameFixture {
  THeadless& Running = Start();
  // With this in place of real network play, opening the join view only sets Searched and sends
  // nothing.
  TFakePlay Play;
  TNetScreen Screen;
  // Members are initialised before this body runs, so Running has already started the game and
  // Form() can be used.
  ScreenOverGame() {
    Screen.Actions = &Play;
    Form().NetworkScreen = &Screen;
  }
};

TEST(NetScreenInGame, RowsTooLongForThePanelGoOnBelowInsteadOfRunningOffIt) {
  ScreenOverGame fixture;
  THeadless& game = fixture.Running;
  TNetScreen& screen = fixture.Screen;
  // The panel spans x 40 to 600; the strip right of it must stay as the menu drew it.
  const TRect strip{600, 40, 640, 400};
  // Copies the strip as R, G, B bytes, row by row: 40 by 360 pixels, 43,200 bytes.
  const auto stripPixels = [&] {
    std::vector<uint8_t> pixels;
    for (int y = strip.Top; y < strip.Bottom; ++y)
      for (int x = strip.Left; x < strip.Right; ++x) {
        TPixel p{};
        fixture.Form().DXDraw->Surface()->GetPixelRGB(x, y, p.R, p.G, p.B);
        pixels.insert(pixels.end(), {p.R, p.G, p.B});
      }
    return pixels;
  };
  const std::vector<uint8_t> before = stripPixels();
  game.Key(vk::F11);
  game.Key(vk::Return);
  game.Type(std::string(150, 'W'));  // a field of one word, three panels wide
  screen.Tell("The host at 192.168.100.200:7217 refused: Version mismatch: the host plays version 4, the guest version 5");
  game.Key(vk::Down);  // redraws
  EXPECT_TRUE(stripPixels() == before) << "text ran off the panel";
  // Yellow text on the panel: the field's row goes on for two more lines, and the notice (light
  // blue) comes under it and the list.
  const auto blueOnPanel = [](const TPixel& p) { return p.B > p.G && p.G > p.R; };
  EXPECT_TRUE(AnyPixel(fixture.Form(), YellowOnPanel, {40, 115, 600, 130}));
  const TRect notice = MatchingBounds(fixture.Form(), blueOnPanel, {40, 150, 600, 400});
  EXPECT_GE(notice.Bottom - notice.Top, 30) << "the notice takes two lines";
}

TEST(NetScreenInGame, AGameChosenFarDownALongListIsBroughtIntoThePanel) {
  ScreenOverGame fixture;
  for (int game = 0; game < 40; ++game)
    fixture.Play.Shown.Found.push_back({"Player " + std::to_string(game), "10.0.0." + std::to_string(game), 7217, false, ""});
  for (uint16_t key : {vk::F11, vk::Return}) fixture.Running.Key(key);
  // The first Down leaves the address field for Player 0, so forty of them end on Player 39, the
  // last in the list.
  for (int down = 0; down < 40; ++down) fixture.Running.Key(vk::Down);
  ASSERT_EQ(Chosen(fixture.Screen), "Player 39's game, 10.0.0.39:7217");
  // The chosen row's yellow, in the panel's lower half (the title's is at its top).
  EXPECT_TRUE(AnyPixel(fixture.Form(), YellowOnPanel, {40, 220, 600, 400}));
}

TEST(NetScreenInGame, ARecordedRoundLeavesTheScreensKeysOut) {
  ScreenOverGame fixture;
  THeadless& game = fixture.Running;
  const TFakePlay& play = fixture.Play;
  std::string path;
  {
    // The recorder lives only in this block, and its path is copied out at the end; the file is
    // read once the recorder is gone.
    TScreenshots screenshots(fixture.Form(), game.Input);
    TRecorder recorder(fixture.Form(), game.Input, game.Clock, screenshots, {game.Pads, game.Sound, game.Pilots});
    game.KeyDown(vk::Return);
    game.Frames(1);
    game.KeyUp(vk::Return);
    game.Frames(5);
    for (uint16_t key : {vk::F11, vk::Return}) game.Key(key);
    game.Type("10.0.0.2");
    game.Key(vk::Return);
    game.Key(vk::Escape);
    game.Frames(5);
    // With the screen closed, keys belong to the game again: this press must be recorded, and the
    // Escape after it ends the round instead of closing the screen.
    game.Key('A');
    game.Key(vk::Escape);
    path = recorder.Path;
  }
  // Shows that the screen did receive the keys that the replay must lack.
  EXPECT_EQ(play.Asked, std::vector<std::string>{"join 10.0.0.2:7217"});
  EXPECT_EQ(fixture.Form().ScreenState, ssMainMenu);
  std::ifstream file(path);
  std::string events;
  // Only key, typing and frame lines are kept, so any press or text that leaked from the screen
  // would show up in the comparison.
  for (std::string line; std::getline(file, line);)
    if (line.rfind("key", 0) == 0 || line.rfind("type", 0) == 0 || line.rfind("frames", 0) == 0) events += line + "\n";
  // The key that closed the screen is let go after it closed: its release does nothing.
  EXPECT_EQ(events, "keyup Return\nframes 5\nkeyup Escape\nframes 5\nkeydown A\nkeyup A\nkeydown Escape\n");
}

}  // namespace
