// The collision grid: filing boxes into cells over the arena and gathering a scan's candidates.
#include "spritelayer/SpriteGrid.h"

#include <algorithm>

#include "spritelayer/Sprite.h"

namespace {

// Cells 8 pixels wide and 32 high at least (measured best of the sizes from 4 to 64): a shot's
// box, 3 x 15, then meets about two cells, and a cell holds few boxes that miss it.
constexpr int32_t SmallestColumnShift = 3;
constexpr int32_t SmallestRowShift = 5;
constexpr int64_t MostCellsAcross = 256;  // a larger arena gets larger cells, not more of them
constexpr int64_t MostCellsOfOne = 256;   // a box covering more cells is kept in the wide list

// The pixels whose cells a box is filed in, along one axis: from the first to the last pixel of
// the box, or for an empty or inverted box the span between its two edges. Two boxes that
// overlap always have spans that share a pixel (left1 < right2 and left2 < right1 put left1 at or
// before right2 - 1 and left2 at or before right1 - 1), so they always share a cell.
struct Span {
  int64_t First, Last;
};
Span SpanOf(int32_t from, int32_t to) {
  const int64_t last = static_cast<int64_t>(to) - 1;
  return {std::min<int64_t>(from, last), std::max<int64_t>(from, last)};
}

std::vector<TGridCandidate>::iterator Find(std::vector<TGridCandidate>& list, const TSprite* sprite) {
  return std::find_if(list.begin(), list.end(),
                      [sprite](const TGridCandidate& listed) { return listed.Sprite == sprite; });
}

}  // namespace

void TSpriteGrid::TCell::Add(TSprite* sprite, const TRect& box) {
  Sprites.push_back({sprite->GridSlot.Order, sprite});
  Boxes.push_back(box);
}

void TSpriteGrid::TCell::Erase(const TSprite* sprite) {
  const auto found = Find(Sprites, sprite);
  if (found == Sprites.end()) return;
  const auto at = found - Sprites.begin();
  *found = Sprites.back();
  Sprites.pop_back();
  Boxes[static_cast<std::size_t>(at)] = Boxes.back();
  Boxes.pop_back();
}

void TSpriteGrid::TCell::Refresh(const TSprite* sprite, const TRect& box) {
  const auto found = Find(Sprites, sprite);
  if (found != Sprites.end()) Boxes[static_cast<std::size_t>(found - Sprites.begin())] = box;
}

void TSpriteGrid::TCell::Clear() {
  Sprites.clear();
  Boxes.clear();
}

void TSpriteGrid::Join(TSprite* sprite, uint64_t order) {
  sprite->GridSlot.Order = order;
  Touch(sprite);
}

void TSpriteGrid::Touch(TSprite* sprite) {
  ++ChangeCount;
  TGridSlot& slot = sprite->GridSlot;
  if (slot.TouchedAt >= 0) return;
  slot.TouchedAt = static_cast<int32_t>(Touched.size());
  Touched.push_back(sprite);
}

void TSpriteGrid::Leave(TSprite* sprite) {
  ++ChangeCount;
  TGridSlot& slot = sprite->GridSlot;
  if (slot.TouchedAt >= 0) {
    TSprite* moved = Touched.back();
    Touched[static_cast<std::size_t>(slot.TouchedAt)] = moved;
    moved->GridSlot.TouchedAt = slot.TouchedAt;
    Touched.pop_back();
    slot.TouchedAt = -1;
  }
  Unfile(sprite);
}

void TSpriteGrid::Clear() {
  ++ChangeCount;
  for (TLayer& layer : Layers) {
    for (TCell& cell : layer.Cells) cell.Clear();
    layer.WideSprites.Clear();
  }
  Touched.clear();
}

void TSpriteGrid::Gather(const TRect& arena, const std::vector<TSprite*>& everyone,
                         const TRect& box, TCollisionKinds kinds, uint64_t after, uint64_t limit,
                         std::vector<TGridCandidate>& found) {
  Layout(arena, everyone);
  FileTouched();
  found.clear();
  auto listed = [&](const TGridCandidate& candidate) {
    return candidate.Order > after && candidate.Order < limit;
  };
  const TCellRange range = CellsOf(box);
  for (TCollisionKind kind = 0; kind < CollisionKindCount; ++kind) {
    if ((kinds & KindMask(kind)) == 0) continue;
    TLayer& layer = Layers[kind];
    if (!layer.Cells.empty()) {
      for (int32_t row = range.FirstRow; row <= range.LastRow; ++row) {
        const int64_t top =
            static_cast<int64_t>(Arena.Top) + (static_cast<int64_t>(row) << RowShift);
        for (int32_t column = range.FirstColumn; column <= range.LastColumn; ++column) {
          const int64_t left =
              static_cast<int64_t>(Arena.Left) + (static_cast<int64_t>(column) << ColumnShift);
          const TCell& cell = Cell(layer, column, row);
          const std::size_t count = cell.Boxes.size();
          for (std::size_t i = 0; i < count; ++i) {
            const TRect& filed = cell.Boxes[i];
            if (!OverlapRect(filed, box)) continue;
            // A sprite filed in several of the cells visited counts only in the first of them:
            // in the box's first column or row, or where its own span begins.
            if (column != range.FirstColumn && SpanOf(filed.Left, filed.Right).First < left)
              continue;
            if (row != range.FirstRow && SpanOf(filed.Top, filed.Bottom).First < top) continue;
            if (listed(cell.Sprites[i])) found.push_back(cell.Sprites[i]);
          }
        }
      }
    }
    const TCell& wide = layer.WideSprites;
    for (std::size_t i = 0; i < wide.Boxes.size(); ++i) {
      if (OverlapRect(wide.Boxes[i], box) && listed(wide.Sprites[i])) found.push_back(wide.Sprites[i]);
    }
  }
  std::sort(found.begin(), found.end(), [](const TGridCandidate& a, const TGridCandidate& b) {
    return a.Order < b.Order;
  });
}

void TSpriteGrid::Layout(const TRect& arena, const std::vector<TSprite*>& everyone) {
  if (LaidOut && arena.Left == Arena.Left && arena.Top == Arena.Top &&
      arena.Right == Arena.Right && arena.Bottom == Arena.Bottom) {
    return;
  }
  Arena = arena;
  LaidOut = true;
  const int64_t width = std::max<int64_t>(1, static_cast<int64_t>(arena.Right) - arena.Left);
  const int64_t height = std::max<int64_t>(1, static_cast<int64_t>(arena.Bottom) - arena.Top);
  auto cellsAcross = [](int64_t pixels, int32_t shift) { return ((pixels - 1) >> shift) + 1; };
  ColumnShift = SmallestColumnShift;
  RowShift = SmallestRowShift;
  while (cellsAcross(width, ColumnShift) > MostCellsAcross) ++ColumnShift;
  while (cellsAcross(height, RowShift) > MostCellsAcross) ++RowShift;
  Columns = static_cast<int32_t>(cellsAcross(width, ColumnShift));
  Rows = static_cast<int32_t>(cellsAcross(height, RowShift));
  for (TLayer& layer : Layers) {
    layer.Cells.clear();
    layer.WideSprites.Clear();
  }
  for (TSprite* sprite : everyone) {
    sprite->GridSlot.Place = TGridSlot::Unfiled;
    Touch(sprite);
  }
}

void TSpriteGrid::FileTouched() {
  for (TSprite* sprite : Touched) {
    sprite->GridSlot.TouchedAt = -1;
    File(sprite);
  }
  Touched.clear();
}

void TSpriteGrid::File(TSprite* sprite) {
  TGridSlot& slot = sprite->GridSlot;
  const TRect box = sprite->GetBounds();
  const TCollisionKind kind = sprite->CollisionKind();
  const TCellRange range = CellsOf(box);
  const int64_t cells = (static_cast<int64_t>(range.LastColumn) - range.FirstColumn + 1) *
                        (static_cast<int64_t>(range.LastRow) - range.FirstRow + 1);
  const bool wide = cells > MostCellsOfOne;
  if (slot.Place == TGridSlot::InCells && !wide && slot.Kind == kind &&
      range.FirstColumn == slot.FirstColumn &&
      range.LastColumn == slot.LastColumn && range.FirstRow == slot.FirstRow &&
      range.LastRow == slot.LastRow) {
    // Still in the same cells: only the box in each entry changes, if it does.
    if (box.Left == slot.Box.Left && box.Top == slot.Box.Top && box.Right == slot.Box.Right &&
        box.Bottom == slot.Box.Bottom) {
      return;
    }
    slot.Box = box;
    TLayer& layer = Layers[kind];
    for (int32_t row = range.FirstRow; row <= range.LastRow; ++row) {
      for (int32_t column = range.FirstColumn; column <= range.LastColumn; ++column) {
        Cell(layer, column, row).Refresh(sprite, box);
      }
    }
    return;
  }
  Unfile(sprite);
  TLayer& layer = Layers[kind];
  slot.Kind = kind;
  slot.Box = box;
  slot.FirstColumn = range.FirstColumn;
  slot.LastColumn = range.LastColumn;
  slot.FirstRow = range.FirstRow;
  slot.LastRow = range.LastRow;
  if (wide) {
    slot.Place = TGridSlot::Wide;
    layer.WideSprites.Add(sprite, box);
    return;
  }
  slot.Place = TGridSlot::InCells;
  if (layer.Cells.empty())
    layer.Cells.resize(static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows));
  for (int32_t row = range.FirstRow; row <= range.LastRow; ++row) {
    for (int32_t column = range.FirstColumn; column <= range.LastColumn; ++column) {
      Cell(layer, column, row).Add(sprite, box);
    }
  }
}

void TSpriteGrid::Unfile(TSprite* sprite) {
  TGridSlot& slot = sprite->GridSlot;
  TLayer& layer = Layers[slot.Kind];
  if (slot.Place == TGridSlot::InCells) {
    for (int32_t row = slot.FirstRow; row <= slot.LastRow; ++row) {
      for (int32_t column = slot.FirstColumn; column <= slot.LastColumn; ++column) {
        Cell(layer, column, row).Erase(sprite);
      }
    }
  } else if (slot.Place == TGridSlot::Wide) {
    layer.WideSprites.Erase(sprite);
  }
  slot.Place = TGridSlot::Unfiled;
}

// Beyond the arena a coordinate is held on the border cells.
int32_t TSpriteGrid::Column(int64_t pixel) const {
  return static_cast<int32_t>(std::clamp<int64_t>((pixel - Arena.Left) >> ColumnShift, 0, Columns - 1));
}

int32_t TSpriteGrid::Row(int64_t pixel) const {
  return static_cast<int32_t>(std::clamp<int64_t>((pixel - Arena.Top) >> RowShift, 0, Rows - 1));
}

TSpriteGrid::TCellRange TSpriteGrid::CellsOf(const TRect& box) const {
  const Span across = SpanOf(box.Left, box.Right);
  const Span down = SpanOf(box.Top, box.Bottom);
  return {Column(across.First), Column(across.Last), Row(down.First), Row(down.Last)};
}
