// Wingmen's places in a squadron's V, relative to the leader's box, by the leader's heading.
#include "sprites/Enemy.h"

#include "base/Int32.h"

namespace {

// Slot 1's place behind and left of the leader, turned with its heading (hundredths of a pixel).
// The sectors are 16 headings wide, except around up (17), 89..103 (15) and 104..120 (17).
struct Sector {
  int32_t LastHeading;
  int32_t OffsetX, OffsetY;
};
constexpr Sector Sectors[] = {
    {8, -1000, 1000},   {24, -1500, 500},  {40, -2000, 0},    {56, -1500, -500},
    {72, -1000, -1000}, {88, -500, -1500}, {103, 0, -2000},   {120, 500, -1500},
    {136, 1000, -1000}, {152, 1500, -500}, {168, 2000, 0},    {184, 1500, 500},
    {200, 1000, 1000},  {216, 500, 1500},  {232, 0, 2000},    {248, -500, 1500},
    {256, -1000, 1000}};

}  // namespace

int32_t FormationOffset(const TEnemy& enemy, int32_t heading, TAxis axis) {
  const int32_t slot = enemy.FormationSlot;
  // Slots 2 and 4 mirror slots 1 and 3 to the leader's right.
  if (slot == 2 || slot == 4) heading = WrapAdd(heading, 192);
  if (heading > 256) heading = WrapSub(heading, 256);
  if (heading < 0) return 0;
  for (const Sector& sector : Sectors) {
    if (heading <= sector.LastHeading) {
      const int32_t offset = axis == AxisX ? sector.OffsetX : sector.OffsetY;
      // Slots 3 and 4 stand twice as far out.
      return (slot == 3 || slot == 4) ? offset * 2 : offset;
    }
  }
  return 0;
}
