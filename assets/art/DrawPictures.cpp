// Draws the game's thirteen pictures and writes them as BMP files into a folder (the build embeds
// assets/pictures/*.bmp), and the icons as PNG files into another (installed for the desktop).
// Run: vantor-art <picture folder> <icon folder> <script font file>, or build the target
// vantor-pictures, which writes into the source tree.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "assets/art/Art.h"

namespace {

// Renders the pictures and icons to disk as a command-line tool. main checks the arguments, starts
// SDL_ttf and then runs DrawAll and DrawIcons; the lettering opens fonts, so TTF_Init has to come
// first. Drawing happens on floating-point canvases, and colours are rounded and clamped to bytes
// only when a picture is copied into an SDL surface. Save then writes and frees that surface.
// Failures travel as exceptions to main, which prints the message and returns 1.
uint8_t Channel(float value) {
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Faint edge pixels on a black-keyed picture would show as dark specks: they become the key.
constexpr int FaintestShown = 16;

// Takes ownership of the surface and frees it before the result is tested, so a failed write does
// not leak it. Callers must not touch the surface afterwards.
void Save(SDL_Surface* surface, const std::string& path) {
  if (surface == nullptr) throw std::runtime_error(SDL_GetError());
  const int result = SDL_SaveBMP(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) throw std::runtime_error(path + ": " + SDL_GetError());
  std::printf("%s\n", path.c_str());
}

// With blackKeyed set, a pixel whose strongest channel is below FaintestShown becomes pure black:
// (15, 9, 3) turns into (0, 0, 0), while (16, 0, 0) stays. The test uses the rounded bytes, so it
// judges exactly what would be stored.
void SaveTrueColour(const Canvas& canvas, bool blackKeyed, const std::string& path) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, canvas.Width, canvas.Height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) throw std::runtime_error(SDL_GetError());
  for (int y = 0; y < canvas.Height; ++y) {
    // Rows are found through pitch because SDL may pad them: a 3-pixel row holds 9 colour bytes
    // but can occupy more.
    uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < canvas.Width; ++x) {
      const Rgb& colour = canvas.At(x, y);
      uint8_t rgb[3] = {Channel(colour.R), Channel(colour.G), Channel(colour.B)};
      if (blackKeyed && std::max({rgb[0], rgb[1], rgb[2]}) < FaintestShown)
        rgb[0] = rgb[1] = rgb[2] = 0;
      std::copy(rgb, rgb + 3, row + x * 3);
    }
  }
  Save(surface, path);
}

// Writes the indices untouched instead of going through RGB, so palette entry 0 keeps its exact
// key colour. Indices must hold Width * Height bytes.
void SaveIndexed(const IndexedPicture& picture, const std::string& path) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, picture.Width, picture.Height, 8, SDL_PIXELFORMAT_INDEX8);
  if (surface == nullptr) throw std::runtime_error(SDL_GetError());
  SDL_Color colours[256] = {};
  // A shorter palette leaves the remaining entries zeroed; entries past 256 are ignored.
  for (std::size_t i = 0; i < picture.Palette.size() && i < 256; ++i) {
    const Rgb& entry = picture.Palette[i];
    colours[i] = {Channel(entry.R), Channel(entry.G), Channel(entry.B), 255};
  }
  SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
  for (int y = 0; y < picture.Height; ++y) {
    uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    std::copy_n(picture.Indices.begin() + y * picture.Width, picture.Width, row);
  }
  Save(surface, path);
}

// The folder must already exist, since files are only opened, not directories made. Menu pictures
// pass false for blackKeyed, which keeps the dim outer pixels of their glow.
void DrawAll(const std::string& folder, const std::string& fontPath) {
  const auto at = [&](const char* stem) { return folder + "/" + stem + ".bmp"; };
  SaveTrueColour(DrawPlayerShip(), true, at("mies"));
  SaveTrueColour(DrawBolt({255, 0, 0}, {255, 206, 206}), false, at("ammo1"));
  SaveTrueColour(DrawEnemyFighter(), true, at("tiefig"));
  SaveTrueColour(DrawAsteroid(), true, at("asteroid"));
  SaveIndexed(DrawExplosion(), at("rajahdys"));
  SaveTrueColour(DrawEnemyDefender(), true, at("tiedef"));
  SaveTrueColour(DrawBolt({0, 255, 0}, {200, 255, 200}), false, at("ammo2"));

  // The four entries share one type size; "allmenu" stacks them.
  struct Entry {
    const char* Stem;
    const char* Text;
    int Height;
  };
  const Entry entries[] = {{"stargame", "Star Game", 34},
                           {"netgame", "Net Game", 39},
                           {"options", "Options", 40},
                           {"exit", "Exit", 35}};
  constexpr int MenuWidth = 102;
  std::vector<std::string> texts;
  std::vector<int> heights;
  for (const Entry& entry : entries) {
    texts.push_back(entry.Text);
    heights.push_back(entry.Height);
  }
  // The tightest of the four words decides the size for all of them, so the lettering matches
  // across the menu. texts and heights are read by the same index.
  const int entrySize = LargestFittingSize(fontPath, texts, MenuWidth, heights);
  std::vector<Canvas> words;
  for (const Entry& entry : entries) {
    words.push_back(
        DrawMenuWord(fontPath, entry.Text, entrySize, MenuWidth, entry.Height, LetterStyle::Flame));
  }
  SaveTrueColour(Stack(words), false, at("allmenu"));
  // DrawMenuWord keeps 4 rows for the underline, so only 20 of the 24 are offered here;
  // LargestFittingSize takes off its own margin of 4, leaving at most 16 rows of ink.
  const int titleSize = LargestFittingSize(fontPath, {"Main Menu"}, MenuWidth, {24 - 4});
  SaveTrueColour(
      DrawMenuWord(fontPath, "Main Menu", titleSize, MenuWidth, 24, LetterStyle::RedUnderlined),
      false, at("mainmenu"));
  // The same canvases that were stacked are saved singly, so each entry matches its strip of
  // "allmenu" pixel for pixel. words[i] was built from entries[i].
  for (std::size_t i = 0; i < words.size(); ++i)
    SaveTrueColour(words[i], false, at(entries[i].Stem));
}

// The sizes desktops look for in the icon theme.
constexpr int IconSizes[] = {32, 48, 64, 128, 256};

void DrawIcons(const std::string& folder) {
  for (const int size : IconSizes) SavePng(DrawIcon(size), folder + "/vantor-" + std::to_string(size) + ".png");
}

}  // namespace

int main(int argc, char** argv) {
  // Three arguments plus the program name. Wrong usage returns 2, a failure while running returns
  // 1.
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <picture folder> <icon folder> <script font file>\n", argv[0]);
    return 2;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "%s\n", TTF_GetError());
    return 1;
  }
  try {
    DrawAll(argv[1], argv[3]);
    DrawIcons(argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    TTF_Quit();
    return 1;
  }
  TTF_Quit();
  return 0;
}
