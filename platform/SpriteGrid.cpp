// The collision grid: filing boxes into cells over the arena and gathering a scan's candidates.
#include "platform/SpriteGrid.h"

#include <algorithm>

#include "platform/Sprite.h"

namespace {

constexpr int32_t SmallestCellShift = 5;  // 32-pixel cells: a shot meets one or two, a ship a few
constexpr int64_t MostCellsAcross = 64;   // a larger arena gets larger cells, not more of them
constexpr int64_t MostCellsOfOne = 64;    // a box covering more cells is kept in the wide list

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

template <typename T>
void EraseUnordered(std::vector<T*>& list, T* item) {
  auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}

}  // namespace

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
  for (std::vector<TSprite*>& cell : Cells) cell.clear();
  WideSprites.clear();
  Touched.clear();
}

void TSpriteGrid::Gather(const TRect& arena, const std::vector<TSprite*>& everyone,
                         const TRect& box, uint64_t after, uint64_t limit,
                         std::vector<TSprite*>& found) {
  Layout(arena, everyone);
  FileTouched();
  found.clear();
  ++Gathering;
  auto consider = [&](TSprite* sprite) {
    TGridSlot& slot = sprite->GridSlot;
    if (slot.SeenIn == Gathering) return;
    slot.SeenIn = Gathering;
    if (slot.Order <= after || slot.Order >= limit) return;
    if (OverlapRect(slot.Box, box)) found.push_back(sprite);
  };
  const TCellRange range = CellsOf(box);
  for (int32_t row = range.FirstRow; row <= range.LastRow; ++row) {
    for (int32_t column = range.FirstColumn; column <= range.LastColumn; ++column) {
      for (TSprite* sprite : Cell(column, row)) consider(sprite);
    }
  }
  for (TSprite* sprite : WideSprites) consider(sprite);
  std::sort(found.begin(), found.end(), [](const TSprite* a, const TSprite* b) {
    return a->GridSlot.Order < b->GridSlot.Order;
  });
}

void TSpriteGrid::Layout(const TRect& arena, const std::vector<TSprite*>& everyone) {
  if (!Cells.empty() && arena.Left == Arena.Left && arena.Top == Arena.Top &&
      arena.Right == Arena.Right && arena.Bottom == Arena.Bottom) {
    return;
  }
  Arena = arena;
  const int64_t width = std::max<int64_t>(1, static_cast<int64_t>(arena.Right) - arena.Left);
  const int64_t height = std::max<int64_t>(1, static_cast<int64_t>(arena.Bottom) - arena.Top);
  CellShift = SmallestCellShift;
  auto cellsAcross = [&](int64_t pixels) { return ((pixels - 1) >> CellShift) + 1; };
  while (cellsAcross(width) > MostCellsAcross || cellsAcross(height) > MostCellsAcross) ++CellShift;
  Columns = static_cast<int32_t>(cellsAcross(width));
  Rows = static_cast<int32_t>(cellsAcross(height));
  Cells.assign(static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows), {});
  WideSprites.clear();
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
  const TCellRange range = CellsOf(box);
  const int64_t cells = (static_cast<int64_t>(range.LastColumn) - range.FirstColumn + 1) *
                        (static_cast<int64_t>(range.LastRow) - range.FirstRow + 1);
  const bool wide = cells > MostCellsOfOne;
  slot.Box = box;
  if (slot.Place == TGridSlot::InCells && !wide && range.FirstColumn == slot.FirstColumn &&
      range.LastColumn == slot.LastColumn && range.FirstRow == slot.FirstRow &&
      range.LastRow == slot.LastRow) {
    return;  // still in the same cells
  }
  Unfile(sprite);
  slot.FirstColumn = range.FirstColumn;
  slot.LastColumn = range.LastColumn;
  slot.FirstRow = range.FirstRow;
  slot.LastRow = range.LastRow;
  if (wide) {
    slot.Place = TGridSlot::Wide;
    WideSprites.push_back(sprite);
    return;
  }
  slot.Place = TGridSlot::InCells;
  for (int32_t row = range.FirstRow; row <= range.LastRow; ++row) {
    for (int32_t column = range.FirstColumn; column <= range.LastColumn; ++column) {
      Cell(column, row).push_back(sprite);
    }
  }
}

void TSpriteGrid::Unfile(TSprite* sprite) {
  TGridSlot& slot = sprite->GridSlot;
  if (slot.Place == TGridSlot::InCells) {
    for (int32_t row = slot.FirstRow; row <= slot.LastRow; ++row) {
      for (int32_t column = slot.FirstColumn; column <= slot.LastColumn; ++column) {
        EraseUnordered(Cell(column, row), sprite);
      }
    }
  } else if (slot.Place == TGridSlot::Wide) {
    EraseUnordered(WideSprites, sprite);
  }
  slot.Place = TGridSlot::Unfiled;
}

TSpriteGrid::TCellRange TSpriteGrid::CellsOf(const TRect& box) const {
  // Beyond the arena a coordinate is held on the border cells.
  auto cell = [this](int64_t pixel, int32_t origin, int32_t count) {
    const int64_t index = (pixel - origin) >> CellShift;
    return static_cast<int32_t>(std::clamp<int64_t>(index, 0, count - 1));
  };
  const Span across = SpanOf(box.Left, box.Right);
  const Span down = SpanOf(box.Top, box.Bottom);
  return {cell(across.First, Arena.Left, Columns), cell(across.Last, Arena.Left, Columns),
          cell(down.First, Arena.Top, Rows), cell(down.Last, Arena.Top, Rows)};
}
