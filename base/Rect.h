// Rectangles of the sprite layer: boxes, drawing rectangles and the surface rectangle.
#pragma once

// Right and bottom are exclusive.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Rectangles overlap only when they share interior; touching edges do not count.
inline bool OverlapRect(const TRect& a, const TRect& b) {
  return a.Left < b.Right && a.Right > b.Left && a.Top < b.Bottom && a.Bottom > b.Top;
}
