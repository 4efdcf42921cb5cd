// One move pass over a crowded arena: collision scans through the grid against scans of every
// child, as the number of shots grows, with the shots spread out or piled on one spot.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/PeakRound.h"
#include "sprites/Ammo.h"

namespace {

// A small fixed generator, so every run measures the same scene.
class TSceneRandom {
 public:
  int32_t Below(int32_t range) {
    State = State * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int32_t>((State >> 33) % static_cast<uint64_t>(range));
  }

 private:
  uint64_t State = 42;
};

// A new round: the two player ships, 30 enemies that neither fire nor die, and the given number of
// shots spread over the arena, half of them the players', in flight in all directions. Every box
// stands where the draw pass would put it.
void BuildScene(TGameForm& form, int shots) {
  form.StartGame();
  form.GameFrame = 5000;  // past the wave schedule
  form.SquadronCount = 2;  // fighters
  TSpriteEngine& engine = form.DXSpriteEngine->Engine;
  MakePlayersSturdy(engine);
  TSceneRandom random;
  for (int i = 0; i < 30; ++i) {
    auto* enemy = new TEnemy(&engine);
    enemy->PosX = random.Below(64000 - enemy->Width * 100);
    enemy->PosY = random.Below(48000 - enemy->Height * 100);
    enemy->X = enemy->PosX / 100;
    enemy->Y = enemy->PosY / 100;
    enemy->ReloadTime = INT32_MAX;
    enemy->HitPoints = Sturdy;
  }
  for (int i = 0; i < shots; ++i) {
    auto* shot = new TAmmo(&engine);
    shot->PosX = random.Below(64000 - shot->Width * 100);
    shot->PosY = random.Below(48000 - shot->Height * 100);
    shot->X = shot->PosX / 100;
    shot->Y = shot->PosY / 100;
    shot->VelX = (random.Below(17) - 8) * 12;
    shot->VelY = (random.Below(17) - 8) * 12;
    shot->ArenaWidth = 64000;
    shot->ArenaHeight = 48000;
    shot->ByPlayer = i % 2 == 0;
  }
}

// The pile a ship leaves with a turn step above 64: its velocity unit is 0, so it never moves and
// every shot it fires stands on its centre. The round's 30 enemies stand around as above.
void BuildCrowd(TGameForm& form, int shots) {
  BuildScene(form, 0);
  TSpriteEngine& engine = form.DXSpriteEngine->Engine;
  TMies* ship = nullptr;
  for (TSprite* sprite : engine.Children()) {
    if (auto* player = dynamic_cast<TMies*>(sprite); player && player->IsPlayerOne) ship = player;
  }
  for (int i = 0; i < shots; ++i) {
    auto* shot = new TAmmo(&engine);
    shot->PosX = ship->PosX + ship->Width * 50 - shot->Width * 50;
    shot->PosY = ship->PosY + ship->Height * 50 - shot->Height * 50;
    shot->X = shot->PosX / 100;
    shot->Y = shot->PosY / 100;
    shot->ArenaWidth = 64000;
    shot->ArenaHeight = 48000;
    shot->ByPlayer = true;
  }
}

// Each iteration times one move pass over a freshly built scene.
template <void (*Build)(TGameForm&, int)>
void MovePass(benchmark::State& state, bool exhaustive) {
  GameFixture game;
  game.Start();
  TGameForm& form = game.Form();
  TSpriteEngine& engine = form.DXSpriteEngine->Engine;
  engine.ExhaustiveCollisions = exhaustive;
  for (auto _ : state) {
    state.PauseTiming();
    Build(form, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    engine.MoveAll(1);
  }
  state.counters["sprites"] = static_cast<double>(engine.Children().size());
}

void BM_MovePassGrid(benchmark::State& state) { MovePass<BuildScene>(state, false); }
void BM_MovePassEveryChild(benchmark::State& state) { MovePass<BuildScene>(state, true); }
BENCHMARK(BM_MovePassGrid)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovePassEveryChild)
    ->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CrowdMovePassGrid(benchmark::State& state) { MovePass<BuildCrowd>(state, false); }
void BM_CrowdMovePassEveryChild(benchmark::State& state) { MovePass<BuildCrowd>(state, true); }
BENCHMARK(BM_CrowdMovePassGrid)->Arg(1800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdMovePassEveryChild)->Arg(1800)->Unit(benchmark::kMillisecond);

}  // namespace
