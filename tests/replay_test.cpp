// Recorded rounds replay exactly, headless and through the window's player; replay files are
// checked; screenshots are named, written whole, and written again by a replay.
#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "Fixture.h"
#include "replay/Recorder.h"
#include "replay/ReplayLines.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayReader.h"
#include "replay/Screenshots.h"
#include "snapshot/GameState.h"
#include "platform/system/System.h"
#include "programs/Script.h"
#include "tuning/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

// ScreenState has to stay first: RunFrameByFrame takes the line "ScreenState=" as the end of the
// frames and the start of the final fields. GameFrame may follow it, because by then a
// "GameFrame=" line no longer opens a new frame.
const char* const FinalFields[] = {
    "ScreenState", "GameFrame", "ShipsAlive", "EnemiesAlive", "AsteroidCount", "MaxFps", "ShipSize",
    "XWingParams.MaxSpeed", "AsteroidMax", "ShowStats", "FrameLimit", "Display.BitCount", "DXTimer.Interval",
    "DXTimer.Enabled", "MessageCount", "MessageText[0]", "MessageText[1]", "MessageText[2]", "code.Text"};

// The sprites after every frame of the round, and how the round ended.
struct Played {
  // One entry for each frame, holding that frame's sprite lines. A test that sets no frame tap
  // leaves this empty or stores a single listing taken at the end.
  std::vector<std::vector<std::string>> Frames;
  // "name=value" strings in the order of FinalFields, so a live round and a script's output
  // compare as they stand.
  std::vector<std::string> Fields;
  std::string Picture;  // the back surface as a BMP file's bytes
};

// Binary mode keeps line ends and picture bytes as they are on disk. A file that cannot be opened
// reads as an empty string, so callers that need it to exist must check that themselves.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds the final fields and the picture to what the frame tap has collected. The picture is read
// into memory at once, since the scripts made by FrameByFrame write the same name. A failed ASSERT
// leaves only this helper: the caller goes on with an empty Picture.
void Finish(THeadless& game, Played& played) {
  for (const char* field : FinalFields) played.Fields.push_back(std::string(field) + "=" + game.Print(field));
  ASSERT_TRUE(game.Shot("final.bmp"));
  played.Picture = ReadFile("final.bmp");
}

// The window's screenshots and recorder on the headless game, tapped in the window's order.
struct Recording {
  // Everything here holds on to parts of the game, so a Recording has to end before the game does.
  // The tests put it in an inner block or a helper and reset the fixture's game afterwards.
  explicit Recording(THeadless& game)
      : Screenshots(*game.Form, game.Input), Recorder(*game.Form, game.Input, game.Clock, Screenshots, {game.Pads, game.Sound, game.Pilots}) {}
  // Declared before Recorder, whose constructor is handed this object; members are built in the
  // order they are declared.
  TScreenshots Screenshots;
  TRecorder Recorder;
};

// The menu's confirm, held for the frame that starts the round (and its recording).
void StartRound(THeadless& game) {
  // The release comes after the frame, so the round starts with Return still down. The screen
  // state is not checked here; a round that did not start shows in the caller's own checks.
  game.KeyDown(vk::Return);
  game.Frames(1);
  game.KeyUp(vk::Return);
}

// Console commands typed during a round: subject, property, value; Insert applies them.
const char* const ConsoleCommands[][3] = {
    {"asteroid", "max", "9"}, {"x wing", "max speed", "8"}, {"game logic", "max fps", "45"},
    {"game logic", "save", ""}, {"asteroid", "bounce", "true"}, {"x wing", "turning", "0"}};

// A round of random input for both players with asteroids, console commands, F2, F3, F4, F12
// and focus changes, recorded into "replays"; ends with Escape.
Played RecordRandomRound(GameFixture& fixture, unsigned seed) {
  Played live;
  THeadless& game = fixture.Start();
  // Made while the menu still shows, so that the recorder is listening when the round starts.
  Recording recording(game);
  fixture.Form().AsteroidsOn = true;
  fixture.Form().AsteroidMax = 5;
  // Gives the message log an entry from before the round, so the replay does not begin from an
  // empty log.
  fixture.Form().AddMessage("before the round", 500);
  // The standard fixes this generator's sequence, and the remainders below avoid the library's own
  // distributions, whose results may differ between platforms. One seed therefore asks for the
  // same presses everywhere.
  std::mt19937 random(seed);
  // Zero to four menu frames, so rounds with different seeds can start at different frames.
  game.Frames(random() % 5);
  game.KeyDown(vk::Return);
  while (fixture.Form().ScreenState != ssPlaying) game.Frames(1);
  game.KeyUp(vk::Return);
  // Set only once the round is playing, so menu frames are not listed. The tap refers to live and
  // stays with the game after this function returns, which is why each caller drops the game
  // before another frame runs.
  game.Input.Taps.push_back([&](const TInputEvent& event) {
    if (event.Kind == TInputEvent::Frame) live.Frames.push_back(game.SpriteLines());
  });
  const uint16_t keys[] = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Space, 'W', 'A', 'S', 'D', 'Q'};
  for (int step = 0; step < 300; ++step) {
    // Of the 300 steps about 60 in 100 move a key, 3 press a function key, 2 type a console
    // command and 1 loses the focus. Rolls from 66 to 99 send nothing and just let frames pass.
    const unsigned roll = random() % 100;
    if (roll < 60) {
      const uint16_t key = keys[random() % std::size(keys)];
      // Presses and releases are drawn without looking at what is down, so repeated presses and
      // releases of a key that is up occur too. One press in eight carries Shift.
      if (random() % 2) game.KeyDown(key, random() % 8 == 0 ? ssShift : 0);
      else game.KeyUp(key);
    } else if (roll < 63) {
      const uint16_t toggles[] = {vk::F2, vk::F3, vk::F4, vk::F12};
      game.Key(toggles[random() % std::size(toggles)]);
    } else if (roll < 65) {
      // Subject and property are each confirmed with Return, the value by the second Insert. The
      // "save" row has an empty value, so nothing is typed for it.
      const auto& command = ConsoleCommands[random() % std::size(ConsoleCommands)];
      game.Key(vk::Insert);
      game.Key(vk::Tab);
      game.Type(command[0]);
      game.Key(vk::Return);
      game.Type(command[1]);
      game.Key(vk::Return);
      game.Type(command[2]);
      game.Key(vk::Insert);
    } else if (roll < 66) {
      // Two frames pass without the focus, so the replay has to repeat what losing it does to a
      // running round, not just the event.
      game.Focus(false);
      game.Frames(2);
      game.Focus(true);
    }
    // Changed after the step's input and before its frames, so the next step's keys still read
    // this value. The replay needs clock lines in the right places to follow it.
    game.Clock.TimeOfDay = random();  // asteroids are seeded from it
    // One to three frames a step, so a round has between 300 and 900 frames, around 600 on
    // average.
    game.Frames(1 + random() % 3);
  }
  // Escape comes after the last frame, so the final fields and picture show the state it leaves,
  // and a replay has to deliver input that no frame follows.
  game.Key(vk::Escape);
  Finish(game, live);
  return live;
}

// A replay turned into a script that lists the sprites after every single frame.
std::string FrameByFrame(const std::string& replay) {
  // Each "frames 3" becomes three groups of "frames 1", "print GameFrame" and "sprites"; other
  // lines pass through unchanged. The printed GameFrame marks where a frame's sprites begin in the
  // output, which RunFrameByFrame relies on. The final fields and the shot follow at the end, as
  // Finish takes them for a live round.
  std::istringstream lines(replay);
  std::string script;
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 matches only at the start of the line, so this tests for
    // a prefix.
    if (line.rfind("frames ", 0) != 0) {
      script += line + "\n";
      continue;
    }
    // Skips the seven characters of "frames " and reads the count. A count of 0 adds nothing.
    for (int frame = std::stoi(line.substr(7)); frame > 0; --frame) script += "frames 1\nprint GameFrame\nsprites\n";
  }
  for (const char* field : FinalFields) script += std::string("print ") + field + "\n";
  return script + "shot final.bmp\n";
}

// Runs a script on the script driver; the sprites after each frame and the final state.
Played RunFrameByFrame(const std::string& script, std::string& errors) {
  std::istringstream in(script);
  std::ostringstream out, err;
  // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. After a
  // failed script the output so far is still read, and the caller's comparison fails as well.
  EXPECT_EQ(RunScript(in, out, err), 0) << err.str();
  errors = err.str();
  Played played;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    // Until "ScreenState=" is seen, each "GameFrame=" opens a frame and each line starting with T
    // belongs to the last one opened; from there on every line is a final field. "GameFrame=1",
    // two T lines, "GameFrame=2", "ScreenState=..." gives two frames, with two sprites and none,
    // and then the first field.
    if (line.rfind("GameFrame=", 0) == 0 && played.Fields.empty()) played.Frames.emplace_back();
    else if (line.rfind("T", 0) == 0 && !played.Frames.empty() && played.Fields.empty()) played.Frames.back().push_back(line);
    else if (line.find('=') != std::string::npos && line.rfind("ScreenState=", 0) == 0) played.Fields.push_back(line);
    else if (!played.Fields.empty()) played.Fields.push_back(line);
  }
  played.Picture = ReadFile("final.bmp");
  return played;
}

// Every recorded step of a replay, in order.
std::vector<TReplayStep> StepsOf(const TReplay& replay) {
  // Gathers steps that the reader otherwise hands out one at a time until it returns an empty
  // optional. Meant for short replays, since all of them are held in memory together.
  std::vector<TReplayStep> steps;
  TReplaySteps reading(replay);
  while (std::optional<TReplayStep> step = reading.Next()) steps.push_back(std::move(*step));
  return steps;
}

// The sizes are compared first because the loop indexes both lists. It stops at the first frame
// that differs, since later differences mostly follow from that one, and then leaves the fields
// and the picture unchecked.
void ExpectSameRound(const Played& replayed, const Played& live) {
  ASSERT_EQ(replayed.Frames.size(), live.Frames.size());
  for (std::size_t frame = 0; frame < live.Frames.size(); ++frame)
    ASSERT_EQ(replayed.Frames[frame], live.Frames[frame]) << "frame " << frame;
  EXPECT_EQ(replayed.Fields, live.Fields);
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not the bytes of
  // two bitmaps.
  EXPECT_TRUE(replayed.Picture == live.Picture) << "the final pictures differ";
}

// Shared by the tests that record and replay. The switch it restores is global to the program, so
// without TearDown, which runs after a failed test too, one test's replay would stop settings
// writes in the next.
class Replay : public ::testing::Test {
 protected:
  // A replay turns settings writes off for the rest of the program.
  void TearDown() override { SetSettingsWriting(true); }

  // Lists the folder and expects exactly one file. With none it returns an empty string, so the
  // caller goes on to fail in its own checks instead of indexing an empty list.
  std::string OnlyReplay(const GameFixture& fixture) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fixture.Folder.Path / "replays")) files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? "" : files[0].string();
  }
};

TEST_F(Replay, RandomRoundsReplayFrameForFrameOnTheScriptDriver) {
  // Each seed gets a fixture of its own, so OnlyReplay finds one file each time and no settings
  // carry over from the round before.
  for (unsigned seed : {1u, 2u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GameFixture fixture;
    const Played live = RecordRandomRound(fixture, seed);
    // The recording ended when RecordRandomRound returned; the live game goes too before the
    // script driver plays the round.
    fixture.Game.reset();
    const std::string replay = ReadFile(OnlyReplay(fixture));
    // A replay holds input and not sprites, so some hundreds of frames fit in a few kilobytes. A
    // recorder that wrote something for each frame would soon pass this bound.
    EXPECT_LT(replay.size(), 16000u);
    // Checks the round and not the replay: if other random choices left out the console, a
    // screenshot or a focus change, the comparison below would still pass but prove less.
    for (const char* line : {"\nclock ", "\nkeydown Insert\n", "\nkeydown F12\n", "\nkeydown F4\n", "\nfocus 0\n"})
      EXPECT_NE(replay.find(line), std::string::npos) << "the round has " << line;

    // The settings files change afterwards; the replay carries its own.
    fixture.Folder.Write("gamelogic.txt", "3\r\n25\r\n");
    fixture.Folder.Write("x_wing.txt", "9\r\n3\r\n3\r\n2\r\n50\r\n1\r\n");
    // Taken after the files were changed. The round may type the console's "save", which would
    // overwrite them if settings writes stayed on during the replay.
    const std::string settingsBefore = fixture.Folder.Read("gamelogic.txt") + fixture.Folder.Read("x_wing.txt");
    std::string errors;
    ExpectSameRound(RunFrameByFrame(FrameByFrame(replay), errors), live);
    EXPECT_EQ(fixture.Folder.Read("gamelogic.txt") + fixture.Folder.Read("x_wing.txt"), settingsBefore)
        << "a replay saves no settings";
  }
}

// The players swap keys for the round; the replay carries the swap and plays the same on a game
// without "controls.txt", and the player's own file is left alone.
TEST_F(Replay, ARoundPlayedWithOtherBindingsReplaysOnTheDefaults) {
  GameFixture fixture;
  // Four controls only. The brake keeps its default, which the check for an unwritten
  // "player1.brake" needs.
  const std::string swapped =
      "player1.accelerate W\nplayer1.fire Q\nplayer2.accelerate Up\nplayer2.fire Space\n";
  // In place before RecordRandomRound starts the game.
  fixture.Folder.Write("controls.txt", swapped);
  const Played live = RecordRandomRound(fixture, 3);
  fixture.Game.reset();
  const std::string replay = ReadFile(OnlyReplay(fixture));
  for (const char* line : {"\ncontrols player1.accelerate W\n", "\ncontrols player2.fire Space\n"})
    EXPECT_NE(replay.find(line), std::string::npos) << "the replay has " << line;
  EXPECT_EQ(replay.find("controls player1.brake"), std::string::npos) << "controls at their defaults go unwritten";

  // With the file gone, the replay's own "controls" lines are the only source of the swapped keys.
  // Removing it also lets the last check show that a replay creates no such file.
  fs::remove(fixture.Folder.Path / "controls.txt");
  std::string errors;
  ExpectSameRound(RunFrameByFrame(FrameByFrame(replay), errors), live);
  EXPECT_FALSE(fs::exists(fixture.Folder.Path / "controls.txt"));
}

// The console's Return redraws the sprites between frames, and a ship's draw step there starts an
// asteroid seeded from the time of day: the replay reads the time the key read.
TEST_F(Replay, AnAsteroidStartedBetweenFramesReplaysFromTheTimeItsKeyRead) {
  GameFixture fixture;
  Played live;
  {
    THeadless& game = fixture.Start();
    Recording recording(game);
    fixture.Form().AsteroidsOn = true;
    fixture.Form().AsteroidMax = 50;
    StartRound(game);
    // The frames run at 1111 and the clock changes just before Return. A replay that wrote the
    // time only at the next frame would seed the asteroid from 1111.
    game.Clock.TimeOfDay = 1111;
    game.Frames(3);
    game.Key(vk::Insert);
    game.Key(vk::Tab);
    game.Type("asteroid");
    game.Clock.TimeOfDay = 98765432;
    game.Key(vk::Return);
    game.Frames(2);
    game.Key(vk::Escape);
    // One listing after the round has ended, to compare with the single "sprites" command added to
    // the replay below.
    live.Frames.push_back(game.SpriteLines());
  }
  fixture.Game.reset();
  const std::string replay = ReadFile(OnlyReplay(fixture));
  // The clock line has to stand directly before the key it belongs to.
  EXPECT_NE(replay.find("\nclock 98765432\nkeydown Return\n"), std::string::npos) << replay;
  // The script driver knows "sprites", although the replay reader refuses it after "start".
  std::istringstream in(replay + "sprites\n");
  std::ostringstream out, err;
  ASSERT_EQ(RunScript(in, out, err), 0) << err.str();
  std::vector<std::string> replayed;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("T", 0) == 0) replayed.push_back(line);
  EXPECT_EQ(replayed, live.Frames[0]);
}

// Pads that sit in both seats and hold controls before the round starts: the replay must begin
// with them, or their held controls and their later events of the round are lost.
TEST_F(Replay, PadsSeatedAndHeldBeforeTheRoundReplayFrameForFrame) {
  GameFixture fixture;
  Played live;
  {
    THeadless& game = fixture.Start();
    Recording recording(game);
    // Sends one pad event. Only a connection carries a name; the other kinds leave it empty.
    auto pad = [&](TPadEvent::TKind kind, int32_t device, uint8_t control, int16_t value) {
      game.Input.Pad({kind, device, control, value, kind == TPadEvent::Connected ? "Pad" : ""});
    };
    // The order of connecting gives the seats: device 11 gets player 1 and device -4 player 2, as
    // the expected "padseat" lines show.
    pad(TPadEvent::Connected, 11, 0, 0);
    pad(TPadEvent::Connected, -4, 0, 0);
    game.Frames(2);
    // Each pad holds one button and one axis before the recorder has a round to write to, so these
    // reach the replay only through its "padseat" lines.
    pad(TPadEvent::Button, 11, pad::A, 1);
    pad(TPadEvent::Axis, 11, pad::LeftX, -20000);
    pad(TPadEvent::Axis, -4, pad::RightTrigger, 30000);
    pad(TPadEvent::Button, -4, pad::DpadLeft, 1);
    game.KeyDown(vk::Return);
    // Limited to 100 frames, so that a round that cannot start fails the test and does not hang
    // it.
    for (int frame = 0; frame < 100 && fixture.Form().ScreenState != ssPlaying; ++frame) game.Frames(1);
    ASSERT_EQ(fixture.Form().ScreenState, ssPlaying);
    game.KeyUp(vk::Return);
    game.Input.Taps.push_back([&](const TInputEvent& event) {
      if (event.Kind == TInputEvent::Frame) live.Frames.push_back(game.SpriteLines());
    });
    game.Frames(40);
    // Events during the round on controls held since before it. The release changes something only
    // if the replay began with the button down.
    pad(TPadEvent::Button, -4, pad::DpadLeft, 0);
    pad(TPadEvent::Button, -4, pad::A, 1);
    game.Frames(30);
    pad(TPadEvent::Axis, 11, pad::LeftX, 0);
    game.KeyDown('A');
    game.Frames(30);
    game.KeyUp('A');
    game.Frames(10);
    game.Key(vk::Escape);
    Finish(game, live);
  }
  fixture.Game.reset();
  const std::string replay = ReadFile(OnlyReplay(fixture));
  // The header in its written order: seats by player, each with buttons before axes, then the
  // sound choice, then "start". The leading line break makes the first match begin at a line's
  // start.
  EXPECT_NE(replay.find("\npadseat 1 11 a,leftx=-20000\npadseat 2 -4 dpleft,righttrigger=30000\nsound on 100\nstart\n"),
            std::string::npos)
      << replay;
  std::string errors;
  ExpectSameRound(RunFrameByFrame(FrameByFrame(replay), errors), live);
  // The script driver can return 0 and still have written to its error stream, so that is checked
  // as well.
  EXPECT_EQ(errors, "");
}

// F5-F7 post messages that follow from the sound choice: a replay must show the ones of the
// recorded round, whatever the player's options file says now, and leave that file alone.
TEST_F(Replay, TheSoundChoiceTheRoundBeganWithIsReplayedNotThePlayersOwn) {
  GameFixture fixture;
  // Off and 70 differ from the options written later, so a replay that took its choice from the
  // wrong place would post other messages.
  fixture.Folder.Write("options.txt", "sound off\r\nvolume 70\r\n");
  Played live;
  {
    THeadless& game = fixture.Start();
    // Loaded before the round starts, so the recorder finds "off 70" to write into the header.
    game.Sound.LoadOptions();
    Recording recording(game);
    StartRound(game);
    game.Frames(5);
    game.Key(vk::F5);
    game.Frames(5);
    game.Key(vk::F7);
    game.Frames(5);
    game.Key(vk::Escape);
    Finish(game, live);
  }
  fixture.Game.reset();
  const std::string file = OnlyReplay(fixture);
  EXPECT_NE(ReadFile(file).find("\nsound off 70\nstart\n"), std::string::npos) << ReadFile(file);
  // The newest message comes first: F5 turned the sound on, then F7 raised the volume from 70 to
  // 80.
  for (const char* message : {"MessageText[0]=Volume 80%", "MessageText[1]=Sound on"})
    EXPECT_NE(std::find(live.Fields.begin(), live.Fields.end(), message), live.Fields.end()) << message;

  fixture.Folder.Write("options.txt", "sound on\r\nvolume 100\r\n");
  std::string errors;
  // Only the fields are compared, because this test sets no frame tap and so live.Frames is empty.
  EXPECT_EQ(RunFrameByFrame(FrameByFrame(ReadFile(file)), errors).Fields, live.Fields);

  THeadless& game = fixture.Start();
  game.Sound.LoadOptions();
  TScreenshots screenshots(*game.Form, game.Input);
  // The same replay again, this time through the window's player, on a game that has loaded the
  // changed options.
  TReplayPlayer player(*game.Form, game.Input, {game.Pads, game.Sound, game.Pilots}, screenshots, ReadReplayFile(file));
  player.Begin();
  // The round lasted some 15 frames, so 40 run past its end and the final fields show its finished
  // state.
  game.Frames(40);
  Played replayed;
  Finish(game, replayed);
  EXPECT_EQ(replayed.Fields, live.Fields);
  EXPECT_EQ(fixture.Folder.Read("options.txt"), "sound on\r\nvolume 100\r\n") << "a replay saves no options";
}

TEST_F(Replay, TheWindowsPlayerFollowsTheRecordingWhateverThePlayerPresses) {
  GameFixture fixture;
  const Played live = RecordRandomRound(fixture, 4);
  fixture.Game.reset();
  TReplay replay = ReadReplayFile(OnlyReplay(fixture));
  // Counts the entries of the folder and throws if there is no such folder, so the round with seed
  // 4 must have taken at least one screenshot.
  auto screenshotCount = [&] {
    return std::distance(fs::directory_iterator(fixture.Folder.Path / "screenshots"), fs::directory_iterator());
  };
  const auto screenshotsRecorded = screenshotCount();

  Played replayed;
  THeadless& game = fixture.Start();
  TScreenshots screenshots(*game.Form, game.Input);
  TReplayPlayer player(*game.Form, game.Input, {game.Pads, game.Sound, game.Pilots}, screenshots, std::move(replay));
  // Set before Begin so that the list starts with the first replayed frame.
  game.Input.Taps.push_back([&](const TInputEvent& event) {
    if (event.Kind == TInputEvent::Frame) replayed.Frames.push_back(game.SpriteLines());
  });
  player.Begin();
  // The player's own keys steer nothing; Tab held plays four recorded frames for each live one.
  game.KeyDown(vk::Left);
  // Both keys stay down to the end of the test. Left is also the player's key for jumping back,
  // but before the first frame there is nowhere to jump to.
  game.KeyDown(vk::Space);
  game.Frames(10);
  ASSERT_EQ(replayed.Frames.size(), 10u);
  game.KeyDown(vk::Tab);
  // Five live frames at four recorded ones each make 20, which with the 10 before gives 30.
  game.Frames(5);
  ASSERT_EQ(replayed.Frames.size(), 30u);
  game.KeyUp(vk::Tab);
  game.Key(vk::F1);
  game.Frames(5);
  EXPECT_EQ(replayed.Frames.size(), 30u) << "F1 pauses";
  game.Key(vk::F1);
  // Runs until the recording's frames have all been played. The limit turns a player that stalls
  // into a failed comparison instead of an endless loop.
  for (int frame = 0; frame < 20000 && replayed.Frames.size() < live.Frames.size(); ++frame) game.Frames(1);
  // Lets the input after the last recorded frame, here the Escape, arrive. These live frames must
  // not add to replayed.Frames, or the size check in ExpectSameRound fails.
  game.Frames(3);
  Finish(game, replayed);
  ExpectSameRound(replayed, live);
  EXPECT_EQ(screenshotCount(), screenshotsRecorded) << "a replay in the window writes no files";
  game.Key(vk::Escape);
  EXPECT_TRUE(game.Form->IsClosed()) << "Escape ends the replay";
}

// A network round's replay sets player two's controls before each frame: the window's player and
// the script driver fly player two alike, and differently from a round without them.
TEST_F(Replay, PlayerTwosControlsFromANetworkRoundPlayTheSameInTheWindowAsOnTheScriptDriver) {
  // Written by hand, as no network round is recorded here. It runs 30 + 20 + 40 + 10 = 100 frames,
  // with keys of player one mixed in.
  const std::string replay =
      "set ShipSize 2\nstart\nplayertwo 17\nheld Up\nframes 30\nplayertwo 4\nframes 20\nkeydown Space\n"
      "playertwo 25\nframes 40\nplayertwo 0\nframes 10\n";
  GameFixture fixture;
  std::string errors;
  const Played scripted = RunFrameByFrame(FrameByFrame(replay), errors);
  // Removes each "playertwo" line with its line break and leaves the rest, so both scripts run the
  // same number of frames and differ only in player two.
  const std::string withoutPlayerTwo = std::regex_replace(replay, std::regex("playertwo [0-9]+\n"), "");
  const Played alone = RunFrameByFrame(FrameByFrame(withoutPlayerTwo), errors);
  ASSERT_EQ(alone.Frames.size(), scripted.Frames.size());
  // Without this check, the comparison below would also pass if both players ignored the
  // "playertwo" lines.
  EXPECT_NE(alone.Frames.back(), scripted.Frames.back()) << "player two's controls changed nothing";

  Played windowed;
  THeadless& game = fixture.Start();
  TScreenshots screenshots(*game.Form, game.Input);
  TReplayPlayer player(*game.Form, game.Input, {game.Pads, game.Sound, game.Pilots}, screenshots, ReadReplay(replay, "r"));
  game.Input.Taps.push_back([&](const TInputEvent& event) {
    if (event.Kind == TInputEvent::Frame) windowed.Frames.push_back(game.SpriteLines());
  });
  player.Begin();
  // Ends at the 100 frames of the script. No frames are added afterwards, since the replay has no
  // input after its last one.
  for (int frame = 0; frame < 1000 && windowed.Frames.size() < scripted.Frames.size(); ++frame) game.Frames(1);
  Finish(game, windowed);
  ExpectSameRound(windowed, scripted);
}

// Each value is written as text and read back. Key 0 is left out; the held set grows by one key
// each turn, so sets of 1 to 255 keys are covered, and the shift loop takes the eight combinations
// of its three bits.
TEST_F(Replay, EveryKeyPadEventAndHeldSetSurvivesItsLine) {
  std::bitset<256> held;
  for (uint16_t key = 1; key < 256; ++key) {
    for (TShiftState shift = 0; shift < 8; ++shift)
      ASSERT_EQ(ParseReplayKey(ReplayKeyText(key, shift)), std::make_pair(key, shift)) << ReplayKeyText(key, shift);
    held.set(key);
    ASSERT_EQ(ParseHeldKeys(HeldKeysText(held)), held) << HeldKeysText(held);
  }
  // Past the 256 keys a held set has room for, yet a key event still has to carry it.
  EXPECT_EQ(ParseReplayKey(ReplayKeyText(1000, ssAlt)), std::make_pair(uint16_t{1000}, ssAlt));
  // Edge values: two spaces inside a name and a digit at its end, a negative device, the highest
  // control number and the lowest axis value.
  const TPadEvent pads[] = {{TPadEvent::Connected, 3, 0, 0, "Some Pad  2"},
                            {TPadEvent::Axis, -1, 255, -32768, ""},
                            {TPadEvent::Button, 7, 11, 1, ""}};
  for (const TPadEvent& pad : pads) {
    const TPadEvent again = ParsePadEvent(PadEventText(pad));
    EXPECT_EQ(PadEventText(again), PadEventText(pad));
    EXPECT_EQ(again.Name, pad.Name);
  }
  // A device's name cannot split its line, and the message log shows it as before.
  const TPadEvent hostile{TPadEvent::Connected, 4, 0, 0, "Pad\nkeydown Escape\r\x7f"};
  // Written as it is, this name would break into a second line, "keydown Escape", which a replay
  // would play as a key press.
  const std::string line = PadEventText(hostile);
  EXPECT_EQ(line.find_first_of("\n\r"), std::string::npos) << line;
  // The name read back need not equal the original; it only has to show the same in the message
  // log.
  EXPECT_EQ(PadDisplayName(ParsePadEvent(line).Name), PadDisplayName(hostile.Name));
}

TEST_F(Replay, BrokenReplayFilesAreRefusedNamingTheLine) {
  // Two steps come out, one for the key and one for its three frames. The "clock" before "start"
  // and the "fps" line make no step of their own but set values that later events carry.
  const std::vector<TReplayStep> good =
      StepsOf(ReadReplay("set ShipSize 2\nclock 7\nstart\nfps 60\nkeydown Left\nframes 3\n", "r"));
  ASSERT_EQ(good.size(), 2u);
  EXPECT_EQ(good[1].Frames, 3);
  EXPECT_TRUE(good[1].Event.Held.test(vk::Left));
  // The key's own event holds it too, as the script driver's would: an end screen the console's
  // Return runs samples the keys.
  EXPECT_TRUE(good[0].Event.Held.test(vk::Left));
  EXPECT_EQ(good[1].Event.MeasuredFps, 60);
  EXPECT_EQ(good[1].Event.TimeOfDayMs, 7u);
  EXPECT_FALSE(good[1].Event.PlayerTwo);
  // Player two's controls stand for the frames after them, as held keys do.
  const std::vector<TReplayStep> networked =
      StepsOf(ReadReplay("start\nplayertwo 17\nframes 2\nkeydown Up\nframes 1\n", "r"));
  ASSERT_EQ(networked.size(), 3u);
  EXPECT_EQ(networked[0].Event.PlayerTwo, uint8_t{17});
  EXPECT_EQ(networked[2].Event.PlayerTwo, uint8_t{17});
  // PadSeats counts from 0 while the file counts players from 1, so "padseat 2" fills index 1 and
  // leaves index 0 empty.
  const TReplay seated = ReadReplay("padseat 2 -9 b,dpdown,lefty=-1,righttrigger=32767\nsound off 30\nstart\n", "r");
  EXPECT_EQ(seated.Devices.Sound, (TSoundOptions{false, 30}));
  EXPECT_FALSE(seated.Devices.PadSeats[0]);
  ASSERT_TRUE(seated.Devices.PadSeats[1]);
  EXPECT_EQ(PadSeatText(2, *seated.Devices.PadSeats[1]), "2 -9 b,dpdown,lefty=-1,righttrigger=32767");
  // Pairs of a replay's text and how its error must begin. Lines count from 1; when the text ends
  // before "start", the error names the line after the last. The final row gives its length, 17,
  // because it contains a zero byte that would otherwise end the string early.
  const std::pair<std::string, std::string> cases[] = {
      {"set ShipSize 2\nstart\nframes 3", "r, line 3: the file ends inside this line (truncated)"},
      {"set ShipSize 2\n", "r, line 2: the file ends before 'start' (truncated)"},
      {"start\nframes -1\n", "r, line 2: not a number from 0 to 1000000: '-1'"},
      {"start\nframes 99999999999999999999\n", "r, line 2: not a number"},
      {"start\nkeydown Banana\n", "r, line 2: unknown key 'Banana'"},
      {"start\nheld Left 300\n", "r, line 2: not a key that can be held: '300'"},
      {"start\nclick 5\n", "r, line 2: a point needs X and Y: '5'"},
      {"start\nplayertwo 32\n", "r, line 2: not a number from 0 to 31: '32'"},
      {"start\nplayertwo\n", "r, line 2: not a number"},
      {"start\npadevent wiggle 0 0 0\n", "r, line 2: unknown pad event 'wiggle'"},
      {"padseat 3 7 -\nstart\n", "r, line 1: not a number from 1 to 2: '3'"},
      {"padseat 1 7\nstart\n", "r, line 1: a pad seat needs PLAYER DEVICE CONTROLS"},
      {"padseat 1 7 a,\nstart\n", "r, line 1: a pad seat needs PLAYER DEVICE CONTROLS"},
      {"padseat 1 7 a,a\nstart\n", "r, line 1: not a pad button or NAME=VALUE of an axis, or given twice: 'a'"},
      {"padseat 1 7 leftx=40000\nstart\n", "r, line 1: not a number from -32768 to 32767: '40000'"},
      {"padseat 1 7 lefty\nstart\n", "r, line 1: not a pad button"},
      {"padseat 1 7 -\npadseat 2 7 -\nstart\n", "r, line 2: pad 7 is seated twice"},
      {"padseat 2 7 -\npadseat 2 8 -\nstart\n", "r, line 2: player 2 is seated twice"},
      {"start\npadseat 1 7 -\n", "r, line 2: 'padseat' after 'start'"},
      {"sound loud 50\nstart\n", "r, line 1: a sound choice is 'on' or 'off' and a volume: 'loud 50'"},
      {"sound on 101\nstart\n", "r, line 1: not a number from 0 to 100: '101'"},
      {"sound on 5 x\nstart\n", "r, line 1: a sound choice is 'on' or 'off' and a volume"},
      {"sound on 5\nsound off 5\nstart\n", "r, line 2: a second 'sound'"},
      {"start\nsound on 5\n", "r, line 2: 'sound' after 'start'"},
      {"controls player1.fire F1\nstart\n", "r, line 1: not a control and its keys: 'player1.fire F1'"},
      {"start\ncontrols player1.fire P\n", "r, line 2: 'controls' after 'start'"},
      {"start\nscreenshot ../../etc/passwd.png\n", "r, line 2: not a screenshot name"},
      {"start\nset ShipSize 2\n", "r, line 2: 'set' after 'start'"},
      {"keydown Left\nstart\n", "r, line 1: input before 'start'"},
      {"start\nsprites\n", "r, line 2: not a replay command: 'sprites'"},
      {std::string("start\n\xff\xfe\x00garbage\n", 17), "r, line 2: not a replay command"},
  };
  for (const auto& [bytes, message] : cases) {
    try {
      ReadReplay(bytes, "r");
      ADD_FAILURE() << "accepted: " << bytes;
    } catch (const TReplayError& error) {
      // Only the beginning is compared, so an expected message may stop before the quoted text.
      EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
    }
  }

  GameFixture fixture;
  // Five mebibytes, above the four that the long-file test below stays just under.
  fixture.Folder.Write("huge.vantor", "start\n" + std::string(5u << 20, '#'));
  EXPECT_THROW(ReadReplayFile("huge.vantor"), TReplayError);
  EXPECT_THROW(ReadReplayFile("missing.vantor"), TReplayError);

  // Fields the game refuses stop the window's replay before it starts, and the script driver's.
  THeadless& game = fixture.Start();
  TScreenshots screenshots(*game.Form, game.Input);
  TReplayPlayer player(*game.Form, game.Input, {game.Pads, game.Sound, game.Pilots}, screenshots,
                       ReadReplay("\nset Display.BitCount 12\nstart\n", "r"));
  // The inner handler checks the text and throws again, so that the outer check still sees the
  // type.
  EXPECT_THROW(
      try { player.Begin(); } catch (const TReplayError& error) {
        EXPECT_STREQ(error.what(), "r, line 2: not a colour depth: '12'");
        throw;
      },
      TReplayError);
  fixture.Game.reset();
  // The script driver returns 2 and names the line without a file name. The whole text is compared
  // here, with its line break, so an error must be the only thing written.
  const std::pair<std::string, std::string> scripts[] = {
      {"set NoSuchField 1\n", "line 1: unknown field 'NoSuchField'\n"},
      {"set MenuCursor 300\n", "line 1: not a number from -128 to 127: '300'\n"},
      {"set Input.States 01\n", "line 1: not 36 binary digits: '01'\n"},
      {"frames 1\nfps x\n", "line 2: not a number from 0 to 2147483647: 'x'\n"},
  };
  for (const auto& [script, message] : scripts) {
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(in, out, err), 2);
    EXPECT_EQ(err.str(), message);
  }
}

// The whole state and the picture of a replay at a recorded frame.
struct TPlayedTo {
  TSnapshot State;
  std::string Picture;
};

// Saves the state from the same parts the player was given, and the picture with it. Each call
// overwrites picture.bmp, so the bytes are kept in the result.
TPlayedTo StateOf(THeadless& game) {
  TPlayedTo played;
  TGameState(*game.Form, game.Input, &game.Sound, &game.Pads, &game.Pilots).Save(played.State);
  EXPECT_TRUE(game.Shot("picture.bmp"));
  played.Picture = ReadFile("picture.bmp");
  return played;
}

// FirstDifference returns an empty text for equal states, so a failure names where they part.
void ExpectSame(const TPlayedTo& jumped, const TPlayedTo& straight) {
  EXPECT_EQ(FirstDifference(jumped.State, straight.State), "");
  EXPECT_TRUE(jumped.Picture == straight.Picture) << "the pictures differ";
}

TEST_F(Replay, JumpsBackAndForwardLandOnThePictureAndStatePlayedFromTheStart) {
  GameFixture recorded;
  RecordRandomRound(recorded, 6);
  recorded.Game.reset();
  const std::string file = OnlyReplay(recorded);
  const std::string bytes = ReadFile(file);
  // A fresh game playing the replay in the window's player.
  struct TPlayback {
    // The members are built in this order, each from the ones above it, and go in reverse, so the
    // player ends before the game it drives.
    GameFixture Fixture;
    THeadless& Game = Fixture.Start();
    TScreenshots Screenshots{*Game.Form, Game.Input};
    TReplayPlayer Player;
    explicit TPlayback(const std::string& bytes)
        : Player(*Game.Form, Game.Input, {Game.Pads, Game.Sound, Game.Pilots}, Screenshots, ReadReplay(bytes, "r")) {
      // Begins in the constructor, so a playback stands at frame 0 and Frames(n) on it plays n
      // recorded frames.
      Player.Begin();
    }
  };
  // Plays from the start without a jump, in a game of its own that is gone when the state is
  // returned.
  auto playedTo = [&](int frames) {
    TPlayback straight(bytes);
    straight.Game.Frames(frames);
    EXPECT_EQ(straight.Player.Frame(), frames);
    return StateOf(straight.Game);
  };
  // The reference states, one for each place the jumps below reach. The round of seed 6 has to
  // last beyond frame 430.
  const TPlayedTo at20 = playedTo(20), at130 = playedTo(130), at140 = playedTo(140), at430 = playedTo(430);

  TPlayback jumping(bytes);
  THeadless& game = jumping.Game;
  // At 60 frames a second a five-second jump is 300 frames: 430 goes back to 130, and 10 more
  // reach 140. Home returns to 0; 20 and then 110 frames reach 130 again, from where Right lands
  // on 430.
  game.Frames(430);
  game.Key(vk::Left);  // five seconds back, from a mark four seconds before
  EXPECT_EQ(jumping.Player.Frame(), 130);
  ExpectSame(StateOf(game), at130);
  game.Frames(10);  // the recording goes on from its place in the file
  ExpectSame(StateOf(game), at140);
  game.Key(vk::Home);
  EXPECT_EQ(jumping.Player.Frame(), 0);
  game.Frames(20);
  ExpectSame(StateOf(game), at20);
  game.Frames(110);
  game.Key(vk::Right);  // forward, past frames played before and marked already
  EXPECT_EQ(jumping.Player.Frame(), 430);
  ExpectSame(StateOf(game), at430);
}

TEST_F(Replay, ALongFileCostsLittleMoreThanItsBytesAndTheWindowKeepsAnswering) {
  // A file at the size limit of nothing but one-event lines.
  std::string bytes = "start\n";
  while (bytes.size() < (4u << 20) - 16) bytes += "focus 1\n";
  // The loop adds 524286 lines of 8 bytes to the 6 of "start", and this line brings the text to
  // 4194303 bytes, one below 4 MiB. The frame gives the events something to lead up to.
  bytes += "frames 1\n";
#ifdef __GLIBC__
  // glibc's heap counters tell what the reading kept; other C libraries have none.
  const std::size_t before = mallinfo2().uordblks;
#endif
  TReplay replay = ReadReplay(bytes, "long");
#ifdef __GLIBC__
  // Twice the bytes allows 16 for each 8-byte line, less than the 32 that a step's set of held
  // keys takes by itself. So the reader cannot keep a parsed step for each line.
  EXPECT_LT(mallinfo2().uordblks - before, 2 * bytes.size());
#endif

  GameFixture fixture;
  THeadless& game = fixture.Start();
  TScreenshots screenshots(*game.Form, game.Input);
  std::size_t delivered = 0;
  // The comparison counts as 0 or 1, so only focus events are added up.
  game.Input.Taps.push_back([&](const TInputEvent& event) { delivered += event.Kind == TInputEvent::Focus; });
  TReplayPlayer player(*game.Form, game.Input, {game.Pads, game.Sound, game.Pilots}, screenshots, std::move(replay));
  player.Begin();
  EXPECT_EQ(delivered, 0u) << "nothing runs before the window shows";
  game.Frames(2);
  EXPECT_GT(delivered, 0u);
  // The file holds 524286 focus events. Two live frames may deliver only part of them, or the
  // window would stand still until the file was through.
  EXPECT_LT(delivered, 100000u) << "a live frame delivers a piece of the file";
  // Most of the file is still to come, and the player's Escape is answered all the same.
  game.Key(vk::Escape);
  EXPECT_TRUE(game.Form->IsClosed());
}

TEST_F(Replay, OnlyTheFiftyNewestReplaysAreKept) {
  GameFixture fixture;
  const fs::path folder = fixture.Folder.Path / "replays";
  fs::create_directories(folder);
  // A day back and one minute apart, so old-100 is the oldest, old-154 the newest of these, and
  // the round recorded below is newer than all of them.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (int i = 0; i < 55; ++i) {
    const fs::path old = folder / ("old-" + std::to_string(100 + i) + ".vantor");
    std::ofstream(old) << "start\n";
    fs::last_write_time(old, longAgo + std::chrono::minutes(i));
  }
  // Not a replay by its ending, so it must neither count towards the fifty nor be removed.
  std::ofstream(folder / "notes.txt") << "kept";
  THeadless& game = fixture.Start();
  Recording recording(game);
  StartRound(game);

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Sorting puts notes.txt first, then the "old-" names, then the new "vantor-" one. 55 old
  // replays and the new one make 56, so six go: old-100 to old-105. The 50 left and the notes make
  // 51 entries.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 51u);
  EXPECT_EQ(names[0], "notes.txt");
  EXPECT_EQ(names[1], "old-106.vantor") << "the six oldest went";
  EXPECT_EQ(names[49], "old-154.vantor");
  EXPECT_EQ(fs::path(recording.Recorder.Path).parent_path(), fs::path("replays"));
  EXPECT_EQ(names[50], fs::path(recording.Recorder.Path).filename().string());
}

// The stamp a replay named at this moment or in the next seconds takes.
std::vector<std::string> StampsFromNow(int seconds) {
  // Several seconds are covered because the clock may move on between this call and the moment the
  // recorder picks its name.
  std::vector<std::string> stamps;
  for (int ahead = 0; ahead < seconds; ++ahead) {
    const std::time_t when = std::time(nullptr) + ahead;
    const std::tm local = LocalTime(when);
    char stamp[32];
    // The text takes 22 characters and its ending zero, so 32 bytes are enough.
    std::strftime(stamp, sizeof stamp, "vantor-%Y%m%d-%H%M%S", &local);
    stamps.push_back(stamp);
  }
  return stamps;
}

TEST_F(Replay, ARecordingThatCannotBeWrittenSaysSoAndTheGameGoesOn) {
  // A file where the folder should be.
  GameFixture fixture;
  fixture.Folder.Write("replays", "in the way");
  THeadless& game = fixture.Start();
  Recording recording(game);
  StartRound(game);
  // The text after this prefix comes from the system and differs between platforms, so it is not
  // compared.
  EXPECT_EQ(fixture.Form().MessageText[0].rfind("Replay not saved: cannot write in replays: ", 0), 0u)
      << fixture.Form().MessageText[0];
  EXPECT_EQ(fixture.Folder.Read("replays"), "in the way");
  game.Frames(3);
  EXPECT_EQ(fixture.Form().ScreenState, ssPlaying);
}

TEST_F(Replay, ANameAlreadyTakenIsNeverWrittenThrough) {
  // Dangling links at every name the round may take: a file opened through one would land at its
  // target, outside the folder.
  GameFixture fixture;
  const fs::path folder = fixture.Folder.Path / "replays";
  fs::create_directories(folder);
  for (const std::string& stamp : StampsFromNow(5)) {
    std::error_code error;
    // The targets do not exist. A check that follows links would find each name free, and writing
    // to it would create the target.
    fs::create_symlink(fixture.Folder.Path / ("elsewhere-" + stamp), folder / (stamp + ".vantor"), error);
    // Windows lets only administrators make them.
    if (error == std::errc::function_not_supported || error == std::errc::operation_not_permitted)
      GTEST_SKIP() << "no symbolic links here: " << error.message();
    ASSERT_FALSE(error) << error.message();
  }
  THeadless& game = fixture.Start();
  Recording recording(game);
  StartRound(game);
  ASSERT_FALSE(recording.Recorder.Path.empty());
  // The plain name is taken by a link, so the recorder counts on to the next. The nine characters
  // are the length of "-2.vantor".
  EXPECT_EQ(recording.Recorder.Path.substr(recording.Recorder.Path.size() - 9), "-2.vantor") << recording.Recorder.Path;
  // Looks in the game's folder, where the links point, for a file made through one of them.
  for (const auto& entry : fs::directory_iterator(fixture.Folder.Path))
    EXPECT_EQ(entry.path().filename().string().rfind("elsewhere-", 0), std::string::npos) << entry.path();
}

// Run with the full-disk library preloaded (see tests/CMakeLists.txt); elsewhere it skips.
TEST(ReplayOnAFullDisk, TheRecordingGoesAndEveryOldReplayStays) {
  GameFixture fixture;
  const fs::path folder = fixture.Folder.Path / "replays";
  fs::create_directories(folder);
  {
    // A write may sit in the stream's buffer, so only the flush shows whether the disk takes it.
    std::ofstream probe(folder / "probe");
    probe << "x";
    probe.flush();
    if (probe) GTEST_SKIP() << "the disk takes replays here";
  }
  // Removed so that the count at the end starts from the 55 old replays alone.
  fs::remove(folder / "probe");
  // These files stay empty: creating a file can still work where writing to it fails.
  for (int i = 0; i < 55; ++i) std::ofstream(folder / ("old-" + std::to_string(100 + i) + ".vantor"));
  THeadless& game = fixture.Start();
  {
    Recording recording(game);
    StartRound(game);
    EXPECT_EQ(fixture.Form().MessageText[0].rfind("Replay not saved: replays/vantor-", 0), 0u)
        << fixture.Form().MessageText[0];
    EXPECT_NE(fixture.Form().MessageText[0].find(std::strerror(ENOSPC)), std::string::npos);
    // More than a second of frames, enough for the recorder to reach a later write after the
    // failed one.
    game.Frames(70);
    game.Key(vk::Escape);
  }
  // Counted after the Recording has ended, so a file left or a replay removed at its end would
  // show too.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 55) << "nothing new, nothing lost";
  EXPECT_EQ(fixture.Form().ScreenState, ssMainMenu);
}

TEST_F(Replay, TheFileIsWrittenAsTheRoundGoes) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  Recording recording(game);
  StartRound(game);
  ASSERT_FALSE(recording.Recorder.Path.empty());
  const std::string atStart = ReadFile(recording.Recorder.Path);
  EXPECT_EQ(atStart.substr(atStart.size() - 6), "start\n") << "the round's start is on disk at once";
  game.Frames(70);  // 16 ms each: past a second
  // Read while the recorder is still writing. The reader refuses a file that ends inside a line,
  // so what is on disk has to end with a whole one.
  const TReplay soFar = ReadReplay(ReadFile(recording.Recorder.Path), recording.Recorder.Path);
  int framesOnDisk = 0;
  for (const TReplayStep& step : StepsOf(soFar)) framesOnDisk += step.Frames;
  // 70 frames of 16 ms are 1120 ms, and 60 are 960 ms, so one write in about a second must have
  // stored at least these. The last few frames may still be waiting.
  EXPECT_GE(framesOnDisk, 60);
}

TEST_F(Replay, ScreenshotsTakeTheNextFreeNameAndAReplayWritesThemAgain) {
  GameFixture fixture;
  {
    THeadless& game = fixture.Start();
    Recording recording(game);
    StartRound(game);
    game.KeyDown(vk::Right);
    game.Frames(20);
    // Every second of the next minute has its plain name taken already, so each screenshot counts
    // on from its second's -2, and one in the same second as the one before takes the number after
    // it, however long a busy machine takes to write each.
    fs::create_directories(fixture.Folder.Path / "screenshots");
    const std::time_t now = std::time(nullptr);
    for (std::time_t second = now; second < now + 60; ++second) {
      const std::tm local = LocalTime(second);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "vantor-%Y%m%d-%H%M%S", &local);
      // The content tells these placeholders apart from real screenshots when the folder is read
      // below.
      fixture.Folder.Write("screenshots/" + std::string(stamp) + ".png", "taken");
    }
    std::vector<std::string> names;
    for (int shot = 0; shot < 3; ++shot) {
      game.Key(vk::F12);
      names.push_back(recording.Screenshots.LastName);
      EXPECT_EQ(fixture.Form().MessageText[0], "Screenshot saved: " + names.back());
    }
    // The length of the name before any number or ending, 22 characters.
    const std::size_t stemSize = std::string("vantor-YYYYMMDD-HHMMSS").size();
    for (std::size_t shot = 0; shot < names.size(); ++shot) {
      ASSERT_GT(names[shot].size(), stemSize);
      const std::string stem = names[shot].substr(0, stemSize);
      int number = 2;
      // Adds one for each earlier shot of the same second. Three shots in one second end in -2, -3
      // and -4; if the third falls in the next second, it ends in -2 again.
      for (std::size_t before = 0; before < shot; ++before) number += names[before].rfind(stem, 0) == 0;
      EXPECT_EQ(names[shot], stem + "-" + std::to_string(number) + ".png");
    }
    game.Frames(5);
    game.Key(vk::Escape);
  }
  fixture.Game.reset();
  std::map<std::string, std::string> taken;
  for (const auto& entry : fs::directory_iterator(fixture.Folder.Path / "screenshots"))
    if (const std::string bytes = ReadFile(entry.path()); bytes != "taken") taken[entry.path().filename().string()] = bytes;
  ASSERT_EQ(taken.size(), 3u);
  // A PNG file has these letters in its second to fourth bytes.
  EXPECT_EQ(taken.begin()->second.substr(1, 3), "PNG");

  // Played again elsewhere, the replay writes the same files byte for byte.
  const std::string replay = ReadFile(OnlyReplay(fixture));
  // A fresh folder with no placeholder names in it. The names still have to match, so the replay
  // must take them from its own lines and not look for the next free one.
  TempGameFolder elsewhere;
  elsewhere.WriteDefaults();
  std::istringstream in(replay);
  std::ostringstream out, err;
  ASSERT_EQ(RunScript(in, out, err), 0) << err.str();
  std::map<std::string, std::string> again;
  for (const auto& entry : fs::directory_iterator(elsewhere.Path / "screenshots"))
    again[entry.path().filename().string()] = ReadFile(entry.path());
  // Both maps are compared as a whole, names and bytes, without printing picture data on failure.
  EXPECT_TRUE(again == taken) << "the screenshots differ";
}

TEST_F(Replay, AScreenshotThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TScreenshots screenshots(*game.Form, game.Input);
  // A file where the folder should be: nothing can go in it.
  fixture.Folder.Write("screenshots", "in the way");
  game.Key(vk::F12);
  EXPECT_EQ(fixture.Form().MessageText[0].rfind("Screenshot failed: ", 0), 0u) << fixture.Form().MessageText[0];
  EXPECT_EQ(fixture.Folder.Read("screenshots"), "in the way");

  // The file cannot take its place (a folder holds the name): the temporary file does not stay.
  screenshots.Folder = "full";
  // The folder named blocked.png is not empty either, so a file cannot be moved into its place.
  fs::create_directories(fixture.Folder.Path / "full" / "blocked.png" / "inside");
  // Sets the name for the next shot in place of one made from the time, so the screenshot is sure
  // to meet the blocked name.
  screenshots.NextName = "blocked.png";
  game.Key(vk::F12);
  EXPECT_EQ(fixture.Form().MessageText[0].rfind("Screenshot failed: ", 0), 0u) << fixture.Form().MessageText[0];
  std::size_t entries = 0;
  // Lists one level only, so blocked.png counts once and the folder inside it does not.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fixture.Folder.Path / "full")) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file is left";
  game.Frames(2);
  EXPECT_FALSE(fixture.Form().IsClosed()) << "the game goes on";
}

}  // namespace
