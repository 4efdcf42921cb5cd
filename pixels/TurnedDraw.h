// The turned draw of a picture: scaled to a box and turned about a centre point, from the
// picture's kept turned copy where it has one.
#pragma once
#include "pixels/PixelBlock.h"
#include "pixels/TurnedCopies.h"
#include "pixels/TurnedRows.h"

struct TTurn {
  int X, Y;                 // the centre point on the destination
  int Width, Height;        // the drawn size, both above 0
  double CenterX, CenterY;  // the centre point as ratios of the drawn size
  int Angle;                // 256ths of a turn, clockwise on screen; any integer wraps into 0..255
};

class TTurnedDraw {
 public:
  // Prepares the turn of the pattern, which lies at (areaLeft, areaTop) of the drawable copy the
  // turned copies are made from, for a destination of destWidth x destHeight: finds its turned
  // copy, or makes one when the copies say so.
  TTurnedDraw(const TPixelBlock& pattern, int areaLeft, int areaTop, const TTurn& turn,
              int destWidth, int destHeight, TTurnedCopies& copies);
  // False when nothing of the picture can fall on the destination.
  bool Shows() const { return Visible; }
  // Draws onto a destination of the size given when prepared, in the pattern's pixel format.
  void Onto(const TPixelBlock& dest, TColourKey key) const;

 private:
  TPixelBlock Pattern;
  TTurnMapping Mapping{};
  int X, Y;
  const TTurnedCopy* Copy = nullptr;
  bool Visible = false;
};
