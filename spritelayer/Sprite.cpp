// The sprite layer: list keeping, the move, collision, dead and draw passes, and the pixel test.
#include "spritelayer/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/DXDraw.h"
#include "platform/ImageList.h"
#include "base/Int32.h"

namespace {

// Truncates a pixel coordinate toward zero; values past the 32-bit range are held at its ends so
// the conversion never leaves the defined range.
int32_t TruncatePixel(double value) {
  constexpr double lowest = std::numeric_limits<int32_t>::min();
  constexpr double highest = std::numeric_limits<int32_t>::max();
  // Every collision scan asks for every box, so the usual case comes first.
  if (value > lowest - 1.0 && value < highest + 1.0) return static_cast<int32_t>(value);
  if (std::isnan(value)) return 0;
  return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

template <typename T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) list.erase(found);
}

}  // namespace

TSprite::TSprite(TSpriteEngine* parent) : Parent(parent) { Parent->Add(this); }

TSprite::~TSprite() { Parent->Remove(this); }

void TSprite::MarkDead() {
  if (Dead) return;
  Dead = true;
  Parent->DeadList.push_back(this);
}

void TSprite::Refile() {
  if (Listed) Parent->Grid.Touch(this);
}

void TSprite::SetCollisionKind(TCollisionKind kind) {
  if (kind >= CollisionKindCount || kind == Kind) return;
  Kind = kind;
  Refile();
}

int TSprite::CheckCollisions() {
  if (Dead) return 0;
  const TRect box = GetBounds();
  const TCollisionKinds kinds = ScanKinds();
  return Parent->ExhaustiveCollisions ? ScanEveryChild(box, kinds)
                                      : ScanGridCandidates(box, kinds);
}

void TSprite::Visit(TSprite* other, const TRect& box, TCollisionKinds kinds, int& hits,
                    bool& done) {
  if (other == this) return;
  if (!OverlapRect(other->GetBounds(), box)) return;
  if (!HitTest(other) || !other->HitTest(this)) return;
  if ((kinds & KindMask(other->Kind)) != 0) ++hits;
  Collided(other, done);
  if (Dead) done = true;
}

int TSprite::ScanEveryChild(const TRect& box, TCollisionKinds kinds) {
  const std::vector<TSprite*>& children = Parent->ChildList;
  const std::size_t count = children.size();
  int hits = 0;
  bool done = false;
  for (std::size_t i = 0; i < count && i < children.size() && !done; ++i)
    Visit(children[i], box, kinds, hits, done);
  return hits;
}

// Visits what the exhaustive scan would find overlapping among the kinds asked for, in the same
// order: the grid lists those children overlapping the box in creation order, up to the count at
// the start (children only append, so a creation number below the next one at the start is a
// position below the count). Whenever a box or a kind changes or a sprite leaves during the scan,
// the rest is gathered anew after the last candidate visited.
int TSprite::ScanGridCandidates(const TRect& box, TCollisionKinds kinds) {
  TSpriteEngine& engine = *Parent;
  if (engine.ScanLists.size() <= engine.ScanDepth) engine.ScanLists.emplace_back();
  std::vector<TGridCandidate>& candidates = engine.ScanLists[engine.ScanDepth];
  struct DepthGuard {
    std::size_t& Depth;
    explicit DepthGuard(std::size_t& depth) : Depth(depth) { ++Depth; }
    ~DepthGuard() { --Depth; }
  } nested(engine.ScanDepth);

  const uint64_t limit = engine.NextOrder;
  uint64_t after = 0;
  int hits = 0;
  bool done = false;
  while (!done) {
    engine.Grid.Gather(engine.GridArena(), engine.ChildList, box, kinds, after, limit,
                       candidates);
    const uint64_t changes = engine.Grid.Changes();
    for (const TGridCandidate& candidate : candidates) {
      if (done || engine.Grid.Changes() != changes) break;
      after = candidate.Order;
      Visit(candidate.Sprite, box, kinds, hits, done);
    }
    if (engine.Grid.Changes() == changes) break;  // the candidates were good to the end
  }
  return hits;
}

void TSprite::Collided(TSprite*, bool&) {}
void TSprite::Render() {}
void TSprite::Advance(int) {}

TRect TSprite::GetBounds() const {
  const int32_t left = TruncatePixel(X);
  const int32_t top = TruncatePixel(Y);
  return {left, top, WrapAdd(left, Width), WrapAdd(top, Height)};
}

bool TSprite::HitTest(TSprite*) { return true; }

TRect TImageSprite::DrawRect() const {
  const TRect box = GetBounds();
  const int32_t imageWidth = ImageWidth(Image);
  const int32_t imageHeight = ImageHeight(Image);
  const int32_t left = WrapAdd(box.Left, WrapSub(Width, imageWidth) / 2);
  const int32_t top = WrapAdd(box.Top, WrapSub(Height, imageHeight) / 2);
  return {left, top, WrapAdd(left, imageWidth), WrapAdd(top, imageHeight)};
}

int32_t TImageSprite::PatternIndex() const { return WrapAdd(TruncatePixel(AnimPos), AnimStart); }

void TImageSprite::Render() {
  if (Image == nullptr) return;  // nothing to draw yet
  const TRect at = DrawRect();
  DrawImage(Image, Engine()->Surface, at.Left, at.Top, PatternIndex());
}

bool TImageSprite::HitTest(TSprite* other) {
  if (!PixelExact) return true;
  auto* otherImage = dynamic_cast<TImageSprite*>(other);
  if (otherImage == nullptr) return true;
  // Without a picture there is no pixel that could meet.
  if (Image == nullptr || otherImage->Image == nullptr) return false;
  const TRect mine = DrawRect();
  const TRect theirs = otherImage->DrawRect();
  if (!OverlapRect(mine, theirs)) return false;
  const int32_t left = std::max(mine.Left, theirs.Left);
  const int32_t right = std::min(mine.Right, theirs.Right);
  const int32_t top = std::max(mine.Top, theirs.Top);
  const int32_t bottom = std::min(mine.Bottom, theirs.Bottom);
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = left; x < right; ++x) {
      if (!Image->IsKeyPixel(x - mine.Left, y - mine.Top) &&
          !otherImage->Image->IsKeyPixel(x - theirs.Left, y - theirs.Top)) {
        return true;
      }
    }
  }
  return false;
}

TSpriteEngine::~TSpriteEngine() { ClearSprites(); }

void TSpriteEngine::Add(TSprite* sprite) {
  ChildList.push_back(sprite);
  Grid.Join(sprite, NextOrder++);
  // Before the first entry of equal or greater Z: the newest of equal Z comes first.
  auto place = std::find_if(DrawOrder.begin(), DrawOrder.end(),
                            [&](const TSprite* listed) { return listed->Z >= sprite->Z; });
  DrawOrder.insert(place, sprite);
}

void TSpriteEngine::Remove(TSprite* sprite) {
  // The dead pass and ClearSprites have taken their sprites out already.
  if (sprite->Listed) {
    EraseOne(ChildList, sprite);
    EraseOne(DrawOrder, sprite);
    Grid.Leave(sprite);
    sprite->Listed = false;
  }
  EraseOne(DeadList, sprite);
}

TRect TSpriteEngine::GridArena() const {
  const bool surfaced = SurfaceRect.Right > SurfaceRect.Left && SurfaceRect.Bottom > SurfaceRect.Top;
  return surfaced ? SurfaceRect : TRect{0, 0, 640, 480};
}

void TSpriteEngine::MoveAll(int moveCount) {
  const std::size_t count = ChildList.size();
  for (std::size_t i = 0; i < count && i < ChildList.size(); ++i) ChildList[i]->Advance(moveCount);
}

void TSpriteEngine::RemoveDead() {
  if (DeadList.empty()) return;
  // Take the dead out of the lists in one sweep, so no deletion searches them again.
  std::vector<TSprite*> doomed;
  doomed.swap(DeadList);
  auto isDead = [](const TSprite* sprite) { return sprite->Deaded(); };
  std::erase_if(ChildList, isDead);
  std::erase_if(DrawOrder, isDead);
  for (TSprite* sprite : doomed) {
    Grid.Leave(sprite);
    sprite->Listed = false;
  }
  for (TSprite* sprite : doomed) delete sprite;
}

void TSpriteEngine::DrawAll() {
  if (Surface == nullptr) return;
  // Read afresh at each position: a sprite created by a draw step shifts the rest back.
  const std::size_t count = DrawOrder.size();
  for (std::size_t i = 0; i < count && i < DrawOrder.size(); ++i) {
    TSprite* sprite = DrawOrder[i];
    if (OverlapRect(sprite->GetBounds(), SurfaceRect)) sprite->Render();
  }
}

void TSpriteEngine::ClearSprites() {
  std::vector<TSprite*> doomed;
  doomed.swap(ChildList);
  DrawOrder.clear();
  DeadList.clear();
  Grid.Clear();
  for (TSprite* sprite : doomed) sprite->Listed = false;
  for (TSprite* sprite : doomed) delete sprite;
}

void TSpriteEngine::Restore(const std::vector<TRestored>& children, const std::vector<uint32_t>& drawOrder,
                            uint64_t nextOrder) {
  // Listed marks the sprites to destroy: every child that is not kept.
  for (TSprite* sprite : ChildList) sprite->Listed = true;
  for (const TRestored& kept : children) kept.Sprite->Listed = false;
  Doomed.clear();
  for (TSprite* sprite : ChildList)
    if (sprite->Listed) Doomed.push_back(sprite);

  Grid.Clear();
  ChildList.clear();
  DeadList.clear();
  for (const TRestored& kept : children) {
    TSprite& sprite = *kept.Sprite;
    sprite.Listed = true;
    sprite.Dead = kept.Dead;
    sprite.GridSlot = TGridSlot{};
    ChildList.push_back(&sprite);
    if (kept.Dead) DeadList.push_back(&sprite);
    Grid.Join(&sprite, kept.Order);
  }
  DrawOrder.clear();
  for (uint32_t position : drawOrder) DrawOrder.push_back(children[position].Sprite);
  NextOrder = nextOrder;

  for (TSprite* sprite : Doomed) sprite->Listed = false;
  for (TSprite* sprite : Doomed) delete sprite;
  Doomed.clear();
}

void TDXSpriteEngine::SurfaceChanged() {
  Engine.Surface = Draw.Surface();
  Engine.SurfaceRect = Engine.Surface != nullptr
                           ? TRect{0, 0, Draw.Display.Width, Draw.Display.Height}
                           : TRect{};
}
