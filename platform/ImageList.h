// The image list: named pictures, their drawable copies in the back surface's format, and the
// plain, additive and rotated draws.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Surface.h"

class TDXDraw;
struct SDL_Surface;


class TPictureCollectionItem {
 public:
  TPictureCollectionItem(std::string name, SDL_Surface* picture, bool transparent,
                         TColor transparentColor);
  ~TPictureCollectionItem();
  TPictureCollectionItem(const TPictureCollectionItem&) = delete;
  TPictureCollectionItem& operator=(const TPictureCollectionItem&) = delete;

  std::string Name;
  int PatternWidth = 0;   // 0: the whole picture is one pattern
  int PatternHeight = 0;
  bool SystemMemory = false;
  bool Transparent;
  TColor TransparentColor;

  int Width() const;   // the picture's own size
  int Height() const;
  int PatternCount() const { return 1; }
  // Whether the picture's pixel at (x, y) is the colour key (the pixel-exact hit test asks).
  bool IsKeyPixel(int x, int y) const;

  // Draws do nothing while no drawable copy exists (display not initialised).
  void Draw(TDirectDrawSurface* dest, int x, int y, int patternIndex) const;
  void DrawAdd(TDirectDrawSurface* dest, int left, int top, int right, int bottom,
               int patternIndex, int alpha) const;
  void DrawRotate(TDirectDrawSurface* dest, int x, int y, int width, int height, int patternIndex,
                  double centerX, double centerY, int angle) const;

  // Drawable copy management, driven by the image list.
  void Restore(SDL_Surface* format);
  void Release();
  bool HasDrawable() const { return Drawable != nullptr; }

 private:
  SDL_Surface* Picture;             // as stored, 24 bits or 8 bits with a palette
  SDL_Surface* Drawable = nullptr;  // converted to the back surface's format
  uint32_t DrawableKey = 0;         // the colour key converted the same way
  uint32_t PictureKey = 0;          // the colour key in the stored picture's own format
};

class TDXImageList {
 public:
  explicit TDXImageList(TDXDraw& draw);
  ~TDXImageList();
  TDXImageList(const TDXImageList&) = delete;
  TDXImageList& operator=(const TDXImageList&) = delete;

  // Adds a picture decoded from BMP bytes; the catalogue (assets/) calls this at start-up.
  TPictureCollectionItem& Add(const std::string& name, const unsigned char* bmp, std::size_t size,
                              bool transparent, TColor transparentColor);
  // Raises EPictureCollectionError "Image '%s' not found"; letter case never matters.
  TPictureCollectionItem* FindImage(const std::string& name) const;
  std::size_t Count() const { return Items.size(); }
  TPictureCollectionItem& Item(std::size_t index) const { return *Items[index]; }

  // Builds every drawable copy for the current back surface; releases them.
  void RestoreAll();
  void ReleaseAll();

 private:
  TDXDraw& Draw;
  std::vector<std::unique_ptr<TPictureCollectionItem>> Items;
  std::unordered_map<std::string, TPictureCollectionItem*> ByLowerName;
};

// Lower-cases a UTF-8 name, including non-ASCII letters ("RÄJÄHDYS" -> "räjähdys").
std::string LowerCaseName(const std::string& name);

int ImageWidth(const TPictureCollectionItem* item);
int ImageHeight(const TPictureCollectionItem* item);
void DrawImage(const TPictureCollectionItem* item, TDirectDrawSurface* surface, int x, int y,
               int patternIndex);
void DrawImageAdditive(const TPictureCollectionItem* item, TDirectDrawSurface* surface, int left,
                       int top, int right, int bottom, int patternIndex, int alpha);
void DrawImageRotated(const TPictureCollectionItem* item, TDirectDrawSurface* surface, int x, int y,
                      int width, int height, int patternIndex, double centerX, double centerY,
                      int angle);
