// Computer pilots: what they decide in small scenes, that they act only through a ship's five
// controls, choosing them with F8/F9, "options.txt" and --pilot, and replays of their rounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "Fixture.h"
#include "pilots/Pilot.h"
#include "programs/Options.h"
#include "programs/Script.h"
#include "replay/Recorder.h"
#include "replay/Screenshots.h"
#include "sprites/Ammo.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"
#include "tuning/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t Bit(TShipControl control) { return static_cast<std::size_t>(control); }

// Player one's ship at the middle of the arena, facing up and moving slowly.
TPilotView Scene() {
  TPilotView view;
  view.ArenaWidth = 64000;
  view.ArenaHeight = 48000;
  TSeenShip& me = view.Players[0];
  me.X = 32000;
  me.Y = 24000;
  me.VelX = 0;
  me.VelY = -32;
  me.Speed = 120;
  me.MoveY = -32;
  me.Alive = true;
  return view;
}

TSeenShip EnemyAt(int32_t x, int32_t y) {
  TSeenShip enemy;
  enemy.X = x;
  enemy.Y = y;
  enemy.VelY = -16;
  enemy.Alive = true;
  return enemy;
}

// What a hard pilot holds once its reaction time has passed, looking at the same scene.
TShipControls HardDecision(const TPilotView& view) {
  TPilot pilot(TPilotLevel::Hard, 1);
  TShipControls controls;
  for (int frame = 0; frame <= SkillOf(TPilotLevel::Hard).ReactionFrames; ++frame) controls = pilot.Decide(view, 1);
  return controls;
}

TEST(Pilots, SmallScenesGiveTheControlsAPlayerWouldHold) {
  struct Case {
    const char* Name;
    TPilotView View;
    std::vector<TShipControl> Held, NotHeld;
  };
  TPilotView ahead = Scene();
  ahead.Enemies.push_back(EnemyAt(32000, 6000));
  TPilotView right = Scene();
  right.Enemies.push_back(EnemyAt(52000, 24000));
  TPilotView behind = Scene();
  behind.Enemies.push_back(EnemyAt(31000, 42000));
  TPilotView shot = Scene();
  shot.Enemies.push_back(EnemyAt(32000, 6000));
  // Coming in from the left, straight at the ship's path.
  shot.EnemyShots.push_back({22000, 24000, 192, 0});
  TPilotView rock = Scene();
  rock.Asteroids.push_back({36000, 24000, -41, 0});
  TPilotView nothing = Scene();
  nothing.Players[0].Alive = false;
  nothing.Enemies.push_back(EnemyAt(32000, 6000));
  const Case cases[] = {
      {"enemy ahead: fire without turning", ahead, {TShipControl::Fire}, {TShipControl::TurnLeft, TShipControl::TurnRight}},
      {"enemy to the right: turn right, hold fire", right, {TShipControl::TurnRight}, {TShipControl::Fire, TShipControl::TurnLeft}},
      {"enemy behind: turn, hold fire", behind, {}, {TShipControl::Fire}},
      {"shot incoming: change speed", shot, {}, {}},
      {"asteroid on course: change speed", rock, {}, {}},
      {"ship gone: nothing", nothing, {}, {TShipControl::Fire, TShipControl::Accelerate, TShipControl::TurnLeft, TShipControl::TurnRight}},
  };
  for (const Case& c : cases) {
    const TShipControls controls = HardDecision(c.View);
    for (TShipControl control : c.Held) EXPECT_TRUE(controls.test(Bit(control))) << c.Name;
    for (TShipControl control : c.NotHeld) EXPECT_FALSE(controls.test(Bit(control))) << c.Name;
  }
  EXPECT_TRUE(HardDecision(behind).test(Bit(TShipControl::TurnLeft)) || HardDecision(behind).test(Bit(TShipControl::TurnRight)));
  // Without the threat the ship keeps its speed as it is; with it, it speeds up or stops.
  for (const TPilotView* view : {&shot, &rock}) {
    const TShipControls controls = HardDecision(*view);
    EXPECT_TRUE(controls.test(Bit(TShipControl::Accelerate)) || controls.test(Bit(TShipControl::Brake)));
  }
}

// The round's frame counter, the ships and everything in flight.
std::vector<std::string> State(THeadless& game) {
  std::vector<std::string> lines = game.SpriteLines();
  for (const char* field : {"GameFrame", "ScreenState", "EnemiesAlive", "ShipsAlive", "MessageCount", "P2Fire"})
    lines.push_back(std::string(field) + "=" + game.Print(field));
  return lines;
}

void StartRound(THeadless& game) {
  game.KeyDown(vk::Return);
  game.Frames(1);
  game.KeyUp(vk::Return);
}

TEST(Pilots, TurnTowardAnEnemyAndFire) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  game.Pilots.Choose(1, {TPilotLevel::Hard, 5});
  StartRound(game);
  TGameForm& form = fixture.Form();
  form.SquadronCount = 2;  // a fighter
  auto* enemy = new TEnemy(&form.DXSpriteEngine->Engine);
  enemy->PosX = 40000;  // to the right of player one, at its height
  enemy->PosY = 10000;
  enemy->ReloadTime = INT32_MAX;
  game.Frames(60);
  const auto* one = dynamic_cast<TMies*>(form.DXSpriteEngine->Engine.Children().at(0));
  ASSERT_NE(one, nullptr);
  EXPECT_GT(one->Heading, 32);  // turned from up toward the right
  EXPECT_LT(one->Heading, 96);
  int shots = 0;
  for (TSprite* sprite : form.DXSpriteEngine->Engine.Children())
    if (auto* shot = dynamic_cast<TAmmo*>(sprite)) shots += shot->ByPlayer;
  EXPECT_GT(shots + (enemy->HitPoints <= 0 ? 1 : 0), 0);
}

// Two hard pilots fly a round's start and first wave; the same frames with their controls given as
// a person's keys (player one's held, player two's pressed) end in the same state.
TEST(Pilots, APilotChangesNothingButItsShipsControls) {
  constexpr int Frames = 1650;
  std::vector<std::array<TShipControls, 2>> decided;
  std::vector<std::string> piloted;
  {
    GameFixture fixture;
    THeadless& game = fixture.Start();
    game.Pilots.Choose(1, {TPilotLevel::Hard, 11});
    game.Pilots.Choose(2, {TPilotLevel::Normal, 12});
    StartRound(game);
    for (int frame = 0; frame < Frames; ++frame) {
      game.Frames(1);
      decided.push_back({game.Pilots.LastControls(1), game.Pilots.LastControls(2)});
    }
    piloted = State(game);
  }
  GameFixture fixture;
  THeadless& game = fixture.Start();
  StartRound(game);
  const uint16_t oneKeys[] = {'K', 'J', 'H', 'L', 'Z'};
  TShipControls twoHeld;
  int active = 0;
  for (const auto& controls : decided) {
    for (std::size_t c = 0; c < ShipControlCount; ++c) {
      game.Keys.Down.set(oneKeys[c], controls[0].test(c));
      if (controls[1].test(c) != twoHeld.test(c)) {
        const uint16_t key = DefaultBindings[ControlsPerPlayer + c][0];
        controls[1].test(c) ? game.KeyDown(key) : game.KeyUp(key);
      }
    }
    twoHeld = controls[1];
    active += controls[0].any() || controls[1].any();
    game.Frames(1);
  }
  EXPECT_GT(active, 100);  // from the first wave on
  EXPECT_EQ(State(game), piloted);
}

// The sprites once the first wave has come in, in a round flown by two pilots of one level.
std::vector<std::string> FlownRound(TPilotLevel level, uint32_t seedOne, uint32_t seedTwo) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  game.Pilots.Choose(1, {level, seedOne});
  game.Pilots.Choose(2, {level, seedTwo});
  StartRound(game);
  game.Frames(2500);
  return game.SpriteLines();
}

TEST(Pilots, TwoSeedPairsGiveTwoRoundsAtEveryLevel) {
  for (TPilotLevel level : {TPilotLevel::Easy, TPilotLevel::Normal, TPilotLevel::Hard})
    EXPECT_TRUE(FlownRound(level, 1, 2) != FlownRound(level, 3, 4)) << PilotLevelName(level);
}

// Ships whose centres are closer than half a ship look like one ship to a watcher.
TEST(Pilots, TwoShipsOfOneSideKeepApart) {
  struct Case {
    const char* Name;
    TPilotLevel One, Two;
  };
  const Case cases[] = {
      {"hard and hard", TPilotLevel::Hard, TPilotLevel::Hard},
      {"normal and normal", TPilotLevel::Normal, TPilotLevel::Normal},
      {"an idle player one and a hard wingman", TPilotLevel::Person, TPilotLevel::Hard},
  };
  for (const Case& c : cases) {
    GameFixture fixture;
    THeadless& game = fixture.Start();
    game.Pilots.Choose(1, {c.One, 21});
    game.Pilots.Choose(2, {c.Two, 22});
    StartRound(game);
    TGameForm& form = fixture.Form();
    int together = 0, onTop = 0;
    for (int frame = 0; frame < 2500 && form.ScreenState == ssPlaying; ++frame) {
      game.Frames(1);
      std::vector<const TMies*> ships;
      for (TSprite* sprite : form.DXSpriteEngine->Engine.Children())
        if (const auto* ship = dynamic_cast<const TMies*>(sprite); ship && ship->HitPoints > 0) ships.push_back(ship);
      if (ships.size() != 2) continue;
      ++together;
      const int64_t dx = int64_t{ships[0]->PosX} - ships[1]->PosX, dy = int64_t{ships[0]->PosY} - ships[1]->PosY;
      const int64_t halfShip = int64_t{ships[0]->Width} * 50;
      // The wingman takes a few seconds to move off from the start they share.
      if (frame >= 250 && dx * dx + dy * dy < halfShip * halfShip) ++onTop;
    }
    EXPECT_GT(together, 1000) << c.Name;
    // A leader may pass over its wingman, but not for more than a moment.
    EXPECT_LT(onTop * 20, together) << c.Name << ": " << onTop << " of " << together << " frames on top of each other";
  }
}

// A replay's `pilotseat` lines from before the rules were written on them fly by the first rules,
// as the round was recorded: the two hard pilots on top of each other, their seeds unused.
TEST(Pilots, OldReplaysFlyByTheRulesTheyWereRecordedWith) {
  GameFixture fixture;
  std::istringstream script(
      "frames 2\npilotseat 1 hard 5\npilotseat 2 hard 6\nstart\nframes 1700\nsprites\n"
      "frames 600\nprint GameFrame ScreenState\n");
  std::ostringstream out, err;
  const int status = RunScript(script, out, err);
  SetSettingsWriting(true);  // a replay's start switched it off
  ASSERT_EQ(status, 0) << err.str();
  const std::string ship = " PosX=10613 PosY=8879 X=106 Y=88 Width=50 Height=50 Heading=224 Speed=600 HitPoints=";
  EXPECT_NE(out.str().find("TMies" + ship + "7 DeathTimer=30 Dead=0\nTMies" + ship + "10 DeathTimer=30 Dead=0\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("GameFrame=1818\nScreenState=3\n"), std::string::npos);
}

TEST(Pilots, F8AndF9CycleTheLevelsSayWhoFliesAndRememberIt) {
  GameFixture fixture;
  {
    THeadless& game = fixture.Start();
    EXPECT_EQ(game.Print("Pilot1"), "person");
    EXPECT_EQ(game.Print("Pilot2"), "person");
    game.Key(vk::F5);  // the sound board's line stays in the file beside the pilots'
    const char* const lines[] = {"Player two: computer, easy", "Player two: computer, normal",
                                 "Player two: computer, hard", "Player two: person", "Player two: computer, easy"};
    for (const char* line : lines) {
      game.Key(vk::F8);
      EXPECT_EQ(game.Print("MessageText[0]"), line);
    }
    game.Key(vk::F9);
    EXPECT_EQ(game.Print("MessageText[0]"), "Player one: computer, easy");
    game.Key(vk::F9);
    EXPECT_EQ(fixture.Folder.Read("options.txt"), "sound off\r\nvolume 100\r\npilot 1 normal\r\npilot 2 easy\r\n");
  }
  // Read again at start-up, and an older file without pilot lines still gives the sound choice.
  fixture.Game.reset();
  THeadless& again = fixture.Start();
  EXPECT_EQ(again.Print("Pilot1").rfind("normal ", 0), 0u);
  EXPECT_EQ(again.Print("Pilot2").rfind("easy ", 0), 0u);
  EXPECT_EQ(again.Print("MessageCount"), "0");
  EXPECT_FALSE(again.Sound.Options().On);
  fixture.Game.reset();
  fixture.Folder.Write("options.txt", "sound off\r\nvolume 40\r\n");
  THeadless& older = fixture.Start();
  EXPECT_EQ(older.Print("Pilot2"), "person");
  EXPECT_EQ(older.Sound.Options().VolumePercent, 40);
}

TEST(Pilots, ThePersonsKeysDoNothingWhileAComputerFlies) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  game.Pilots.Choose(2, {TPilotLevel::Hard, 3});
  StartRound(game);
  game.KeyDown('S');
  game.KeyDown('Q');
  game.Frames(10);
  // Nothing to fight yet: the pilot only moves off from its partner, neither braking nor firing.
  EXPECT_EQ(game.Print("P2Brake"), "0");
  EXPECT_EQ(game.Print("P2Fire"), "0");
  game.Pilots.Choose(2, {TPilotLevel::Person, 3});
  game.KeyDown('W');
  game.Frames(1);
  EXPECT_EQ(game.Print("P2Accelerate"), "1");
}

TEST(Pilots, TheCommandLineAndTheScriptDriverChoosePilots) {
  auto parse = [](std::vector<std::string> words) {
    words.insert(words.begin(), "vantor");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
  };
  const TOptions options = parse({"--pilot", "2=normal", "--pilot=1=hard:42"});
  ASSERT_EQ(options.Pilots.size(), 2u);
  EXPECT_EQ(options.Pilots[0].Player, 2);
  EXPECT_EQ(options.Pilots[0].Choice, (TPilotChoice{TPilotLevel::Normal, std::nullopt}));
  EXPECT_EQ(options.Pilots[1].Choice, (TPilotChoice{TPilotLevel::Hard, 42u}));
  for (const char* bad : {"3=hard", "0=easy", "2=expert", "2", "2=hard:x", "2=hard:99999999999", "2 hard"})
    EXPECT_THROW(parse({"--pilot", bad}), TUsageError) << bad;

  GameFixture fixture;
  std::istringstream script("pilot 2 hard 7\nprint Pilot1 Pilot2\npilot 1 expert\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunScript(script, out, err), 2);
  EXPECT_EQ(out.str().substr(out.str().find("Pilot1")), "Pilot1=person\nPilot2=hard 7\n");
  EXPECT_NE(err.str().find("line 3"), std::string::npos);
}

// A round flown by two clock-seeded pilots, with asteroids and a change of pilot in the middle,
// plays back from its replay to the same sprites and the same picture; so does a round that people
// began, in which F8 hands player two to a computer in the middle.
TEST(Pilots, AReplayOfARoundWithPilotsIsTheSame) {
  struct Case {
    const char* Name;
    TPilotLevel One, Two;
  };
  const Case cases[] = {
      {"pilots from the start", TPilotLevel::Hard, TPilotLevel::Easy},
      {"a pilot from the middle", TPilotLevel::Person, TPilotLevel::Person},
  };
  for (const Case& c : cases) {
    GameFixture fixture;
    std::vector<std::string> live;
    std::string picture;
    {
      THeadless& game = fixture.Start();
      TScreenshots screenshots(*game.Form, game.Input);
      TRecorder recorder(*game.Form, game.Input, game.Clock, screenshots, {game.Pads, game.Sound, game.Pilots});
      game.Pilots.Choose(1, {c.One, std::nullopt});
      game.Pilots.Choose(2, {c.Two, std::nullopt});
      game.Clock.TimeOfDay = 123456;
      fixture.Form().AsteroidsOn = true;
      fixture.Form().AsteroidMax = 6;
      StartRound(game);
      game.Frames(1550);
      game.Key(vk::F8);
      game.Frames(150);
      live = game.SpriteLines();
      ASSERT_TRUE(game.Shot("live.bmp"));
      game.Key(vk::Escape);
      picture = fixture.Folder.Read("live.bmp");
    }
    fixture.Game.reset();
    fs::path replay;
    for (const auto& entry : fs::directory_iterator(fixture.Folder.Path / "replays")) replay = entry.path();
    const std::string recorded = fixture.Folder.Read(fs::relative(replay, fixture.Folder.Path).string());
    EXPECT_EQ(recorded.find("pilotseat 1 hard ") != std::string::npos, c.One == TPilotLevel::Hard) << c.Name;
    // Played on the script driver, stopped before the Escape.
    std::string script = recorded.substr(0, recorded.rfind("keydown Escape"));
    script += "sprites\nshot played.bmp\n";
    std::istringstream in(script);
    std::ostringstream out, err;
    ASSERT_EQ(RunScript(in, out, err), 0) << err.str();
    SetSettingsWriting(true);  // the replay's start switched it off
    std::vector<std::string> played;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("T", 0) == 0) played.push_back(line);
    EXPECT_EQ(played, live) << c.Name;
    EXPECT_EQ(fixture.Folder.Read("played.bmp"), picture) << c.Name;
  }
}

}  // namespace
