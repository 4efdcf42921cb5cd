// The asteroid, the explosion and the two shots.
#include <algorithm>
#include <cmath>

#include "assets/art/Art.h"

namespace {

constexpr float Pi = 3.14159265f;

float Angle(float dx, float dy) { return std::atan2(dy, dx); }

// A ragged radius around a circle: noise sampled on a ring, so it joins up smoothly.
float RaggedRadius(float angle, float base, float depth, uint32_t seed, float roughness) {
  const float x = std::cos(angle) * roughness + 10, y = std::sin(angle) * roughness + 10;
  return base + (Fractal(x, y, seed, 3) - 0.5f) * 2 * depth;
}

}  // namespace

Canvas DrawAsteroid() {
  Canvas canvas(30, 30);
  const Point centre{15, 15};
  const auto rock = [=](float x, float y) {
    const float dx = x - centre.X, dy = y - centre.Y;
    return std::sqrt(dx * dx + dy * dy) <= RaggedRadius(Angle(dx, dy), 17.2f, 2.8f, 7, 1.9f);
  };
  const Shade ball = Sphere(centre, 19, {170, 164, 156});
  canvas.Fill(rock, [=](float x, float y) {
    // Mottled stone: lumps of lighter and darker grey over the ball's light.
    const float grain = Fractal(x * 0.3f, y * 0.3f, 21, 4);
    return Scale(ball(x, y), 0.7f + 0.6f * grain);
  });
  // Craters: a dark bowl with a bright rim on the side away from the light.
  struct Crater {
    Point Centre;
    float Radius;
  };
  for (const Crater crater :
       {Crater{{10, 11}, 3.4f}, Crater{{19, 19}, 2.8f}, Crater{{21, 8}, 1.9f},
        Crater{{8, 21}, 1.7f}, Crater{{25, 15}, 1.3f}, Crater{{15, 25}, 1.2f}}) {
    const Point c = crater.Centre;
    const float r = crater.Radius;
    canvas.Fill(Intersect(rock, Ellipse({c.X + 0.5f, c.Y + 0.5f}, r, r)), Rgb{198, 192, 182},
                0.55f);
    canvas.Fill(Intersect(rock, Ellipse(c, r * 0.85f, r * 0.85f)),
                Linear({c.X - r, c.Y - r}, {70, 67, 64}, {c.X + r, c.Y + r}, {128, 123, 116}),
                0.9f);
  }
  return canvas;
}

Canvas DrawBolt(Rgb top, Rgb bottom) {
  Canvas canvas(3, 15);
  for (int y = 0; y < canvas.Height; ++y) {
    const Rgb row = Mix(top, bottom, static_cast<float>(y) / static_cast<float>(canvas.Height - 1));
    for (int x = 0; x < canvas.Width; ++x) canvas.At(x, y) = row;
  }
  return canvas;
}

IndexedPicture DrawExplosion() {
  constexpr int Size = 50;
  constexpr Rgb Fuchsia{255, 0, 255};
  // Fire from the cool rim to the white-hot core; entry 0 is the key colour.
  struct Stop {
    float At;
    Rgb Colour;
  };
  const Stop fire[] = {{0.0f, {96, 14, 8}},     {0.25f, {176, 30, 12}},  {0.5f, {236, 92, 18}},
                       {0.72f, {252, 168, 32}}, {0.88f, {255, 228, 96}}, {1.0f, {255, 252, 226}}};
  IndexedPicture picture;
  picture.Width = picture.Height = Size;
  picture.Palette.push_back(Fuchsia);
  for (int i = 1; i < 256; ++i) {
    const float heat = static_cast<float>(i - 1) / 254;
    std::size_t stop = 1;
    while (stop + 1 < std::size(fire) && fire[stop].At < heat) ++stop;
    const Stop& low = fire[stop - 1];
    const Stop& high = fire[stop];
    picture.Palette.push_back(Mix(low.Colour, high.Colour, (heat - low.At) / (high.At - low.At)));
  }

  // Heat falls from the centre to a ragged rim; flame tongues and a few loose blobs of fire.
  const Point centre{24.5f, 25.5f};
  const auto heatAt = [=](float x, float y) {
    const float dx = x - centre.X, dy = y - centre.Y;
    const float rim = RaggedRadius(Angle(dx, dy), 17.5f, 6.5f, 3, 2.4f);
    const float turbulence = (Fractal(x * 0.22f, y * 0.22f, 11, 4) - 0.5f) * 0.55f;
    return 1 - std::sqrt(dx * dx + dy * dy) / rim + turbulence * 0.6f;
  };
  struct Blob {
    Point At;
    float Radius;
  };
  const Blob blobs[] = {
      {{8, 8}, 2.4f}, {{43, 12}, 2.0f}, {{42, 41}, 2.6f}, {{6, 38}, 1.8f}, {{25, 3}, 1.5f}};
  picture.Indices.assign(Size * Size, 0);
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float heat = heatAt(px, py);
      for (const Blob& blob : blobs) {
        const float d = std::hypot(px - blob.At.X, py - blob.At.Y) / blob.Radius;
        heat = std::max(heat, (1 - d) * 0.45f);
      }
      if (heat <= 0) continue;
      // Hard rim: the key colour never blends into the fire.
      const float level = std::clamp(heat * 1.35f, 0.0f, 1.0f);
      picture.Indices[static_cast<std::size_t>(y * Size + x)] =
          static_cast<uint8_t>(1 + std::lround(level * 254));
    }
  }
  return picture;
}
