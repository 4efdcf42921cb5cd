// The collision scan's broad phase: a uniform grid over the arena that hands a scan only the
// sprites of the kinds it asks for whose boxes can meet the scanner's box, in creation order.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "base/Rect.h"

class TSprite;

// Every sprite is of one collision kind, a number below CollisionKindCount that its class names;
// a scan asks for the kinds it can act on as a mask of bits, 1 << kind.
using TCollisionKind = uint8_t;
using TCollisionKinds = uint8_t;
constexpr TCollisionKind CollisionKindCount = 8;
constexpr TCollisionKind PlainKind = 0;  // a sprite whose class names no kind
constexpr TCollisionKinds EveryKind = 0xFF;
constexpr TCollisionKinds KindMask(TCollisionKind kind) {
  return static_cast<TCollisionKinds>(1u << kind);
}

// A sprite a gathering hands out, with its creation number.
struct TGridCandidate {
  uint64_t Order;
  TSprite* Sprite;
};

// What the grid keeps inside each sprite.
struct TGridSlot {
  uint64_t Order = 0;      // creation number: child order, since the child list only appends
  enum : uint8_t { Unfiled, InCells, Wide } Place = Unfiled;
  TCollisionKind Kind = PlainKind;  // the kind's layer it is filed in
  int32_t FirstColumn = 0, LastColumn = 0, FirstRow = 0, LastRow = 0;  // cells, inclusive
  TRect Box;               // the box the sprite is filed under
  int32_t TouchedAt = -1;  // index in the grid's list of sprites to file anew, or -1
};

// Sprites are filed lazily: a sprite that joins or whose box may have changed is touched, and
// the next gathering files every touched sprite anew from its GetBounds. So the grid is exact for
// every box as long as GetBounds derives the box from X, Y, Width and Height alone.
//
// Cells cover the arena; coordinates beyond it are clamped onto the border cells, so sprites far
// outside cost no more than any other. A box covering many cells goes to a list of wide sprites
// that every gathering looks through instead.
//
// Each kind has its own layer of cells, so a scan never walks past sprites it does not ask for:
// a pile of shots on one spot costs the scans that ignore shots nothing.
class TSpriteGrid {
 public:
  TSpriteGrid() = default;
  TSpriteGrid(const TSpriteGrid&) = delete;
  TSpriteGrid& operator=(const TSpriteGrid&) = delete;

  // The engine, when a sprite joins (with its creation number) and when it is destroyed.
  void Join(TSprite* sprite, uint64_t order);
  void Leave(TSprite* sprite);
  // The sprite's box may have changed (X, Y, Width or Height was written), or its kind.
  void Touch(TSprite* sprite);
  // The engine's ClearSprites: forgets every sprite without looking at them.
  void Clear();

  // The collision scan: lays the cells over the arena (filing every sprite of `everyone` anew
  // when the arena has changed), files the touched sprites, then lists in creation order every
  // sprite of the `kinds` with a creation number after `after` and before `limit` whose box
  // overlaps `box`.
  void Gather(const TRect& arena, const std::vector<TSprite*>& everyone, const TRect& box,
              TCollisionKinds kinds, uint64_t after, uint64_t limit,
              std::vector<TGridCandidate>& found);
  // Counts every touch and every departure: a scan whose gathering is older than a change
  // gathers again.
  uint64_t Changes() const { return ChangeCount; }

 private:
  struct TCellRange {
    int32_t FirstColumn, LastColumn, FirstRow, LastRow;
  };
  // The sprites filed in a cell and their boxes, kept apart so a gathering runs through the
  // boxes alone.
  struct TCell {
    std::vector<TRect> Boxes;
    std::vector<TGridCandidate> Sprites;
    void Add(TSprite* sprite, const TRect& box);
    void Erase(const TSprite* sprite);
    void Refresh(const TSprite* sprite, const TRect& box);
    void Clear();
  };
  // One kind's sprites. The cells are laid when the first sprite of the kind is filed.
  struct TLayer {
    std::vector<TCell> Cells;  // row by row
    TCell WideSprites;
  };
  TRect Arena;
  bool LaidOut = false;
  int32_t ColumnShift = 0, RowShift = 0;  // cells are 2^ColumnShift x 2^RowShift pixels
  int32_t Columns = 0, Rows = 0;
  std::array<TLayer, CollisionKindCount> Layers;
  std::vector<TSprite*> Touched;
  uint64_t ChangeCount = 0;

  void Layout(const TRect& arena, const std::vector<TSprite*>& everyone);
  void FileTouched();
  void File(TSprite* sprite);
  void Unfile(TSprite* sprite);
  TCellRange CellsOf(const TRect& box) const;
  int32_t Column(int64_t pixel) const;
  int32_t Row(int64_t pixel) const;
  TCell& Cell(TLayer& layer, int32_t column, int32_t row) {
    return layer.Cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) +
                       static_cast<std::size_t>(column)];
  }
};
