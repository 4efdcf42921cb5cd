// The game's pictures, each drawn by a function so the art can be remade from source.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/art/Painter.h"

Canvas DrawPlayerShip();
// The player ship over whatever the canvas holds, 100 x 100 art units.
void PaintPlayerShip(Canvas& canvas);
Canvas DrawEnemyFighter();
Canvas DrawEnemyDefender();
Canvas DrawAsteroid();
// A shot: one colour in the top row, blending to another in the bottom row.
Canvas DrawBolt(Rgb top, Rgb bottom);

// A picture of 8 bits per pixel: indices into its own palette.
struct IndexedPicture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Indices;
  std::vector<Rgb> Palette;  // 256 entries
};
IndexedPicture DrawExplosion();

// Menu lettering in a script face.
enum class LetterStyle { Flame, RedUnderlined };
// The largest type size at which every text fits its picture (all of the given width).
int LargestFittingSize(const std::string& fontPath, const std::vector<std::string>& texts,
                       int width, const std::vector<int>& heights);
Canvas DrawMenuWord(const std::string& fontPath, const std::string& text, int pointSize, int width,
                    int height, LetterStyle style);
// Pictures stacked top to bottom, all of the same width.
Canvas Stack(const std::vector<Canvas>& parts);

// A picture of 8-bit red, green, blue and opacity, row by row.
struct RgbaPicture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Bytes;
};
// The game's icon, size x size pixels.
RgbaPicture DrawIcon(int size);
void SavePng(const RgbaPicture& picture, const std::string& path);
