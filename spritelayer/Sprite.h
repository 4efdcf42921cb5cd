// The sprite layer: sprites with boxes, the engine's child, draw and dead lists, and the move,
// collision, dead and draw passes.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "base/Rect.h"
#include "spritelayer/SpriteGrid.h"

class TSpriteEngine;
class TPictureCollectionItem;
class TDirectDrawSurface;
class TDXDraw;

class TSprite {
 public:
  // Joins the engine's child list and draw list at once.
  explicit TSprite(TSpriteEngine* parent);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // A field of the box: reads and writes like its value; a write that changes it tells the
  // collision grid, which files the sprite anew before the next scan.
  template <typename T>
  class TBoxField {
   public:
    TBoxField(TSprite* owner, T value) : Owner(owner), Value(value) {}
    TBoxField(const TBoxField&) = delete;
    TBoxField& operator=(const TBoxField& other) { return *this = other.Value; }
    TBoxField& operator=(T value) {
      if (!(value == Value)) {
        Value = value;
        Owner->Refile();
      }
      return *this;
    }
    operator T() const { return Value; }

   private:
    TSprite* Owner;
    T Value;
  };

  TBoxField<double> X{this, 0}, Y{this, 0};
  TBoxField<int32_t> Width{this, 0}, Height{this, 0};
  int32_t Z = 0;

  TSpriteEngine* Engine() const { return Parent; }
  bool Deaded() const { return Dead; }
  // Marks the sprite for the next dead pass; marking again does nothing.
  void MarkDead();
  // Raises Collided on this sprite for each sprite of the kinds its scan acts on that it touches;
  // returns the number of those hits.
  int CheckCollisions();

  // What this sprite is to the scans of others.
  TCollisionKind CollisionKind() const { return Kind; }
  // The kinds this sprite's Collided can do anything with: its scan skips every other sprite,
  // untested. A class whose Collided acts on some kinds only names them here.
  virtual TCollisionKinds ScanKinds() const { return EveryKind; }

  virtual void Collided(TSprite* other, bool& done);
  virtual void Render();
  virtual void Advance(int moveCount);
  // An override must derive the box from X, Y, Width and Height alone: the collision grid files
  // a sprite anew only when one of them changes.
  virtual TRect GetBounds() const;
  virtual bool HitTest(TSprite* other);

 protected:
  // Below CollisionKindCount (another number is ignored); the class's constructor names it once.
  void SetCollisionKind(TCollisionKind kind);

 private:
  friend class TSpriteEngine;
  friend class TSpriteGrid;
  TSpriteEngine* Parent;
  bool Dead = false;
  bool Listed = true;  // still in the engine's child and draw lists and in its grid
  TCollisionKind Kind = PlainKind;
  TGridSlot GridSlot;
  // The box or the kind changed: the grid files the sprite anew before the next scan.
  void Refile();
  // The scan's two ways of visiting the candidates: every child, or those of the kinds asked for
  // that the grid hands out.
  int ScanEveryChild(const TRect& box, TCollisionKinds kinds);
  int ScanGridCandidates(const TRect& box, TCollisionKinds kinds);
  // One candidate, the same for both: the box test, both hit tests and the callback; a hit counts
  // when the candidate is of the kinds asked for.
  void Visit(TSprite* other, const TRect& box, TCollisionKinds kinds, int& hits, bool& done);
};

class TImageSprite : public TSprite {
 public:
  using TSprite::TSprite;
  TPictureCollectionItem* Image = nullptr;
  bool PixelExact = false;
  double AnimPos = 0;
  int32_t AnimStart = 0;

  // The image at natural size, unrotated, centred on the box.
  TRect DrawRect() const;
  // The pattern drawn and compared: the whole animation position plus the first frame.
  int32_t PatternIndex() const;
  void Render() override;
  bool HitTest(TSprite* other) override;
};

class TSpriteEngine {
 public:
  TSpriteEngine() = default;
  ~TSpriteEngine();
  TSpriteEngine(const TSpriteEngine&) = delete;
  TSpriteEngine& operator=(const TSpriteEngine&) = delete;

  void MoveAll(int moveCount);
  void RemoveDead();
  void DrawAll();
  void ClearSprites();

  // Children in creation order; the draw list ordered by Z, newest first among equals.
  const std::vector<TSprite*>& Children() const { return ChildList; }
  const std::vector<TSprite*>& DrawList() const { return DrawOrder; }

  // The surface drawn on and its rectangle; set by the display binding. DrawAll does nothing
  // while Surface is null. The collision grid lies over the surface rectangle (640 x 480 while
  // there is none).
  TDirectDrawSurface* Surface = nullptr;
  TRect SurfaceRect;

  // Collision scans visit every child instead of asking the grid, and test and call back every
  // pair they touch, of the kinds a scan skips too, so the tests can check that skipping changes
  // nothing. Only the tests that prove the two ways alike, and the benchmarks that compare them,
  // set it.
  bool ExhaustiveCollisions = false;

  // Snapshots: each child's creation number and the next one, and the lists put back as a saved
  // game had them. Restoring takes `children` in child order (each marked dead or not), the draw
  // list as positions in `children`, and destroys every sprite of the engine not among them; the
  // collision grid files them all anew before the next scan.
  struct TRestored {
    TSprite* Sprite;
    uint64_t Order;
    bool Dead;
  };
  uint64_t CreationNumber(const TSprite& sprite) const { return sprite.GridSlot.Order; }
  uint64_t NextCreationNumber() const { return NextOrder; }
  void Restore(const std::vector<TRestored>& children, const std::vector<uint32_t>& drawOrder,
               uint64_t nextOrder);

 private:
  friend class TSprite;
  std::vector<TSprite*> ChildList, DrawOrder, DeadList;
  TSpriteGrid Grid;
  uint64_t NextOrder = 1;  // creation number of the next sprite
  // One candidate list per scan in progress: a Collided may run another sprite's scan.
  std::deque<std::vector<TGridCandidate>> ScanLists;
  std::size_t ScanDepth = 0;
  std::vector<TSprite*> Doomed;  // Restore's sprites to destroy, kept for its buffer
  void Add(TSprite* sprite);
  void Remove(TSprite* sprite);
  TRect GridArena() const;
};

// The form's sprite-engine component, bound to the display's back surface.
class TDXSpriteEngine {
 public:
  explicit TDXSpriteEngine(TDXDraw& draw) : Draw(draw) {}
  TSpriteEngine Engine;
  // Called when the display initialises or finalises.
  void SurfaceChanged();
 private:
  TDXDraw& Draw;
};
