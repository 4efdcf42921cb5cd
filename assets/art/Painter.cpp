// The art painter: shapes, shades, noise and the supersampled fill.
#include "assets/art/Painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Supplies the colour, shape, shade and noise functions of the art and the fill that turns them
// into pixels. Shape and shade factories return closures holding copies of their arguments, so
// they can be nested freely and outlive the values they were made from. Nothing is evaluated until
// Canvas::Fill calls them, point by point, in art units. Colours are not clamped here and may
// exceed 255 between steps.
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

Rgb Scale(Rgb colour, float factor) {
  return {colour.R * factor, colour.G * factor, colour.B * factor};
}

Shape Polygon(std::vector<Point> corners) {
  return [corners = std::move(corners)](float x, float y) {
    // Even-odd crossing count.
    bool inside = false;
    // j trails i by one, so the first edge joins the last corner to the first and the outline
    // closes itself. With no corners the loop never runs and no point is inside.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Point& a = corners[i];
      const Point& b = corners[j];
      // Counts edges crossed by a ray running right from the point. The first test lets only edges
      // that span y through, so horizontal ones never reach the division by b.Y - a.Y.
      if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
        inside = !inside;
    }
    return inside;
  };
}

Shape Ellipse(Point centre, float radiusX, float radiusY) {
  return [=](float x, float y) {
    const float dx = (x - centre.X) / radiusX, dy = (y - centre.Y) / radiusY;
    return dx * dx + dy * dy <= 1;
  };
}

Shape Capsule(Point from, Point to, float radius) {
  return [=](float x, float y) {
    const float vx = to.X - from.X, vy = to.Y - from.Y;
    const float length2 = vx * vx + vy * vy;
    // t is the nearest place along the segment, clamped to its ends, which rounds them. From (0,
    // 0) to (10, 0), the point (12, 0) gives 1.2, becomes 1 and is measured from (10, 0). Equal
    // end points make a circle.
    float t = length2 > 0 ? ((x - from.X) * vx + (y - from.Y) * vy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = x - (from.X + vx * t), dy = y - (from.Y + vy * t);
    return dx * dx + dy * dy <= radius * radius;
  };
}

Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) || b(x, y); };
}
Shape Minus(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) && !b(x, y); };
}
Shape Intersect(Shape a, Shape b) {
  return [=](float x, float y) { return a(x, y) && b(x, y); };
}
// Reflects the point asked about, not the shape: with axis 10, x = 3 tests the original at 17.
Shape Mirror(Shape shape, float axis) {
  return [=](float x, float y) { return shape(2 * axis - x, y); };
}
Shape MirrorPair(Shape shape, float axis) { return Union(shape, Mirror(shape, axis)); }

Shade Flat(Rgb colour) {
  return [=](float, float) { return colour; };
}

Shade Linear(Point from, Rgb fromColour, Point to, Rgb toColour) {
  return [=](float x, float y) {
    const float vx = to.X - from.X, vy = to.Y - from.Y;
    // Projects the point onto the line: from (0, 0) to (100, 100), the point (50, 50) gives 10000
    // / 20000 = 0.5. The two points must differ, or this divides by zero.
    const float t = ((x - from.X) * vx + (y - from.Y) * vy) / (vx * vx + vy * vy);
    return Mix(fromColour, toColour, std::clamp(t, 0.0f, 1.0f));
  };
}

// Probes the shape diagonally on both sides of the point; a probe falling outside means an edge is
// near. Where both fall outside, as in a thin part, the base colour stays unchanged.
Shade Bevel(Shape shape, Shade base, float depth, float strength) {
  return [=](float x, float y) {
    // 0.7071 is about 1/√2, so the diagonal probe is depth units long: a depth of 2.5 moves about
    // 1.77 along each axis.
    const float step = depth * 0.7071f;
    const bool litEdge = !shape(x - step, y - step);
    const bool shadowEdge = !shape(x + step, y + step);
    float factor = 1;
    if (litEdge && !shadowEdge) factor = 1 + strength;
    if (shadowEdge && !litEdge) factor = 1 - strength;
    return Scale(base(x, y), factor);
  };
}

Shade Cylinder(float axis, float halfWidth, Rgb colour) {
  return [=](float x, float) {
    const float t = std::clamp((x - axis) / halfWidth, -1.0f, 1.0f);
    // The factor is 0.78 at the left edge, 1.02 on the axis and 0.42 at the right edge.
    return Scale(colour, 0.6f + 0.42f * std::sqrt(1 - t * t) - 0.18f * t);
  };
}

Shade Sphere(Point centre, float radius, Rgb colour) {
  return [=](float x, float y) {
    const float dx = (x - centre.X) / radius, dy = (y - centre.Y) / radius;
    // Height of the ball's surface towards the viewer. Points beyond the radius get 0 instead of
    // the root of a negative number.
    const float dz = std::sqrt(std::max(0.0f, 1 - dx * dx - dy * dy));
    // Light from up, left and in front.
    const float light = std::max(0.0f, -0.5f * dx - 0.5f * dy + 0.7071f * dz);
    // The high power confines the highlight to the brightest spot: light 1 mixes in half white,
    // 0.9 about 0.14 and 0.5 almost nothing.
    const float highlight = std::pow(light, 12.0f) * 0.5f;
    return Mix(Scale(colour, 0.45f + 0.75f * light), Rgb{255, 255, 255}, highlight);
  };
}

namespace {

// Hashes a grid point to a repeatable value in 0..1. Unsigned arithmetic makes overflow and
// negative coordinates well defined, and 24 bits are kept because a float holds them exactly.
// Changing a constant changes all art that uses noise.
float Lattice(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / float(0xFFFFFF);
}

// Its slope is zero at 0 and 1, so noise shows no crease where grid cells meet.
float SmoothStep(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float Noise(float x, float y, uint32_t seed) {
  // floor, not a plain cast, keeps the fraction in 0..1 for negative input: -0.3 lies in cell -1
  // at 0.7.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float tx = SmoothStep(x - static_cast<float>(x0)),
              ty = SmoothStep(y - static_cast<float>(y0));
  const float top =
      Lattice(x0, y0, seed) + (Lattice(x0 + 1, y0, seed) - Lattice(x0, y0, seed)) * tx;
  const float bottom =
      Lattice(x0, y0 + 1, seed) + (Lattice(x0 + 1, y0 + 1, seed) - Lattice(x0, y0 + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

// Each octave doubles the frequency, halves the weight and takes its own seed. Four octaves weigh
// 1.875 together; dividing by that keeps the result in 0..1. octaves must be at least 1.
float Fractal(float x, float y, uint32_t seed, int octaves) {
  float sum = 0, weight = 1, total = 0;
  for (int octave = 0; octave < octaves; ++octave) {
    sum += Noise(x, y, seed + static_cast<uint32_t>(octave)) * weight;
    total += weight;
    weight *= 0.5f;
    x *= 2;
    y *= 2;
  }
  return sum / total;
}

Canvas::Canvas(int width, int height, Rgb background)
    : Width(width), Height(height), Pixels(static_cast<std::size_t>(width * height), background) {}

namespace {
constexpr int Samples = 4;  // per pixel side
}

void Canvas::Fill(const Shape& shape, const Shade& shade, float opacity) {
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      Rgb sum;
      int inside = 0;
      for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
          // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel, then become art units: at
          // 0.32 pixels per unit, pixel 50 starts 156.25 units from Origin.
          const float px = Origin.X + (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / Samples) /
                                          PixelsPerUnit;
          const float py = Origin.Y + (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / Samples) /
                                          PixelsPerUnit;
          if (!shape(px, py)) continue;
          const Rgb colour = shade(px, py);
          sum = {sum.R + colour.R, sum.G + colour.G, sum.B + colour.B};
          ++inside;
        }
      }
      if (inside == 0) continue;
      const float coverage = static_cast<float>(inside) / (Samples * Samples);
      // The colour averages only the samples inside, so misses do not darken an edge; they lower
      // the blend instead. 8 of 16 samples at opacity 0.55 blend by 0.275.
      At(x, y) = Mix(At(x, y), Scale(sum, 1.0f / static_cast<float>(inside)), coverage * opacity);
    }
  }
}

