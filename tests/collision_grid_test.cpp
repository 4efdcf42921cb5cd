// The collision grid hands every scan exactly the pairs the exhaustive scan tests, in the same
// order, less those of kinds the scan does not act on: random worlds of sprites that move, resize,
// change kind, fly far off, are born and die inside the passes and the scans; and the grid's edge
// cases one by one.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "spritelayer/Sprite.h"

namespace {

// A well-mixed number from a few inputs, so both worlds draw the same choices.
uint64_t Mix(uint64_t a, uint64_t b, uint64_t c) {
  uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull ^
               (c + 0x85EBCA77C2B2AE63ull) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  x *= 0xD6E8FEB86659FD93ull;
  return x ^ (x >> 32);
}

// What happened, in order: (what, who, with whom or how many).
enum Event : int { Scan, Test, Hit, Hits, Born };
using Trace = std::vector<std::array<int64_t, 3>>;

struct World;

// A sprite that acts from a seeded script: each choice depends on the seed, the frame, the
// sprite and how many choices it has made, never on memory addresses. It is of one of four kinds;
// some act on a few kinds only, and for the others their callbacks do nothing at all, as the
// grid's scan assumes when it skips them.
class Actor : public TSprite {
 public:
  Actor(World& world, int id);
  int Id;
  uint64_t Choices = 0;
  TCollisionKinds ActsOn = EveryKind;
  void Advance(int) override;
  void Collided(TSprite* other, bool& done) override;
  bool HitTest(TSprite* other) override;
  TCollisionKinds ScanKinds() const override { return ActsOn; }
  void BecomeKind(uint64_t kind) { SetCollisionKind(static_cast<TCollisionKind>(kind)); }
  int ScanNoted();  // CheckCollisions, kept on the world's list of scans while it runs

 private:
  World& Home;
  uint64_t Roll(uint64_t range);
  void Act(int scanDepth);
  void PlaceRandomly(TSprite& sprite);
  bool ActsOnKindOf(const TSprite* other) const {
    return (ActsOn & KindMask(other->CollisionKind())) != 0;
  }
};

struct World {
  uint64_t Seed = 0;
  uint64_t Frame = 0;
  int NextId = 0;
  int ScanDepth = 0;
  std::vector<const Actor*> Scanners;  // the scans in progress, innermost last
  std::size_t MostSprites = 200;
  Trace Events;
  TSpriteEngine Engine;
  Actor* Make() { return new Actor(*this, NextId++); }
  Actor* Child(uint64_t pick) {
    const auto& children = Engine.Children();
    return children.empty() ? nullptr : static_cast<Actor*>(children[pick % children.size()]);
  }
};

Actor::Actor(World& world, int id) : TSprite(&world.Engine), Id(id), Home(world) {
  Home.Events.push_back({Born, id, 0});
  BecomeKind(Roll(4));
  if (Roll(3) == 0) ActsOn = static_cast<TCollisionKinds>(Roll(16));
}

int Actor::ScanNoted() {
  Home.Scanners.push_back(this);
  const int hits = CheckCollisions();
  Home.Scanners.pop_back();
  return hits;
}

uint64_t Actor::Roll(uint64_t range) {
  return Mix(Home.Seed ^ (Home.Frame << 20), static_cast<uint64_t>(Id), Choices++) % range;
}

// Mostly ordinary boxes over and around the arena; now and then an empty, inverted, huge or far
// one, or a position past the 32-bit range.
void Actor::PlaceRandomly(TSprite& sprite) {
  const uint64_t kind = Roll(40);
  if (kind == 0) {
    constexpr double far[] = {1e12, -1e12, 3e9, -3e9, std::numeric_limits<double>::quiet_NaN()};
    sprite.X = far[Roll(5)];
    sprite.Y = far[Roll(5)];
  } else if (kind == 1) {
    constexpr int32_t wide[] = {0, 2000000000, INT32_MAX, -2000000000};
    sprite.Width = wide[Roll(4)];
    sprite.Height = static_cast<int32_t>(Roll(3)) * 1000 - 1000;
  } else if (kind <= 4) {
    sprite.Width = static_cast<int32_t>(Roll(3)) - 1;  // -1, 0 or 1
    sprite.Height = static_cast<int32_t>(Roll(3)) - 1;
  } else {
    sprite.X = static_cast<double>(Roll(760)) - 60 + (Roll(4) == 0 ? 0.5 : 0.0);
    sprite.Y = static_cast<double>(Roll(600)) - 60;
    if (Roll(3) == 0) {
      sprite.Width = static_cast<int32_t>(Roll(70)) - 5;
      sprite.Height = static_cast<int32_t>(Roll(70)) - 5;
    }
  }
}

void Actor::Act(int scanDepth) {
  switch (Roll(10)) {
    case 0: PlaceRandomly(*this); break;
    case 1:
      if (Actor* other = Home.Child(Roll(1000))) PlaceRandomly(*other);
      break;
    case 2:
    case 6:
      if (Home.Engine.Children().size() < Home.MostSprites) PlaceRandomly(*Home.Make());
      break;
    case 3:
      if (Actor* other = Home.Child(Roll(1000)); other && Roll(3) == 0) other->MarkDead();
      break;
    case 4:
      if (Actor* other = Home.Child(Roll(1000)); other && scanDepth < 3) {
        Home.Events.push_back({Hits, other->Id, other->ScanNoted()});
      }
      break;
    case 7:
      if (Actor* other = Home.Child(Roll(1000))) other->BecomeKind(Roll(4));
      break;
    case 5:
      X = X + static_cast<double>(Roll(9)) - 4;
      Y = Y + static_cast<double>(Roll(9)) - 4;
      break;
    default: break;
  }
}

void Actor::Advance(int) {
  if (Roll(4) != 0) Act(0);
  if (Roll(30) == 0) MarkDead();
  if (Roll(10) < 8) {
    Home.Events.push_back({Scan, Id, 0});
    Home.Events.push_back({Hits, Id, ScanNoted()});
  }
  if (Roll(4) == 0) Act(0);
}

void Actor::Collided(TSprite* other, bool& done) {
  if (!ActsOnKindOf(other)) return;
  Home.Events.push_back({Hit, Id, static_cast<Actor*>(other)->Id});
  ++Home.ScanDepth;
  if (Roll(3) == 0) Act(Home.ScanDepth);
  --Home.ScanDepth;
  if (Roll(15) == 0) done = true;
  if (Roll(25) == 0) MarkDead();
}

bool Actor::HitTest(TSprite* other) {
  const int otherId = static_cast<Actor*>(other)->Id;
  const Actor* scanner = Home.Scanners.back();
  if (scanner->ActsOnKindOf(scanner == this ? other : this))
    Home.Events.push_back({Test, Id, otherId});
  return Mix(Home.Seed, static_cast<uint64_t>(Id), static_cast<uint64_t>(otherId)) % 6 != 0;
}

// Where two traces part, with the events just before, for the failure message.
std::string FirstDifference(const Trace& grid, const Trace& everyChild) {
  std::size_t at = 0;
  while (at < grid.size() && at < everyChild.size() && grid[at] == everyChild[at]) ++at;
  if (at == grid.size() && at == everyChild.size()) return "none";
  std::ostringstream text;
  auto describe = [&text](const Trace& trace, std::size_t index) {
    if (index >= trace.size()) {
      text << " (end)";
      return;
    }
    text << " " << trace[index][0] << ":" << trace[index][1] << "," << trace[index][2];
  };
  text << "event " << at << "; before:";
  for (std::size_t i = at >= 8 ? at - 8 : 0; i < at; ++i) describe(grid, i);
  text << "; grid";
  describe(grid, at);
  text << ", every child";
  describe(everyChild, at);
  return text.str();
}

// Every sprite's whole state, in child order.
std::vector<std::array<double, 7>> Snapshot(const TSpriteEngine& engine) {
  std::vector<std::array<double, 7>> sprites;
  for (TSprite* sprite : engine.Children()) {
    const TRect box = sprite->GetBounds();
    sprites.push_back({static_cast<double>(static_cast<Actor*>(sprite)->Id),
                       static_cast<double>(box.Left), static_cast<double>(box.Top),
                       static_cast<double>(box.Right), static_cast<double>(box.Bottom),
                       sprite->Deaded() ? 1.0 : 0.0,
                       static_cast<double>(sprite->CollisionKind())});
  }
  return sprites;
}

TEST(CollisionGridSameness, RandomWorldsTestTheSamePairsInTheSameOrder) {
  // The arenas the grid lies over: the display, none (its default), and an odd one.
  const TRect arenas[] = {{0, 0, 640, 480}, {}, {-100, -50, 300, 200}, {0, 0, 1, 1}};
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::array<World, 2> worlds;
    worlds[1].Engine.ExhaustiveCollisions = true;
    for (World& world : worlds) {
      world.Seed = seed;
      world.MostSprites = 60 + seed * 20;
      for (int i = 0; i < 40; ++i) {
        Actor* actor = world.Make();
        actor->X = static_cast<double>(Mix(seed, i, 1) % 640);
        actor->Y = static_cast<double>(Mix(seed, i, 2) % 480);
        actor->Width = static_cast<int32_t>(Mix(seed, i, 3) % 40) + 1;
        actor->Height = static_cast<int32_t>(Mix(seed, i, 4) % 40) + 1;
      }
    }
    std::size_t checked = 0;
    for (uint64_t frame = 0; frame < 150; ++frame) {
      for (World& world : worlds) {
        world.Frame = frame;
        world.Engine.SurfaceRect = arenas[(frame / 40 + seed) % 4];
        world.Engine.MoveAll(1);
        world.Engine.RemoveDead();
      }
      ASSERT_EQ(FirstDifference(worlds[0].Events, worlds[1].Events), "none") << "frame " << frame;
      ASSERT_EQ(Snapshot(worlds[0].Engine), Snapshot(worlds[1].Engine)) << "frame " << frame;
      checked += worlds[0].Events.size();
      for (World& world : worlds) world.Events.clear();
    }
    EXPECT_GT(checked, 20000u);  // the world stayed busy
  }
}

// --- The grid's edge cases, each checked against the exhaustive scan of the same scene. ---

// A plain sprite with a box and a log of what it hit.
class Box : public TSprite {
 public:
  Box(TSpriteEngine* engine, double x, double y, int32_t width, int32_t height)
      : TSprite(engine) {
    X = x;
    Y = y;
    Width = width;
    Height = height;
  }
  std::vector<TSprite*> Hits;
  std::function<void(TSprite*, bool&)> OnCollided;
  std::function<void()> OnAdvance;
  void Collided(TSprite* other, bool& done) override {
    Hits.push_back(other);
    if (OnCollided) OnCollided(other, done);
  }
  void Advance(int) override {
    if (OnAdvance) OnAdvance();
  }
};

// The hits of one scan through the grid, after checking the exhaustive scan finds the same.
std::vector<TSprite*> GridHits(TSpriteEngine& engine, Box& scanner) {
  engine.ExhaustiveCollisions = true;
  scanner.Hits.clear();
  scanner.CheckCollisions();
  const std::vector<TSprite*> everyChild = scanner.Hits;
  engine.ExhaustiveCollisions = false;
  scanner.Hits.clear();
  scanner.CheckCollisions();
  EXPECT_EQ(scanner.Hits, everyChild);
  return scanner.Hits;
}

TEST(CollisionGridEdges, BoxesMeetOrMissAsTheirRectanglesDo) {
  // Cells are 8 x 32 pixels from the arena's corner: 8, 16, 32 and 64 are cell borders.
  struct Case {
    const char* what;
    double x, y;
    int32_t width, height;
    bool hit;  // against a 10 x 10 box at (16, 32)
  };
  const double huge = 1e12;
  const Case cases[] = {
      {"ends on a cell border, touching", 6, 32, 10, 10, false},
      {"ends one pixel past a cell border", 7, 32, 10, 10, true},
      {"starts on the border where the other ends", 26, 32, 8, 8, false},
      {"touching from above across a row border", 16, 22, 10, 10, false},
      {"one pixel into the row above", 16, 23, 10, 10, true},
      {"wider than many cells, crossing it", -100, 35, 800, 2, true},
      {"taller than the arena, beside it", 30, 0, 4, 4000, false},
      {"covering the whole arena and more", -1000, -1000, 5000, 5000, true},
      {"zero size inside it", 20, 40, 0, 0, true},
      {"zero size on its left edge", 16, 40, 0, 0, false},
      {"zero width crossing it", 20, 0, 0, 100, true},
      {"inverted box within it", 24, 40, -6, -6, true},
      {"inverted box reaching over it", 30, 45, -20, -20, false},
      {"far right, its right edge wrapping past the 32-bit end", huge, 35, 100, 10, false},
      {"far left", -huge, 35, 100, 10, false},
      {"far below", 20, huge, 10, 10, false},
      {"at no number", std::numeric_limits<double>::quiet_NaN(), 35, 20, 10, true},  // at 0
      {"fractional position truncated onto the border", 25.9, 32, 5, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSpriteEngine engine;
    engine.SurfaceRect = {0, 0, 640, 480};
    auto* scanner = new Box(&engine, 16, 32, 10, 10);
    auto* other = new Box(&engine, c.x, c.y, c.width, c.height);
    EXPECT_EQ(GridHits(engine, *scanner).size(), c.hit ? 1u : 0u);
    // The same pair seen from the other side.
    other->Hits.clear();
    engine.ExhaustiveCollisions = false;
    other->CheckCollisions();
    EXPECT_EQ(other->Hits.size(), c.hit ? 1u : 0u);
  }
}

TEST(CollisionGridEdges, FarAwaySpritesPileOnTheBorderCellsAndStillMissEachOther) {
  TSpriteEngine engine;
  engine.SurfaceRect = {0, 0, 640, 480};
  std::vector<Box*> far;
  for (int i = 0; i < 300; ++i) {
    const double spread = 1e6 * (i + 1);
    far.push_back(new Box(&engine, (i % 2 ? spread : -spread), spread * 0.5, 50, 50));
  }
  // A box from far up and left to past the arena: the cells it is filed in are clamped to the
  // grid, and it meets the inside box and many of the far ones.
  auto* stretched = new Box(&engine, -2e9, -2e9, INT32_MAX, INT32_MAX);
  auto* inside = new Box(&engine, 300, 200, 20, 20);
  EXPECT_GT(GridHits(engine, *stretched).size(), 100u);
  EXPECT_EQ(GridHits(engine, *inside), std::vector<TSprite*>{stretched});
  EXPECT_EQ(GridHits(engine, *far[7]), std::vector<TSprite*>{stretched});
  EXPECT_TRUE(GridHits(engine, *far[299]).empty());
  far[8]->X = far[7]->X + 10;
  far[8]->Y = far[7]->Y;
  EXPECT_EQ(GridHits(engine, *far[7]), (std::vector<TSprite*>{far[8], stretched}));
}

TEST(CollisionGridEdges, BoxesChangedAnywhereAreSeenByTheNextScanAndTheRestOfThisOne) {
  TSpriteEngine engine;
  engine.SurfaceRect = {0, 0, 640, 480};
  auto* scanner = new Box(&engine, 100, 100, 20, 20);
  auto* first = new Box(&engine, 105, 105, 5, 5);
  auto* mover = new Box(&engine, 500, 400, 5, 5);
  auto* grower = new Box(&engine, 300, 100, 0, 0);
  auto* leaver = new Box(&engine, 110, 110, 5, 5);
  EXPECT_EQ(GridHits(engine, *scanner), (std::vector<TSprite*>{first, leaver}));

  // The first hit moves a later sprite in, widens another across and sends the last away: the
  // rest of the same scan sees all three changes, as the exhaustive scan does.
  scanner->OnCollided = [&](TSprite* other, bool&) {
    if (other != first) return;
    mover->X = 101;
    mover->Y = 101;
    grower->X = 0;
    grower->Width = 640;
    grower->Height = 20;
    leaver->X = 10000;
  };
  EXPECT_EQ(GridHits(engine, *scanner), (std::vector<TSprite*>{first, mover, grower}));
  scanner->OnCollided = nullptr;

  // A box resized to nothing and moved back in between scans.
  first->Width = 0;
  first->Height = 0;
  leaver->X = 110;
  EXPECT_EQ(GridHits(engine, *scanner), (std::vector<TSprite*>{first, mover, grower, leaver}));

  // A later sprite moved in by the last candidate's callback still counts in the same scan.
  auto* late = new Box(&engine, 600, 10, 5, 5);
  scanner->OnCollided = [&](TSprite* other, bool&) {
    if (other == leaver) late->X = 101, late->Y = 101;
  };
  for (bool exhaustive : {true, false}) {
    late->X = 600;
    late->Y = 10;
    engine.ExhaustiveCollisions = exhaustive;
    scanner->Hits.clear();
    scanner->CheckCollisions();
    EXPECT_EQ(scanner->Hits, (std::vector<TSprite*>{first, mover, grower, leaver, late}));
  }
  scanner->OnCollided = nullptr;
  late->X = 600;

  // A new arena lays the cells anew.
  engine.SurfaceRect = {-1000, -1000, 5000, 3000};
  EXPECT_EQ(GridHits(engine, *scanner), (std::vector<TSprite*>{first, mover, grower, leaver}));
  late->X = 101;
  EXPECT_EQ(GridHits(engine, *scanner),
            (std::vector<TSprite*>{first, mover, grower, leaver, late}));
}

TEST(CollisionGridEdges, SpritesBornAndMarkedInThePassAreCandidatesAsTheRulesSay) {
  TSpriteEngine engine;
  engine.SurfaceRect = {0, 0, 640, 480};
  auto* shooter = new Box(&engine, 0, 0, 10, 10);
  auto* scanner = new Box(&engine, 200, 200, 20, 20);
  auto* victim = new Box(&engine, 205, 205, 5, 5);
  Box* shot = nullptr;
  Box* bornInScan = nullptr;
  std::vector<std::vector<TSprite*>> scans;
  // The shooter fires into the scanner's box and marks the victim, before the scanner moves.
  shooter->OnAdvance = [&] {
    shot = new Box(&engine, 210, 210, 3, 15);
    victim->MarkDead();
  };
  // A sprite born inside a scan is past the scan's count, but the next scan meets it.
  scanner->OnCollided = [&](TSprite*, bool&) {
    if (bornInScan == nullptr) bornInScan = new Box(&engine, 200, 200, 5, 5);
  };
  scanner->OnAdvance = [&] {
    for (bool exhaustive : {true, false}) {
      engine.ExhaustiveCollisions = exhaustive;
      scanner->Hits.clear();
      scanner->CheckCollisions();
      scans.push_back(scanner->Hits);
    }
  };
  engine.MoveAll(1);
  ASSERT_EQ(scans.size(), 2u);
  EXPECT_EQ(scans[0], (std::vector<TSprite*>{victim, shot}));  // the marked are still candidates
  EXPECT_EQ(scans[1], (std::vector<TSprite*>{victim, shot, bornInScan}));
  EXPECT_EQ(engine.Children().size(), 5u);

  // The dead pass takes the victim out of the grid as well.
  engine.RemoveDead();
  scanner->OnAdvance = nullptr;
  shooter->OnAdvance = nullptr;
  EXPECT_EQ(GridHits(engine, *scanner), (std::vector<TSprite*>{shot, bornInScan}));
  engine.ClearSprites();
  auto* alone = new Box(&engine, 200, 200, 20, 20);
  EXPECT_TRUE(GridHits(engine, *alone).empty());
}

}  // namespace
