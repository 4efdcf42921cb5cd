// A small anti-aliased painter for the game's art: shapes as inside tests, filled with shading
// functions at 4 x 4 samples per pixel onto a floating-point colour canvas.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct Rgb {
  float R = 0, G = 0, B = 0;
};
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb colour, float factor);

struct Point {
  float X, Y;
};

// A region of the picture plane, in pixels (the pixel (i, j) covers [i, i+1) x [j, j+1)).
using Shape = std::function<bool(float x, float y)>;
// The colour of a region at a point.
using Shade = std::function<Rgb(float x, float y)>;

Shape Polygon(std::vector<Point> corners);
Shape Ellipse(Point centre, float radiusX, float radiusY);
Shape Capsule(Point from, Point to, float radius);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// The shape together with its mirror image about the vertical line x = axis.
Shape MirrorPair(Shape shape, float axis);
// The same shape seen in a mirror about x = axis.
Shape Mirror(Shape shape, float axis);

Shade Flat(Rgb colour);
// A blend from one colour at `from` to another at `to`, along the line joining them.
Shade Linear(Point from, Rgb fromColour, Point to, Rgb toColour);
// Brighter where the shape's edge faces the light (up and left), darker on the far edges: makes
// flat panels look raised.
Shade Bevel(Shape shape, Shade base, float depth, float strength);
// Lit like an upright cylinder whose axis is x = axis: bright left of the axis, dim at the
// right edge.
Shade Cylinder(float axis, float halfWidth, Rgb colour);
// Lit like a ball from up and left.
Shade Sphere(Point centre, float radius, Rgb colour);

// Smooth noise in 0..1, the same for the same seed.
float Noise(float x, float y, uint32_t seed);
// Noise of several octaves, in 0..1.
float Fractal(float x, float y, uint32_t seed, int octaves);

class Canvas {
 public:
  Canvas(int width, int height, Rgb background = {});
  int Width, Height;
  // Shapes and shades are given in art units: the pixel (i, j) covers art units from
  // Origin + (i, j) / PixelsPerUnit. The pictures use one pixel per unit; the icons draw the same
  // art larger, and may move and scale it between fills.
  Point Origin{0, 0};
  float PixelsPerUnit = 1;
  std::vector<Rgb> Pixels;
  // Covers the shape with the shade, blended by coverage and opacity.
  void Fill(const Shape& shape, const Shade& shade, float opacity = 1);
  void Fill(const Shape& shape, Rgb colour, float opacity = 1) {
    Fill(shape, Flat(colour), opacity);
  }
  Rgb& At(int x, int y) { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
  const Rgb& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
};
