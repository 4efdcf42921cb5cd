// Scales a 32-bit picture to a box in one pass, as nearest-neighbour scaling to the largest whole
// multiple that fits followed by one smooth step would: pixels stay sharp blocks of equal size,
// blended only across the seams the remaining fraction needs.
#pragma once
#include <cstdint>
#include <vector>

class TSharpScale {
 public:
  // Called by TDXDraw when the picture or box size changes; a no-op when they stay the same.
  void Prepare(int sourceWidth, int sourceHeight, int boxWidth, int boxHeight);
  // Called by TDXDraw for every presented frame: writes the whole box. Pitches are in pixels;
  // the source has the prepared size.
  void Scale(const uint32_t* source, int sourcePitch, uint32_t* target, int targetPitch);

 private:
  // One output column or row: the source pixel it starts from, and the weight of the next
  // source pixel in 256ths (0: the first pixel alone).
  struct TTap {
    int First;
    uint32_t Weight;
  };
  static std::vector<TTap> Taps(int sourceSize, int boxSize, int multiple);
  // Source row `row`, scaled across, kept in one of two slots: a seam needs two rows at once.
  const uint32_t* ScaledRow(const uint32_t* source, int sourcePitch, int row);
  // The box a whole multiple of the source: each pixel repeated, with no table and no blending.
  void ScaleWhole(const uint32_t* source, int sourcePitch, uint32_t* target, int targetPitch) const;

  int SourceWidth = 0, SourceHeight = 0, BoxWidth = 0, BoxHeight = 0;
  int Multiple = 1;
  bool WholeMultiple = false;
  std::vector<TTap> Columns, Rows;
  std::vector<uint32_t> Slots[2];
  int SlotRow[2] = {-1, -1};
  int NextSlot = 0;
};
