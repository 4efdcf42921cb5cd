// The sprite layer: sprites with boxes, the engine's child, draw and dead lists, and the move,
// collision, dead and draw passes.
#pragma once
#include <cstdint>
#include <vector>

class TSpriteEngine;
class TPictureCollectionItem;
class TDirectDrawSurface;
class TDXDraw;

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// Rectangles overlap only when they share interior; touching edges do not count.
bool OverlapRect(const TRect& a, const TRect& b);

class TSprite {
 public:
  // Joins the engine's child list and draw list at once.
  explicit TSprite(TSpriteEngine* parent);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  double X = 0, Y = 0;
  int32_t Width = 0, Height = 0;
  int32_t Z = 0;

  TSpriteEngine* Engine() const { return Parent; }
  bool Deaded() const { return Dead; }
  // Marks the sprite for the next dead pass; marking again does nothing.
  void MarkDead();
  // Raises Collided on this sprite for each sprite it touches; returns the number of hits.
  int CheckCollisions();

  virtual void Collided(TSprite* other, bool& done);
  virtual void Render();
  virtual void Advance(int moveCount);
  virtual TRect GetBounds() const;
  virtual bool HitTest(TSprite* other);

 private:
  TSpriteEngine* Parent;
  bool Dead = false;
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
  // while Surface is null.
  TDirectDrawSurface* Surface = nullptr;
  TRect SurfaceRect;

 private:
  friend class TSprite;
  std::vector<TSprite*> ChildList, DrawOrder, DeadList;
  void Add(TSprite* sprite);
  void Remove(TSprite* sprite);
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
