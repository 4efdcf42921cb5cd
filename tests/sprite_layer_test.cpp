// The sprite layer: list order, the move, collision, dead and draw passes, the pixel test, and
// ownership of the sprites.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "platform/ImageList.h"
#include "spritelayer/Sprite.h"

namespace {

using Log = std::vector<std::string>;

// A sprite that writes down what the passes do to it and can act from inside them.
class Probe : public TImageSprite {
 public:
  Probe(TSpriteEngine* engine, std::string name, Log& log, int x = 0, int y = 0, int size = 10)
      : TImageSprite(engine), Name(std::move(name)), Events(log) {
    X = x;
    Y = y;
    Width = Height = size;
  }
  ~Probe() override { Events.push_back("gone " + Name); }
  std::string Name;
  Log& Events;
  bool RefusesHits = false;
  std::function<void()> OnAdvance, OnRender;
  std::function<void(TSprite*, bool&)> OnCollided;

  void Advance(int moveCount) override {
    Events.push_back("move " + Name + " " + std::to_string(moveCount));
    if (OnAdvance) OnAdvance();
  }
  void Render() override {
    Events.push_back("draw " + Name);
    if (OnRender) OnRender();
  }
  void Collided(TSprite* other, bool& done) override {
    Events.push_back("hit " + static_cast<Probe*>(other)->Name);
    if (OnCollided) OnCollided(other, done);
  }
  bool HitTest(TSprite* other) override { return !RefusesHits && TImageSprite::HitTest(other); }
};

std::vector<std::string> Names(const std::vector<TSprite*>& list) {
  std::vector<std::string> names;
  for (TSprite* sprite : list) names.push_back(static_cast<Probe*>(sprite)->Name);
  return names;
}

TEST(SpriteLists, ChildrenInCreationOrderNewestDrawnFirst) {
  Log log;
  TSpriteEngine engine;
  new Probe(&engine, "a", log);
  auto* b = new Probe(&engine, "b", log);
  new Probe(&engine, "c", log);
  EXPECT_EQ(Names(engine.Children()), (Log{"a", "b", "c"}));
  EXPECT_EQ(Names(engine.DrawList()), (Log{"c", "b", "a"}));

  // A sprite destroyed directly leaves every list, the dead list included.
  b->MarkDead();
  delete b;
  EXPECT_EQ(Names(engine.Children()), (Log{"a", "c"}));
  EXPECT_EQ(Names(engine.DrawList()), (Log{"c", "a"}));
  engine.RemoveDead();
  EXPECT_EQ(engine.Children().size(), 2u);
}

TEST(SpriteLists, MoveAllSkipsSpritesBornInThePassButMovesTheMarked) {
  Log log;
  TSpriteEngine engine;
  auto* a = new Probe(&engine, "a", log);
  auto* b = new Probe(&engine, "b", log);
  a->MarkDead();
  b->OnAdvance = [&] {
    if (engine.Children().size() == 2) new Probe(&engine, "shot", log);
  };
  engine.MoveAll(1);
  EXPECT_EQ(log, (Log{"move a 1", "move b 1"}));
  log.clear();
  engine.RemoveDead();
  engine.MoveAll(1);
  EXPECT_EQ(log, (Log{"gone a", "move b 1", "move shot 1"}));
}

TEST(SpriteLists, MarkDeadTwiceDestroysOnceAndClearingEmptiesEverything) {
  Log log;
  {
    TSpriteEngine engine;
    auto* a = new Probe(&engine, "a", log);
    new Probe(&engine, "b", log);
    a->MarkDead();
    a->MarkDead();
    EXPECT_TRUE(a->Deaded());
    engine.RemoveDead();
    EXPECT_EQ(log, (Log{"gone a"}));
    engine.RemoveDead();

    auto* c = new Probe(&engine, "c", log);
    c->MarkDead();
    engine.ClearSprites();
    EXPECT_TRUE(engine.Children().empty());
    EXPECT_TRUE(engine.DrawList().empty());
    engine.RemoveDead();  // the cleared dead list holds nothing to destroy twice
    new Probe(&engine, "d", log);
  }
  // The engine's end destroys what is left.
  EXPECT_EQ(log, (Log{"gone a", "gone b", "gone c", "gone d"}));
}

TEST(SpriteCollisions, OnlySharedInteriorCounts) {
  struct Case {
    int x, y;
    bool touches;
  };
  const Case cases[] = {{10, 0, false}, {9, 0, true},  {-10, 0, false}, {-9, 0, true},
                        {0, 10, false}, {0, 9, true},  {0, -10, false}, {3, -9, true},
                        {10, 10, false}};
  for (const Case& c : cases) {
    Log log;
    TSpriteEngine engine;
    auto* shot = new Probe(&engine, "shot", log);
    new Probe(&engine, "ship", log, c.x, c.y);
    EXPECT_EQ(shot->CheckCollisions(), c.touches ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(log.size(), c.touches ? 1u : 0u) << c.x << "," << c.y;
  }
}

TEST(SpriteCollisions, ScanFollowsCreationOrderAndTellsOnlyTheScanner) {
  Log log;
  TSpriteEngine engine;
  new Probe(&engine, "first", log);
  auto* scanner = new Probe(&engine, "scanner", log);
  auto* dead = new Probe(&engine, "dead", log);
  auto* refusing = new Probe(&engine, "refusing", log);
  new Probe(&engine, "last", log);
  new Probe(&engine, "far", log, 500, 500);
  dead->MarkDead();             // the marked are still candidates
  refusing->RefusesHits = true;  // its own HitTest says no, so the pair does not count
  EXPECT_EQ(scanner->CheckCollisions(), 3);
  EXPECT_EQ(log, (Log{"hit first", "hit dead", "hit last"}));

  // Done ends the scan; so does the scanner marking itself.
  log.clear();
  scanner->OnCollided = [](TSprite*, bool& done) { done = true; };
  EXPECT_EQ(scanner->CheckCollisions(), 1);
  scanner->OnCollided = [&](TSprite*, bool&) { scanner->MarkDead(); };
  EXPECT_EQ(scanner->CheckCollisions(), 1);
  EXPECT_EQ(log, (Log{"hit first", "hit first"}));

  // A marked scanner does not scan at all.
  EXPECT_EQ(scanner->CheckCollisions(), 0);
}

// A 24-bit BMP of the given size, each pixel from the function.
std::vector<unsigned char> Bitmap(int width, int height, const std::function<TColor(int, int)>& at) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const int pixelBytes = rowBytes * height;
  std::vector<unsigned char> bmp(54 + pixelBytes, 0);
  auto put32 = [&](int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bmp[offset + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  bmp[26] = 1;
  bmp[28] = 24;
  put32(34, static_cast<uint32_t>(pixelBytes));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const TColor colour = at(x, y);
      unsigned char* pixel = &bmp[54 + (height - 1 - y) * rowBytes + x * 3];
      pixel[0] = colour.B;
      pixel[1] = colour.G;
      pixel[2] = colour.R;
    }
  }
  return bmp;
}

constexpr TColor White{255, 255, 255};

// The headless game for its image list: a 10 x 10 ring (black inside, the key) and a 1-pixel dot.
struct PixelFixture : ::testing::Test {
  GameFixture Game;
  TPictureCollectionItem* Ring = nullptr;
  TPictureCollectionItem* Dot = nullptr;
  Log Events;
  TSpriteEngine Engine;
  void SetUp() override {
    Game.Start();
    TDXImageList& images = *Game.Form().DXImageList;
    const auto ring = Bitmap(10, 10, [](int x, int y) {
      return (x == 0 || y == 0 || x == 9 || y == 9) ? White : clBlack;
    });
    const auto dot = Bitmap(1, 1, [](int, int) { return White; });
    Ring = &images.Add("ring", ring.data(), ring.size(), true, clBlack);
    Dot = &images.Add("dot", dot.data(), dot.size(), true, clBlack);
    images.RestoreAll();
  }
  Probe* Make(const char* name, TPictureCollectionItem* image, bool exact, int x, int y,
              int size) {
    auto* sprite = new Probe(&Engine, name, Events, x, y, size);
    sprite->Image = image;
    sprite->PixelExact = exact;
    return sprite;
  }
};

TEST_F(PixelFixture, PixelExactHitNeedsOpaquePixelsOfBothPictures) {
  Probe* ring = Make("ring", Ring, true, 0, 0, 10);
  Probe* dot = Make("dot", Dot, false, 4, 4, 2);
  EXPECT_FALSE(ring->HitTest(dot));  // the dot lies in the ring's see-through middle
  EXPECT_TRUE(dot->HitTest(ring));   // the dot itself is not pixel-exact
  EXPECT_EQ(dot->CheckCollisions(), 0);
  dot->X = 0;
  EXPECT_TRUE(ring->HitTest(dot));
  EXPECT_EQ(dot->CheckCollisions(), 1);

  // Two pixel-exact rings hit where their borders cross, down to a single corner pixel.
  Probe* other = Make("other", Ring, true, 2, 2, 10);
  dot->X = 500;
  EXPECT_TRUE(ring->HitTest(other));
  other->X = other->Y = 9;
  EXPECT_TRUE(ring->HitTest(other));
  other->X = other->Y = 10;
  EXPECT_FALSE(ring->HitTest(other));  // drawing rectangles only touch
}

TEST_F(PixelFixture, PictureIsComparedCentredOnTheBox) {
  // Box offset by (Width - ImageWidth) div 2, truncated toward zero.
  struct Case {
    int ringBoxX, ringBoxSize, dotX;
    bool hit;
  };
  const Case cases[] = {
      {3, 4, 0, true},    // box 3..7, picture 0..10: the dot meets the left border
      {3, 10, 0, false},  // no offset: the picture starts at 3
      {3, 5, 0, false},   // (5 - 10) div 2 is -2, so the picture starts at 1
      {3, 5, 1, true},
  };
  for (const Case& c : cases) {
    Probe* ring = Make("ring", Ring, true, c.ringBoxX, 3, c.ringBoxSize);
    Probe* dot = Make("dot", Dot, false, c.dotX, 4, 1);
    EXPECT_EQ(ring->HitTest(dot), c.hit) << c.ringBoxX << " " << c.ringBoxSize << " " << c.dotX;
    delete ring;
    delete dot;
  }
}

TEST_F(PixelFixture, NonImageSpritesAlwaysPass) {
  Probe* ring = Make("ring", Ring, true, 0, 0, 10);
  TSprite plain(&Engine);
  plain.X = plain.Y = 4;
  plain.Width = plain.Height = 2;
  EXPECT_TRUE(ring->HitTest(&plain));
}

TEST_F(PixelFixture, DefaultRenderDrawsThePictureCentredOnTheBox) {
  TGameForm& form = Game.Form();
  Engine.Surface = form.DXDraw->Surface();
  Engine.SurfaceRect = {0, 0, 640, 480};
  TImageSprite* sprite = new TImageSprite(&Engine);
  sprite->Image = Dot;
  sprite->X = sprite->Y = 10;
  sprite->Width = sprite->Height = 6;
  form.DXDraw->FillSurface(0);
  Engine.DrawAll();
  auto red = [&](int x, int y) {
    uint8_t r, g, b;
    Engine.Surface->GetPixelRGB(x, y, r, g, b);
    return r;
  };
  EXPECT_EQ(red(12, 12), 255);  // 10 + (6 - 1) div 2
  EXPECT_EQ(red(11, 11), 0);
  EXPECT_EQ(red(13, 13), 0);
}

TEST(SpriteDrawing, DrawsOnlyWithASurfaceAndOnlyWhatMeetsIt) {
  Log log;
  TSpriteEngine engine;
  new Probe(&engine, "inside", log, 630, 470);
  new Probe(&engine, "right", log, 640, 0);
  new Probe(&engine, "above", log, 0, -10);
  new Probe(&engine, "corner", log, -9, -9);
  engine.DrawAll();
  EXPECT_TRUE(log.empty());

  TDirectDrawSurface surface(nullptr);
  engine.Surface = &surface;
  engine.SurfaceRect = {0, 0, 640, 480};
  engine.DrawAll();
  EXPECT_EQ(log, (Log{"draw corner", "draw inside"}));
}

TEST(SpriteDrawing, SpriteBornInTheDrawPassShiftsTheRestBack) {
  Log log;
  TSpriteEngine engine;
  TDirectDrawSurface surface(nullptr);
  engine.Surface = &surface;
  engine.SurfaceRect = {0, 0, 640, 480};
  new Probe(&engine, "oldest", log);
  auto* middle = new Probe(&engine, "middle", log);
  new Probe(&engine, "newest", log);
  middle->OnRender = [&] {
    if (engine.Children().size() == 3) new Probe(&engine, "rock", log);
  };
  engine.DrawAll();
  // The creator is visited again and the oldest, now past the count, is left out.
  EXPECT_EQ(log, (Log{"draw newest", "draw middle", "draw middle"}));
}

TEST(SpriteDrawing, EngineBindsToTheDisplaySurface) {
  GameFixture game;
  game.Start();
  TGameForm& form = game.Form();
  TSpriteEngine& engine = form.DXSpriteEngine->Engine;
  ASSERT_NE(form.DXDraw->Surface(), nullptr);
  EXPECT_EQ(engine.Surface, form.DXDraw->Surface());
  EXPECT_EQ(engine.SurfaceRect.Right, 640);
  EXPECT_EQ(engine.SurfaceRect.Bottom, 480);
  form.DXDraw->FinalizeDisplay();
  EXPECT_EQ(engine.Surface, nullptr);
  form.DXDraw->InitializeDisplay();
  EXPECT_EQ(engine.Surface, form.DXDraw->Surface());
}

}  // namespace
