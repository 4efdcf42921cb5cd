// Snapshots: a saved frame restored runs on exactly as before, on random whole rounds checked by
// synctest at several depths; a field left out of the restore is found and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <utility>

#include "Fixture.h"
#include "base/KeyCodes.h"
#include "programs/Script.h"
#include "programs/SyncTest.h"
#include "shell/FunctionKeys.h"
#include "snapshot/Archive.h"
#include "sprites/Mies.h"

namespace {

class TRoundRandom {
 public:
  explicit TRoundRandom(uint64_t seed) : State(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Below(uint32_t range) {
    State = State * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>((State >> 33) % range);
  }
  int32_t Pick(std::initializer_list<int32_t> values) {
    return values.begin()[Below(static_cast<uint32_t>(values.size()))];
  }

 private:
  uint64_t State;
};

ShipParams ExtremeParams(TRoundRandom& random) {
  ShipParams params;
  params.MaxSpeed = random.Pick({0, 1, 5, 20, 200});
  params.Accelerate = random.Pick({0, 10, 120, 1000});
  params.Brake = random.Pick({0, 5, 500});
  params.TurnStep = random.Pick({1, 4, 8, 64, 65, 100, 255});
  params.ReloadTime = random.Pick({0, 0, 1, 3, 20});
  params.HitPoints = random.Pick({1, 5, 40, 1000});
  return params;
}

const char* const ConsoleCommands[][3] = {
    {"asteroid", "max", "9"}, {"x wing", "max speed", "8"}, {"game logic", "max fps", "45"},
    {"asteroid", "bounce", "true"}, {"tie fighter", "turning", "0"}, {"game logic", "ship size", "1"}};

// What a round showed the driver: the sprites after every frame, the sounds, the end.
struct TSeen {
  std::vector<std::string> Lines;
};

// A round at extreme settings with asteroids, both players' keys, function keys, console commands
// and focus changes; the frame count jumps ahead to each wave so both come within a few hundred
// frames. With a depth, synctest checks every frame; `leftOut` is a field its restore skips. With
// `pilots`, computer pilots fly both ships beside the keys.
TSeen PlayRandomRound(uint64_t seed, int depth, std::string& failure, const std::string& leftOut = "",
                      bool pilots = false) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  TGameForm& form = fixture.Form();
  TRoundRandom random(seed);
  form.XWingParams = ExtremeParams(random);
  form.TieFigParams = ExtremeParams(random);
  form.TieDefParams = ExtremeParams(random);
  form.ShipSize = random.Pick({1, 2, 5});
  form.AsteroidsOn = true;
  form.AsteroidMax = random.Pick({1, 5, 30});
  if (pilots) {
    game.Pilots.Choose(1, {TPilotLevel::Hard, static_cast<uint32_t>(seed)});
    game.Pilots.Choose(2, {TPilotLevel::Easy, std::nullopt});
  }
  TSyncTest sync(game);
  sync.State.LeftOut = leftOut;
  sync.SetDepth(depth);
  TSeen seen;
  game.Input.Taps.push_back([&](const TInputEvent& event) {
    if (event.Kind != TInputEvent::Frame || sync.RunningAgain()) return;
    for (const std::string& line : game.SpriteLines()) seen.Lines.push_back(line);
  });

  game.Frames(1 + static_cast<int>(random.Below(3)));
  game.KeyDown(vk::Return);
  game.Frames(1);
  game.KeyUp(vk::Return);
  const uint16_t keys[] = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Space, 'W', 'A', 'S', 'D', 'Q'};
  for (int step = 0; step < 120; ++step) {
    // A jump is no event: the frames kept from before it could not lead here.
    for (const auto& [jumpStep, frame] : {std::pair{15, 990}, std::pair{35, 1495}, std::pair{75, 3495}})
      if (step == jumpStep) {
        form.GameFrame = frame;
        sync.SetDepth(depth);
      }
    const uint32_t roll = random.Below(100);
    if (roll < 60) {
      const uint16_t key = keys[random.Below(std::size(keys))];
      if (random.Below(2)) game.KeyDown(key, random.Below(8) == 0 ? ssShift : 0);
      else game.KeyUp(key);
    } else if (roll < 64) {
      const uint16_t toggles[] = {KeyStatistics, KeyFrameCap, KeyColourDepth, KeySoundOnOff};
      game.Key(toggles[random.Below(std::size(toggles))]);
    } else if (roll < 66) {
      const auto& command = ConsoleCommands[random.Below(std::size(ConsoleCommands))];
      game.Key(vk::Insert);
      game.Key(vk::Tab);
      game.Type(command[0]);
      game.Key(vk::Return);
      game.Type(command[1]);
      game.Key(vk::Return);
      game.Type(command[2]);
      game.Key(vk::Insert);
    } else if (roll < 67) {
      game.Focus(false);
      game.Frames(2);
      game.Focus(true);
    }
    game.Clock.TimeOfDay = random.Below(86400000);  // asteroids are seeded from it
    game.Frames(1 + static_cast<int>(random.Below(3)));
    if (!sync.Failure().empty()) break;
  }
  for (const std::string& line : game.SoundLines()) seen.Lines.push_back(line);
  for (const char* field : {"ScreenState", "GameFrame", "EnemiesAlive", "SquadronCount", "MessageText[0]", "ShowStats"})
    seen.Lines.push_back(std::string(field) + "=" + game.Print(field));
  failure = sync.Failure();
  return seen;
}

void ExpectRoundsPass(int depth, std::initializer_list<uint64_t> seeds, bool pilots = false) {
  for (uint64_t seed : seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string failure;
    const TSeen alone = PlayRandomRound(seed, 0, failure, "", pilots);
    const TSeen checked = PlayRandomRound(seed, depth, failure, "", pilots);
    EXPECT_EQ(failure, "");
    // Running frames again shows, sounds and changes nothing of its own.
    EXPECT_EQ(checked.Lines, alone.Lines);
    // Both waves came.
    EXPECT_NE(std::find(alone.Lines.begin(), alone.Lines.end(), "SquadronCount=10"), alone.Lines.end());
  }
}

TEST(Snapshots, RandomRoundsPassSynctestOne) { ExpectRoundsPass(1, {1, 4}); }
TEST(Snapshots, RandomRoundsPassSynctestTwo) { ExpectRoundsPass(2, {2, 5}); }
TEST(Snapshots, RandomRoundsPassSynctestEight) { ExpectRoundsPass(8, {3}); }
TEST(Snapshots, RoundsFlownByComputerPilotsPassSynctest) { ExpectRoundsPass(3, {6}, true); }

// Caught, and named where nothing else differs first (player two's fire shows in the shots first).
TEST(Snapshots, AFieldLeftOutOfTheRestoreIsCaught) {
  struct Case {
    const char* Field;
    const char* Named;
  };
  for (const Case& c : {Case{"GameFrame", "GameFrame: "}, Case{"P2Fire", ""}, Case{"MessageClock", "MessageClock: "}}) {
    SCOPED_TRACE(c.Field);
    std::string failure;
    PlayRandomRound(1, 2, failure, c.Field);
    EXPECT_NE(failure.find("synctest 2: frame "), std::string::npos) << failure;
    EXPECT_NE(failure.find(c.Named), std::string::npos) << failure;
  }
}

TEST(Snapshots, FirstDifferenceNamesASpritesMemberAndSavesReuseTheBuffer) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  game.KeyDown(vk::Return);
  game.Frames(2);
  game.KeyUp(vk::Return);
  TGameState state(fixture.Form(), game.Input, &game.Sound, &game.Pads);
  TSnapshot before, after;
  state.Save(before);
  EXPECT_EQ(FirstDifference(before, before), "");
  auto* ship = dynamic_cast<TMies*>(fixture.Form().DXSpriteEngine->Engine.Children().at(1));
  ASSERT_NE(ship, nullptr);
  ship->PosY = ship->PosY + 7;
  const uint8_t* buffer = after.Bytes.data();
  state.Save(after);
  buffer = after.Bytes.data();
  state.Save(after);
  EXPECT_EQ(after.Bytes.data(), buffer);
  const std::string difference = FirstDifference(before, after);
  EXPECT_EQ(difference.rfind("TMies 1.PosY: ", 0), 0u) << difference;

  state.Load(before);
  EXPECT_EQ(ship->PosY + 7, dynamic_cast<TMies*>(fixture.Form().DXSpriteEngine->Engine.Children().at(1))->PosY + 7);
  TSnapshot again;
  state.Save(again);
  EXPECT_EQ(FirstDifference(before, again), "");
}

// The shared game leaves this machine's view alone: the statistics F2 turned on stay on, while the
// round goes back; the whole game takes the view back too. Neither reads the other's snapshots.
TEST(Snapshots, TheSharedScopeLeavesThisMachinesViewAsItIs) {
  struct Case {
    TSnapshotScope Scope;
    const char* StatsAfterLoad;
  };
  for (const Case& c : {Case{TSnapshotScope::Whole, "0"}, Case{TSnapshotScope::Shared, "1"}}) {
    GameFixture fixture;
    THeadless& game = fixture.Start();
    game.KeyDown(vk::Return);
    game.Frames(2);
    game.KeyUp(vk::Return);
    const bool whole = c.Scope == TSnapshotScope::Whole;
    TGameState state(fixture.Form(), game.Input, whole ? &game.Sound : nullptr, whole ? &game.Pads : nullptr,
                     whole ? &game.Pilots : nullptr, c.Scope);
    TSnapshot before;
    state.Save(before);
    const std::string frame = game.Print("GameFrame");
    game.Key(KeyStatistics);
    game.Frames(5);
    ASSERT_NE(game.Print("GameFrame"), frame);
    state.Load(before);
    EXPECT_EQ(game.Print("GameFrame"), frame);
    EXPECT_EQ(game.Print("ShowStats"), c.StatsAfterLoad);

    TGameState other(fixture.Form(), game.Input, nullptr, nullptr, nullptr,
                     whole ? TSnapshotScope::Shared : TSnapshotScope::Whole);
    EXPECT_THROW(other.Load(before), TSnapshotError);
  }
}

TEST(Snapshots, TheScriptCommandChecksAndRefusesBadDepths) {
  TempGameFolder folder;
  folder.WriteDefaults();
  struct Case {
    const char* Script;
    int Exit;
    const char* Error;
  };
  const Case cases[] = {
      {"synctest 3\nkeydown Return\nframes 2\nkeyup Return\nframes 40\nsynctest 0\nframes 5\nprint GameFrame\n", 0, ""},
      {"synctest -1\n", 2, "line 1: not a frame count: '-1'\n"},
      {"synctest 601\n", 2, "line 1: synctest goes back at most 600 frames\n"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.Script);
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(in, out, err), c.Exit) << c.Script;
    EXPECT_EQ(err.str(), c.Error);
  }
}

}  // namespace
