// The three ships, seen from above with the nose at the top, on black (their key colour).
#include <cmath>

#include "assets/art/Art.h"

namespace {

// Paints each ship as a stack of layers in a space of 100 by 100 units. A Fill paints over what
// earlier ones left, so the order of the calls is the order of depth, and many parts reach under a
// later neighbour so that no gap shows between them. Details that must follow an outline are drawn
// too large and trimmed with Intersect. Paired parts are described once and doubled, either by
// MirrorPair or by a loop over side -1 and 1. The helpers paint on a canvas passed in, while the
// Draw functions make one and return it.
constexpr float Middle = 50;  // every ship is symmetric about this column

constexpr Rgb HullGrey{196, 198, 204}, DarkGrey{112, 115, 124}, PanelGrey{150, 153, 162};
constexpr Rgb MarkingRed{205, 34, 30}, GlassBlue{52, 96, 150}, GlassLight{176, 222, 255};
constexpr Rgb Violet{112, 58, 168}, DeepViolet{74, 40, 118}, FrameGrey{138, 136, 150};

// A thin line, for panel seams and ribs.
Shape Line(Point from, Point to, float width = 0.45f) { return Capsule(from, to, width); }

// A glowing engine exhaust, brightest at its centre.
void Exhaust(Canvas& canvas, Point centre, float radiusX, float radiusY, Rgb outer, Rgb inner) {
  canvas.Fill(Ellipse(centre, radiusX, radiusY), [=](float x, float y) {
    // Distances are divided by the radii, so the root is 0 at the centre and 1 on the rim whatever
    // the ellipse's proportions. With the centre at {41, 93} and radii 3.4 and 5.5, the point {41,
    // 98.5} gives dy = 1 and so the outer colour.
    const float dx = (x - centre.X) / radiusX, dy = (y - centre.Y) / radiusY;
    return Mix(inner, outer, std::sqrt(dx * dx + dy * dy));
  });
}

// A cockpit canopy: a frame, tinted glass darker toward the back, and a glint.
void Canopy(Canvas& canvas, Point centre, float radiusX, float radiusY, Rgb glass, Rgb light) {
  // The frame is larger than the glass and goes down first, so a rim of it stays in sight: radii
  // 3.6 and 8.5 get a frame of 4.8 and 9.9.
  canvas.Fill(Ellipse(centre, radiusX + 1.2f, radiusY + 1.4f),
              Cylinder(centre.X, radiusX + 1, DarkGrey));
  canvas.Fill(Ellipse(centre, radiusX, radiusY),
              Linear({centre.X - radiusX, centre.Y - radiusY}, light,
                     {centre.X + radiusX * 0.5f, centre.Y + radiusY}, glass));
  canvas.Fill(Capsule({centre.X - radiusX * 0.35f, centre.Y - radiusY * 0.55f},
                      {centre.X - radiusX * 0.35f, centre.Y - radiusY * 0.1f}, 0.7f),
              Rgb{235, 246, 255}, 0.85f);
}

}  // namespace

// Paints on a canvas the caller owns and does not clear it first; DrawPlayerShip hands it an empty
// one of 100 by 100.
void PaintPlayerShip(Canvas& canvas) {
  // Engine flames first: the nacelles cover their upper half.
  for (const float side : {-1.0f, 1.0f}) {
    // The offset of 9 is also the nacelles' below; change both together, or the flames leave their
    // engines.
    Exhaust(canvas, {Middle + side * 9, 93}, 3.4f, 5.5f, {236, 96, 28}, {255, 236, 150});
  }

  // Main wings, swept back, with red bands near the tips.
  const Shape wing = Polygon({{45, 42}, {31, 54}, {13, 68}, {7, 78}, {9, 84}, {26, 81}, {45, 75}});
  // Only the left wing is listed. The reflection takes x to 100 - x, so the tip at 7 comes back at
  // 93. The root at x 45 lies under the fuselage, whose edge is near 42 there.
  const Shape wings = MirrorPair(wing, Middle);
  canvas.Fill(
      wings, Bevel(wings, Linear({0, 50}, {168, 171, 180}, {0, 84}, {200, 202, 208}), 1.4f, 0.22f));
  // The band's corners lie beyond the wing's front and rear edges, so the cut gives its ends the
  // slant of the wing.
  const Shape band =
      Intersect(wings, MirrorPair(Polygon({{17, 58}, {22, 56}, {27, 84}, {21, 86}}), Middle));
  canvas.Fill(band, Bevel(band, Flat(MarkingRed), 1.0f, 0.2f));
  for (const float side : {-1.0f, 1.0f}) {
    canvas.Fill(Line({Middle + side * 6, 70}, {Middle + side * 30, 62}), DarkGrey, 0.6f);
  }

  // Wing-tip cannons.
  for (const float side : {-1.0f, 1.0f}) {
    const float x = Middle + side * 41;
    canvas.Fill(Capsule({x, 55}, {x, 86}, 1.7f), Cylinder(x, 1.7f, PanelGrey));
    canvas.Fill(Capsule({x, 50}, {x, 56}, 0.8f), Cylinder(x, 0.8f, HullGrey));
  }

  // Engine nacelles beside the tail.
  for (const float side : {-1.0f, 1.0f}) {
    const float x = Middle + side * 9;
    const Shape nacelle = Capsule({x, 64}, {x, 90}, 4.3f);
    canvas.Fill(nacelle, Cylinder(x, 4.3f, PanelGrey));
    canvas.Fill(Line({x - 4, 82}, {x + 4, 82}, 0.5f), DarkGrey, 0.7f);
    canvas.Fill(Intersect(nacelle, Polygon({{x - 5, 68}, {x + 5, 68}, {x + 5, 71}, {x - 5, 71}})),
                MarkingRed);
  }

  // Fuselage, with canards near the nose.
  const Shape canard = MirrorPair(Polygon({{45, 24}, {36, 33}, {35, 37}, {45, 35}}), Middle);
  canvas.Fill(canard, Bevel(canard, Flat({176, 179, 187}), 1.0f, 0.2f));
  // Both sides are written out here, so a point moved on one side needs its partner moved too:
  // {56, 22} belongs to {44, 22}. The widest part, from 42 to 58, sets the half-width of 8 in the
  // shading below.
  const Shape fuselage = Polygon({{50, 2},
                                  {53, 9},
                                  {56, 22},
                                  {58, 40},
                                  {58, 62},
                                  {57, 86},
                                  {54, 94},
                                  {46, 94},
                                  {43, 86},
                                  {42, 62},
                                  {42, 40},
                                  {44, 22},
                                  {47, 9}});
  canvas.Fill(fuselage, Cylinder(Middle, 8, HullGrey));
  const Shape chevron =
      Intersect(fuselage, Polygon({{38, 12}, {50, 17}, {62, 12}, {62, 16}, {50, 21}, {38, 16}}));
  canvas.Fill(chevron, MarkingRed);
  const Shape tailStripe = Intersect(fuselage, Polygon({{40, 78}, {60, 78}, {60, 81}, {40, 81}}));
  canvas.Fill(tailStripe, MarkingRed);
  canvas.Fill(Line({Middle, 46}, {Middle, 74}), DarkGrey, 0.55f);
  for (const float side : {-1.0f, 1.0f}) {
    canvas.Fill(Capsule({Middle + side * 5.2f, 45}, {Middle + side * 5.2f, 52}, 1.1f),
                Rgb{86, 90, 100});
  }

  Canopy(canvas, {Middle, 32}, 3.6f, 8.5f, GlassBlue, GlassLight);
}

Canvas DrawPlayerShip() {
  Canvas canvas(100, 100);
  PaintPlayerShip(canvas);
  return canvas;
}

Canvas DrawEnemyFighter() {
  Canvas canvas(100, 100);
  // Struts from the body out to the wings.
  const Shape struts = Polygon({{24, 46}, {76, 46}, {76, 54}, {24, 54}});
  canvas.Fill(struts, Bevel(struts, Linear({0, 46}, {170, 170, 180}, {0, 54}, {110, 110, 122}),
                            1.2f, 0.2f));
  for (const float side : {-1.0f, 1.0f}) {
    // The collars are centred 25 from the middle. The wings painted next reach in to x 27 and 73,
    // so only the innermost unit of each collar stays in sight.
    canvas.Fill(Polygon({{Middle + side * 22, 44},
                         {Middle + side * 28, 44},
                         {Middle + side * 28, 56},
                         {Middle + side * 22, 56}}),
                Cylinder(Middle + side * 25, 3, PanelGrey));
  }

  // Hexagonal wings: a grey frame, violet panels and ribs running from the hub to the corners.
  for (const float side : {-1.0f, 1.0f}) {
    const float cx = Middle + side * 34;
    const std::vector<Point> corners = {{cx, 3},  {cx + 11, 26}, {cx + 11, 74},
                                        {cx, 97}, {cx - 11, 74}, {cx - 11, 26}};
    const Shape frame = Polygon(corners);
    canvas.Fill(frame, Bevel(frame, Flat(FrameGrey), 1.2f, 0.25f));
    std::vector<Point> inner;
    // Shrinks the hexagon about its hub, by a different factor each way because it is 22 wide but
    // 94 tall. The corner {cx + 11, 26} moves to {cx + 8.58, 28.4} and the tip from y 3 to 7.7; a
    // factor of 0.78 in both directions would leave over 10 units of frame at the tips.
    for (const Point& corner : corners)
      inner.push_back({cx + (corner.X - cx) * 0.78f, 50 + (corner.Y - 50) * 0.9f});
    const Shape panel = Polygon(inner);
    canvas.Fill(panel, Linear({cx - 10, 10}, {142, 84, 204}, {cx + 10, 92}, DeepViolet));
    // Running to the inner corners keeps the ribs off the frame.
    for (const Point& corner : inner)
      canvas.Fill(Line({cx, 50}, corner, 0.55f), Rgb{168, 150, 196}, 0.8f);
    // The lines are 24 long, wider than the panel's 17.16, and the intersection trims them to its
    // slanting sides.
    for (const float y : {26.0f, 38.0f, 62.0f, 74.0f}) {
      canvas.Fill(Intersect(panel, Line({cx - 12, y}, {cx + 12, y}, 0.35f)), Rgb{96, 58, 140},
                  0.8f);
    }
    // Painted after the ribs, to cover the point where all six meet.
    canvas.Fill(Ellipse({cx, 50}, 3.2f, 3.2f), Sphere({cx, 50}, 3.2f, FrameGrey));
  }

  // The ball of a body, its round front window and twin guns.
  for (const float side : {-1.0f, 1.0f}) {
    // The guns come before the ball, which hides their rear: at 4 units off the middle its edge is
    // near y 35.5, so only the muzzles stand out in front.
    canvas.Fill(Capsule({Middle + side * 4, 33}, {Middle + side * 4, 39}, 1.1f),
                Cylinder(Middle + side * 4, 1.1f, PanelGrey));
  }
  canvas.Fill(Ellipse({Middle, 50}, 15, 15), Sphere({Middle, 50}, 15, {176, 176, 186}));
  canvas.Fill(Minus(Ellipse({Middle, 50}, 15.2f, 15.2f), Ellipse({Middle, 50}, 13.8f, 13.8f)),
              Rgb{120, 120, 132}, 0.7f);
  const Point window{Middle, 45};
  canvas.Fill(Ellipse(window, 7, 7), Flat({118, 118, 130}));
  canvas.Fill(Ellipse(window, 5.8f, 5.8f),
              Linear({44, 40}, {150, 110, 200}, {56, 51}, {60, 40, 96}));
  for (int spoke = 0; spoke < 8; ++spoke) {
    // Eighths of a full turn, in radians. Spoke 1 is at 45 degrees and ends near {54.1, 49.1}; y
    // grows toward the tail, so the spokes advance clockwise as seen on the canvas.
    const float turn = static_cast<float>(spoke) * 3.14159265f / 4;
    canvas.Fill(
        Line(window, {window.X + 5.8f * std::cos(turn), window.Y + 5.8f * std::sin(turn)}, 0.45f),
        Rgb{126, 126, 140});
  }
  canvas.Fill(Ellipse(window, 1.6f, 1.6f), Flat({126, 126, 140}));
  return canvas;
}

Canvas DrawEnemyDefender() {
  Canvas canvas(100, 100);
  // The body is painted later and ends at y 90, so of this glow, which spans 86 to 96, only the
  // rear part shows.
  Exhaust(canvas, {Middle, 91}, 5.5f, 5, {140, 80, 230}, {236, 220, 255});

  // Wing blades: out from the body, then rising toward the front to a point; a heavy grey frame
  // around violet panels, and a spine along each blade.
  const Shape blade = Polygon({{42, 44}, {42, 70}, {18, 70}, {1, 14}, {3, 3}, {12, 1}, {34, 44}});
  const Shape blades = MirrorPair(blade, Middle);
  canvas.Fill(blades, Bevel(blades, Flat(FrameGrey), 1.3f, 0.25f));
  const Shape bladePanel = MirrorPair(
      Polygon({{39, 48}, {39, 66}, {21, 66}, {5, 14}, {6, 7}, {10, 6}, {31, 48}}), Middle);
  canvas.Fill(bladePanel, Linear({6, 6}, {156, 98, 218}, {36, 68}, DeepViolet));
  for (const float side : {-1.0f, 1.0f}) {
    // Ribs across the blade, and the seam where it turns into the body.
    for (const float t : {0.22f, 0.44f, 0.66f}) {
      // Two points at the same fraction t along the panel's long edges, {5, 14} to {21, 66} and
      // {10, 6} to {31, 48}. At t = 0.44 they are about {12.0, 36.9} and {19.2, 24.5}. The numbers
      // repeat the corners of bladePanel, so the two must change together.
      const Point outer{5 + t * 16, 14 + t * 52}, inner{10 + t * 21, 6 + t * 42};
      // The points belong to the left blade, so here side 1 keeps them and side -1 mirrors them: x
      // 12 becomes 88. In the other loops side 1 is the right.
      canvas.Fill(Intersect(bladePanel, Line({Middle + side * (outer.X - Middle), outer.Y},
                                             {Middle + side * (inner.X - Middle), inner.Y}, 0.45f)),
                  Rgb{176, 150, 214}, 0.8f);
    }
    canvas.Fill(
        Intersect(bladePanel, Line({Middle + side * 10, 57}, {Middle + side * 30, 57}, 0.45f)),
        Rgb{176, 150, 214}, 0.8f);
  }

  // Short stabilisers at the tail.
  const Shape fins =
      MirrorPair(Polygon({{42, 74}, {42, 84}, {30, 94}, {26, 92}, {34, 78}}), Middle);
  canvas.Fill(fins, Bevel(fins, Flat(FrameGrey), 1.0f, 0.25f));

  // The long body with its engine block and forward window.
  const Shape body = Polygon({{50, 12},
                              {56, 16},
                              {60, 30},
                              {61, 50},
                              {61, 80},
                              {57, 90},
                              {43, 90},
                              {39, 80},
                              {39, 50},
                              {40, 30},
                              {44, 16}});
  // The half-width of 11 matches the body's widest part, x 39 to 61.
  canvas.Fill(body, Cylinder(Middle, 11, {178, 178, 188}));
  canvas.Fill(Intersect(body, Polygon({{36, 70}, {64, 70}, {64, 72}, {36, 72}})),
              Rgb{112, 112, 124}, 0.8f);
  canvas.Fill(Intersect(body, Polygon({{36, 40}, {64, 40}, {64, 42}, {36, 42}})),
              Rgb{112, 112, 124}, 0.8f);
  for (const float side : {-1.0f, 1.0f}) {
    canvas.Fill(Intersect(body, Polygon({{Middle + side * 4, 46},
                                         {Middle + side * 9, 46},
                                         {Middle + side * 9, 66},
                                         {Middle + side * 4, 66}})),
                Linear({0, 46}, {140, 90, 200}, {0, 66}, DeepViolet));
  }
  canvas.Fill(Line({Middle, 44}, {Middle, 86}), Rgb{120, 120, 134}, 0.6f);
  const Point window{Middle, 25};
  // The glass on top has a radius 1.2 smaller, which leaves this disc showing as the window's rim.
  canvas.Fill(Ellipse(window, 6.5f, 6.5f), Flat({118, 118, 130}));
  canvas.Fill(Ellipse(window, 5.3f, 5.3f),
              Linear({45, 20}, {160, 120, 214}, {55, 30}, {62, 40, 100}));
  for (int spoke = 0; spoke < 6; ++spoke) {
    const float turn = static_cast<float>(spoke) * 3.14159265f / 3;
    canvas.Fill(
        Line(window, {window.X + 5.3f * std::cos(turn), window.Y + 5.3f * std::sin(turn)}, 0.4f),
        Rgb{126, 126, 140});
  }
  return canvas;
}
