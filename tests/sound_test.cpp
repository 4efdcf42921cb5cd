// Sounds as the script driver reports them: each event of a round and of the menu starts its
// sound, one start per sound in a frame, panned by where it happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SpriteTesting.h"
#include "programs/Script.h"
#include "sound/SoundOutput.h"

namespace {

using Lines = std::vector<std::string>;

// A round whose frames pass through the input hub, as the timer's do, so each closes its sounds.
struct SoundRound : RoundFixture {
  SoundRound() { Headless().SoundLines(); }
  Lines Frame() {
    Headless().Frames(1);
    return Headless().SoundLines();
  }
  // An enemy that holds its fire, its box's top-left at pixel (x, y).
  TEnemy& EnemyAt(int x, int y, int32_t hitPoints) {
    TEnemy& enemy = *RoundFixture::EnemyAt(x, y);
    enemy.HitPoints = hitPoints;
    enemy.ReloadTime = INT32_MAX;
    return enemy;
  }
  // Player one's ship moved with its box's top-left to pixel (x, y).
  TMies& ParkPlayerOne(int x, int y) { return PlaceAt(PlayerOne(), x, y); }
};

TEST(Sounds, MenuMovesAndConfirmsButIdlesSilently) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  game.Frames(20);
  EXPECT_EQ(game.SoundLines(), Lines{});
  const std::pair<uint16_t, Lines> presses[] = {
      {vk::Down, {"SOUND menu-move 0"}},
      {vk::Up, {"SOUND menu-move 0"}},
      {vk::Return, {"SOUND menu-confirm 0"}},
  };
  for (const auto& [key, expected] : presses) {
    game.KeyDown(key);
    game.Frames(1);
    game.KeyUp(key);
    EXPECT_EQ(game.SoundLines(), expected) << "key " << key;
  }
  EXPECT_EQ(fixture.Form().ScreenState, ssPlaying);
}

// Ships 50 x 50; an enemy at x 295 has its centre at 320, the middle of the 640 px arena.
TEST(Sounds, EachEventOfARoundStartsItsSound) {
  struct Case {
    const char* What;
    std::function<void(SoundRound&)> Arrange;
    int FramesBefore;  // frames run silently before the one that sounds
    Lines Expected;
  };
  const Case cases[] = {
      {"player one fires",
       [](SoundRound& r) { r.ParkPlayerOne(295, 200).FrameCount = 100; r.Headless().KeyDown(vk::Space); }, 0,
       {"SOUND player-shot 0"}},
      {"an enemy fires",
       [](SoundRound& r) {
         TEnemy& enemy = r.EnemyAt(295, 300, 5);
         enemy.FrameCount = 100;
         enemy.ReloadTime = 1;
         Fire(enemy, false);
       }, 0, {"SOUND enemy-shot 0"}},
      {"a hit that the enemy survives",
       [](SoundRound& r) { r.EnemyAt(295, 300, 2); r.ShotAt(310, 310, true); }, 0, {"SOUND hit 0"}},
      {"an enemy destroyed",
       [](SoundRound& r) { r.EnemyAt(295, 300, 1); r.ShotAt(310, 310, true); }, 0, {"SOUND explosion 0"}},
      {"a player ship destroyed",
       [](SoundRound& r) { r.ParkPlayerOne(295, 300).HitPoints = 1; r.ShotAt(310, 310, false); }, 0,
       {"SOUND ship-lost 0"}},
      {"the warning", [](SoundRound& r) { r.Form->GameFrame = 999; }, 0, {"SOUND warning 0"}},
      {"the last enemy's explosion ends: won",
       [](SoundRound& r) { r.EnemyAt(295, 300, 0); }, 29, {"SOUND won 0"}},
      {"the last ship's explosion ends: lost",
       [](SoundRound& r) { r.PlayerOne().HitPoints = 0; r.PlayerTwo().HitPoints = 0; }, 29, {"SOUND lost 0"}},
  };
  for (const Case& c : cases) {
    SoundRound round;
    c.Arrange(round);
    for (int frame = 0; frame < c.FramesBefore; ++frame) EXPECT_EQ(round.Frame(), Lines{}) << c.What;
    EXPECT_EQ(round.Frame(), c.Expected) << c.What;
    EXPECT_EQ(round.Frame(), Lines{}) << c.What << ", once";
  }
}

TEST(Sounds, OneStartPerSoundAFrameAtItsFirstEventsPlace) {
  SoundRound round;
  // Three enemies hit in one frame, left to right in the engine's order, one of them destroyed.
  round.EnemyAt(0, 300, 5);
  round.EnemyAt(590, 300, 5);
  round.EnemyAt(295, 300, 1);
  round.ShotAt(10, 310, true);
  round.ShotAt(600, 310, true);
  round.ShotAt(310, 310, true);
  EXPECT_EQ(round.Frame(), (Lines{"SOUND hit -92", "SOUND explosion 0"}));
  EXPECT_EQ(round.Frame(), Lines{});
}

TEST(Sounds, EachShipsShotsAndHitsAreHeardInTheSameFrame) {
  struct Case {
    const char* What;
    std::function<void(SoundRound&)> Arrange;
    Lines Expected;
  };
  const Case cases[] = {
      {"both ships fire",
       [](SoundRound& r) {
         r.ParkPlayerOne(0, 200).FrameCount = 100;
         r.PlaceAt(r.PlayerTwo(), 590, 200).FrameCount = 100;
         r.Headless().KeyDown(vk::Space);
         r.Headless().KeyDown('Q');
       },
       {"SOUND player-shot -92", "SOUND player-shot 92"}},
      {"both ships hit, and an enemy",
       [](SoundRound& r) {
         r.ParkPlayerOne(0, 300).HitPoints = 5;
         r.PlaceAt(r.PlayerTwo(), 590, 300).HitPoints = 5;
         r.EnemyAt(295, 300, 5);
         r.ShotAt(10, 310, false);
         r.ShotAt(600, 310, false);
         r.ShotAt(310, 310, true);
       },
       {"SOUND hit -92", "SOUND hit 92", "SOUND hit 0"}},
  };
  for (const Case& c : cases) {
    SoundRound round;
    c.Arrange(round);
    Lines heard = round.Frame();
    std::sort(heard.begin(), heard.end());
    Lines expected = c.Expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected) << c.What;
  }
}

TEST(Sounds, PannedFromTheArenasLeftEdgeToItsRight) {
  // A 50 px ship against an edge has its centre 25 px in: -92 and 92 of the way across.
  const std::pair<int, const char*> places[] = {
      {0, "SOUND player-shot -92"}, {590, "SOUND player-shot 92"}, {295, "SOUND player-shot 0"}};
  for (const auto& [x, expected] : places) {
    SoundRound round;
    round.ParkPlayerOne(x, 200).FrameCount = 100;
    round.Headless().KeyDown(vk::Space);
    EXPECT_EQ(round.Frame(), Lines{expected});
  }
}

TEST(Sounds, ScriptDriverPrintsTheStartsSinceItsLastSounds) {
  TempGameFolder folder;
  folder.WriteDefaults();
  std::istringstream script(
      "frames 2\nsounds\nkeydown Down\nframes 1\nkeyup Down\nkeydown Up\nframes 1\nkeyup Up\nsounds\n"
      "sounds\nkey F5\nkeydown Down\nframes 1\nkeyup Down\nsounds\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunScript(script, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "SOUND menu-move 0\nSOUND menu-move 0\n") << "nothing starts once F5 turned sound off";
}

// What reaches the sound device: starts and cuts, by frame and owner slot.
struct RecordingOutput : TSoundOutput {
  Lines Said;
  void Start(std::size_t sound, int32_t, TSoundKey key) override {
    Said.push_back("start " + std::string(Sounds[sound].Name) + " " + std::to_string(key.Frame) + "/" + std::to_string(key.Slot));
  }
  void Cut(TSoundKey key) override { Said.push_back("cut " + std::to_string(key.Frame) + "/" + std::to_string(key.Slot)); }
  void SetVolume(int32_t) override {}
};

// A network game's correction runs its last frames again: each sound that survives is heard once,
// one the correction undid is cut, one only the corrected frames make starts then.
TEST(Sounds, FramesRunAgainStartOnlyNewSoundsAndCutTheUndoneOnes) {
  const TGameEventInfo shot{TGameEvent::PlayerShot, 320, 640, 1}, otherShot{TGameEvent::PlayerShot, 320, 640, 2},
      hit{TGameEvent::Hit, 320, 640, 0};
  using Frames = std::vector<std::vector<TGameEventInfo>>;
  // Frames 0 and 1 run first with player one's shot in frame 1; then both are run again.
  struct Case {
    const char* What;
    Frames Again;
    Lines Expected;
  };
  const Case cases[] = {
      {"the same frames", {{}, {shot}}, {}},
      {"the shot undone", {{}, {}}, {"cut 1/1"}},
      {"the shot a frame earlier", {{shot}, {}}, {"start player-shot 0/1", "cut 1/1"}},
      {"the other player's shot beside it", {{}, {shot, otherShot}}, {"start player-shot 1/2"}},
      {"a hit instead", {{}, {hit}}, {"cut 1/1", "start hit 1/6"}},
      {"only one frame run again", {{}}, {"cut 1/1"}},
  };
  for (const Case& c : cases) {
    GameFixture fixture;
    THeadless& game = fixture.Start();
    RecordingOutput output;
    game.Sound.SetOutput(&output);
    game.Sound.EndFrame();
    RaiseGameEvent(shot);
    game.Sound.EndFrame();
    EXPECT_EQ(output.Said, Lines{"start player-shot 1/1"});
    output.Said.clear();
    game.Sound.BeginRerun(2);
    for (const auto& frame : c.Again) {
      for (const TGameEventInfo& event : frame) RaiseGameEvent(event);
      game.Sound.EndFrame();
    }
    game.Sound.EndRerun();
    EXPECT_EQ(output.Said, c.Expected) << c.What;
    game.Sound.SetOutput(nullptr);
  }
}

}  // namespace
