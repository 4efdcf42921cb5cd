// The game's icon: the player ship flying across a rounded plate of night sky.
#include <algorithm>
#include <cmath>

#include "assets/art/Art.h"

namespace {

constexpr float PlateInset = 3, PlateRadius = 18;  // art units of the 100 x 100 icon
constexpr float ShipScale = 0.84f;                  // the ship's size on the plate

Shape RoundedSquare(float left, float right, float radius) {
  return [=](float x, float y) {
    const float dx = std::max({left + radius - x, x - (right - radius), 0.0f});
    const float dy = std::max({left + radius - y, y - (right - radius), 0.0f});
    return x >= left && x < right && y >= left && y < right && dx * dx + dy * dy <= radius * radius;
  };
}

// A few stars, bright and faint: centre and radius in art units.
struct Star {
  Point Centre;
  float Radius;
  float Brightness;
};
constexpr Star Stars[] = {{{14, 16}, 1.1f, 1.0f}, {{82, 12}, 0.9f, 0.8f}, {{88, 46}, 1.2f, 1.0f},
                          {{12, 58}, 0.8f, 0.6f}, {{24, 88}, 1.0f, 0.9f}, {{78, 84}, 0.8f, 0.7f},
                          {{33, 10}, 0.7f, 0.5f}, {{90, 70}, 0.7f, 0.5f}};

void Paint(Canvas& canvas) {
  const int size = canvas.Width;
  canvas.PixelsPerUnit = static_cast<float>(size) / 100;
  const Shape plate = RoundedSquare(PlateInset, 100 - PlateInset, PlateRadius);
  canvas.Fill(plate, Bevel(plate, Linear({0, 0}, {16, 22, 58}, {100, 100}, {6, 8, 24}), 2.5f, 0.35f));
  for (const Star& star : Stars) {
    canvas.Fill(Ellipse(star.Centre, star.Radius, star.Radius),
                Scale(Rgb{235, 240, 255}, star.Brightness));
  }
  // The ship a little smaller, centred on the plate.
  canvas.PixelsPerUnit = static_cast<float>(size) / 100 * ShipScale;
  const float origin = 50 - 50 / ShipScale;
  canvas.Origin = {origin, origin};
  PaintPlayerShip(canvas);
}

uint8_t Channel(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

RgbaPicture DrawIcon(int size) {
  // Painted over black and over white: where the two differ, the background shows through, which
  // gives each pixel's opacity without the painter knowing about transparency.
  Canvas onBlack(size, size, {0, 0, 0}), onWhite(size, size, {255, 255, 255});
  Paint(onBlack);
  Paint(onWhite);
  RgbaPicture icon{size, size, {}};
  icon.Bytes.reserve(static_cast<std::size_t>(size * size * 4));
  for (std::size_t i = 0; i < onBlack.Pixels.size(); ++i) {
    const Rgb& black = onBlack.Pixels[i];
    const Rgb& white = onWhite.Pixels[i];
    const float seen = (black.R - white.R + black.G - white.G + black.B - white.B) / (3 * 255.0f);
    const float opacity = std::clamp(1 + seen, 0.0f, 1.0f);
    const uint8_t alpha = Channel(opacity * 255);
    const auto unmixed = [&](float channel) {
      return alpha == 0 ? uint8_t{0} : Channel(channel / opacity);
    };
    icon.Bytes.insert(icon.Bytes.end(), {unmixed(black.R), unmixed(black.G), unmixed(black.B), alpha});
  }
  return icon;
}
