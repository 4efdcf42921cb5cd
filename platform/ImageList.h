// The image list: named pictures, their drawable copies in the back surface's format, and the
// plain, additive and rotated draws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pixels/Canvas.h"
#include "platform/Surface.h"
#include "pixels/TurnedCopies.h"

class TDXDraw;
struct SDL_Surface;

class TPictureCollectionItem {
 public:
  // Takes ownership of the decoded picture.
  TPictureCollectionItem(std::string name, SDL_Surface* picture, bool transparent,
                         TColor transparentColor);
  ~TPictureCollectionItem();
  TPictureCollectionItem(const TPictureCollectionItem&) = delete;
  TPictureCollectionItem& operator=(const TPictureCollectionItem&) = delete;

  std::string Name;
  int PatternWidth = 0;  // 0: the whole picture is one pattern
  int PatternHeight = 0;
  bool Transparent;
  TColor TransparentColor;

  int Width() const;  // the picture's own size
  int Height() const;
  int BitCount() const;  // of the picture as stored
  // Patterns are laid out left to right, then top to bottom.
  int PatternCount() const;
  // Whether the picture's pixel at (x, y) is the colour key (the pixel-exact hit test asks).
  // Positions outside the picture count as key: nothing is there.
  bool IsKeyPixel(int x, int y) const;
  // The stored picture's pixel at (x, y) as red, green, blue; black outside.
  TColor PixelAt(int x, int y) const;

  // Draws do nothing while no drawable copy exists (display not initialised).
  void Draw(TDirectDrawSurface* dest, int x, int y, int patternIndex) const;
  void DrawAdd(TDirectDrawSurface* dest, int left, int top, int right, int bottom, int patternIndex,
               int alpha) const;
  void DrawRotate(TDirectDrawSurface* dest, int x, int y, int width, int height, int patternIndex,
                  double centerX, double centerY, int angle) const;

  // Drawable copy management, driven by the image list. Restore rebuilds the copy in the
  // target surface's pixel format (a palette target lends its palette).
  void Restore(SDL_Surface* target);
  void Release();
  bool HasDrawable() const { return Drawable != nullptr; }

 private:
  SDL_Surface* Picture;             // as stored, 24 bits or 8 bits with a palette
  SDL_Surface* Drawable = nullptr;  // converted to the back surface's format
  uint32_t DrawableKey = 0;         // the colour key converted the same way
  mutable TTurnedCopies Turned;     // turned copies made from the drawable copy

  struct PatternArea {
    int Left, Top, Width, Height;
  };
  // The pattern's area of the drawable copy; false for a pattern that does not exist, or when
  // there is no copy in the destination's format to draw from.
  bool DrawableArea(const TDirectDrawSurface* dest, int patternIndex, PatternArea& area) const;
};

// Hashes and compares names as if lower-cased, so a look-up never builds a lower-cased copy.
struct TFoldedNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const;
};
struct TFoldedNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

class TDXImageList {
 public:
  explicit TDXImageList(TDXDraw& draw);
  ~TDXImageList();
  TDXImageList(const TDXImageList&) = delete;
  TDXImageList& operator=(const TDXImageList&) = delete;

  // Adds a picture decoded from BMP bytes; the catalogue (assets/) calls this at start-up.
  // Raises EPictureCollectionError when the bytes are no picture.
  TPictureCollectionItem& Add(const std::string& name, const unsigned char* bmp, std::size_t size,
                              bool transparent, TColor transparentColor);
  // Raises EPictureCollectionError "Image '%s' not found"; letter case never matters.
  TPictureCollectionItem* FindImage(const std::string& name) const;
  std::size_t Count() const { return Items.size(); }
  TPictureCollectionItem& Item(std::size_t index) const { return *Items[index]; }

  // Builds every drawable copy for the display's current back surface (releases them when there
  // is none); calling it again rebuilds them. The display's OnSurfaceCreated calls it.
  void RestoreAll();
  // The same for a given surface, whose pixel format the copies take.
  void RestoreAll(SDL_Surface* target);
  // Frees every drawable copy; the display's OnSurfaceReleased calls it.
  void ReleaseAll();

 private:
  TDXDraw& Draw;
  std::vector<std::unique_ptr<TPictureCollectionItem>> Items;
  std::unordered_map<std::string, TPictureCollectionItem*, TFoldedNameHash, TFoldedNameEqual>
      ByLowerName;
};

// Lower-cases a UTF-8 name, including non-ASCII letters ("RÄJÄHDYS" -> "räjähdys"). Bytes that
// are not valid UTF-8 are kept as they are.
std::string LowerCaseName(std::string_view name);

int ImageWidth(const TPictureCollectionItem* item);
int ImageHeight(const TPictureCollectionItem* item);
void DrawImage(const TPictureCollectionItem* item, TDirectDrawSurface* surface, int x, int y,
               int patternIndex);
void DrawImageAdditive(const TPictureCollectionItem* item, TDirectDrawSurface* surface, int left,
                       int top, int right, int bottom, int patternIndex, int alpha);
void DrawImageRotated(const TPictureCollectionItem* item, TDirectDrawSurface* surface, int x, int y,
                      int width, int height, int patternIndex, double centerX, double centerY,
                      int angle);
