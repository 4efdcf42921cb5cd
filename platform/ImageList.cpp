// The image list and its items: decoding the built-in pictures, look-up by name, and the drawable
// copies kept in the back surface's pixel format.
#include "platform/ImageList.h"

#include <SDL.h>

#include <climits>
#include <string_view>

#include "platform/DXDraw.h"
#include "base/Errors.h"
#include "platform/SdlPixels.h"

namespace {

// The key colour as it comes out of the conversion that turns the picture into the target format:
// one pixel of the picture's own format, converted the same way as the picture.
uint32_t ConvertedKey(const SDL_Surface* picture, TColor key, const SDL_PixelFormat* target) {
  // A narrower target format drops low bits, so the key has to go through the same
  // SDL_ConvertSurface call as the picture to stay equal to its converted key pixels. In a 5-6-5
  // target, for example, (255, 0, 255) becomes 0xF81F.
  SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, picture->format->BitsPerPixel,
                                                    picture->format->format);
  if (one == nullptr) throw Exception(SDL_GetError());
  // A new 8-bit surface has a palette of its own; without the picture's palette, the index written
  // below would convert to another colour.
  if (picture->format->palette != nullptr) SDL_SetSurfacePalette(one, picture->format->palette);
  WritePixel(one, 0, 0, SDL_MapRGB(picture->format, key.R, key.G, key.B));
  SDL_Surface* converted = SDL_ConvertSurface(one, target, 0);
  // Freed before the result is tested, so the throw below leaks nothing.
  SDL_FreeSurface(one);
  if (converted == nullptr) throw Exception(SDL_GetError());
  const uint32_t value = ReadPixel(converted, 0, 0);
  SDL_FreeSurface(converted);
  return value;
}

}  // namespace

// The picture must not be null, since the size methods dereference it unchecked; Add tests it
// first. No drawable copy exists until Restore runs.
TPictureCollectionItem::TPictureCollectionItem(std::string name, SDL_Surface* picture,
                                               bool transparent, TColor transparentColor)
    : Name(std::move(name)),
      Transparent(transparent),
      TransparentColor(transparentColor),
      Picture(picture) {}

TPictureCollectionItem::~TPictureCollectionItem() {
  Release();
  SDL_FreeSurface(Picture);
}

int TPictureCollectionItem::Width() const { return Picture->w; }
int TPictureCollectionItem::Height() const { return Picture->h; }
int TPictureCollectionItem::BitCount() const { return Picture->format->BitsPerPixel; }

// Division drops a partial pattern at the right or bottom edge: a picture 100 wide with patterns
// of 32 has 3 across. A pattern larger than the picture gives a count of 0.
int TPictureCollectionItem::PatternCount() const {
  const int across = PatternWidth > 0 ? Width() / PatternWidth : 1;
  const int down = PatternHeight > 0 ? Height() / PatternHeight : 1;
  return across * down;
}

TColor TPictureCollectionItem::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Picture->w || y >= Picture->h) return clBlack;
  TColor color;
  // SDL_GetRGB looks the value up in the palette when the picture has one, so 8-bit and 24-bit
  // pictures both answer in plain colours.
  SDL_GetRGB(ReadPixel(Picture, x, y), Picture->format, &color.R, &color.G, &color.B);
  return color;
}

// Reads the stored picture, so it answers even while there is no drawable copy, and whatever
// Transparent says.
bool TPictureCollectionItem::IsKeyPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Picture->w || y >= Picture->h) return true;
  return PixelAt(x, y) == TransparentColor;
}

// The old copy goes first, and Drawable is set only by a successful conversion. After an exception
// the item therefore has no copy and its draws do nothing. A null target just releases.
void TPictureCollectionItem::Restore(SDL_Surface* target) {
  Release();
  if (target == nullptr) return;
  const uint32_t key = ConvertedKey(Picture, TransparentColor, target->format);
  Drawable = SDL_ConvertSurface(Picture, target->format, 0);
  if (Drawable == nullptr) throw Exception(SDL_GetError());
  DrawableKey = key;
}

// Turned copies are made from the drawable copy, so they are dropped with it. SDL_FreeSurface
// accepts null, which makes repeated calls harmless.
void TPictureCollectionItem::Release() {
  Turned.Clear();
  SDL_FreeSurface(Drawable);
  Drawable = nullptr;
}

bool TPictureCollectionItem::DrawableArea(const TDirectDrawSurface* dest, int patternIndex,
                                          PatternArea& area) const {
  if (Drawable == nullptr || dest == nullptr || dest->Handle == nullptr) return false;
  // A copy made for another format (the display changed and has not restored yet) is not drawn.
  if (dest->Handle->format->format != Drawable->format->format) return false;
  // This also guards the division below: a pattern wider than the picture would make `across` 0,
  // but then PatternCount is 0 and every index has been refused.
  if (patternIndex < 0 || patternIndex >= PatternCount()) return false;
  area.Width = PatternWidth > 0 ? PatternWidth : Width();
  area.Height = PatternHeight > 0 ? PatternHeight : Height();
  // Turns the index into column and row. With a 96 x 64 picture and 32 x 32 patterns, `across` is
  // 3, and index 4 gives Left = 4 % 3 * 32 = 32 and Top = 4 / 3 * 32 = 32.
  const int across = Width() / area.Width;
  area.Left = patternIndex % across * area.Width;
  area.Top = patternIndex / across * area.Height;
  return true;
}

TDXImageList::TDXImageList(TDXDraw& draw) : Draw(draw) {}

TDXImageList::~TDXImageList() = default;

TPictureCollectionItem& TDXImageList::Add(const std::string& name, const unsigned char* bmp,
                                          std::size_t size, bool transparent,
                                          TColor transparentColor) {
  SDL_Surface* picture = nullptr;
  // SDL takes the length as an int, so a larger size is refused here instead of being narrowed.
  if (bmp != nullptr && size <= static_cast<std::size_t>(INT_MAX)) {
    // The final 1 lets SDL close the stream whether or not decoding succeeds.
    picture = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp, static_cast<int>(size)), 1);
  }
  if (picture == nullptr) {
    throw EPictureCollectionError("Image '" + name + "' cannot be read: " + SDL_GetError());
  }
  // The items are held by pointer, so the addresses in ByLowerName and the references returned
  // earlier stay valid when the vector grows.
  Items.push_back(
      std::make_unique<TPictureCollectionItem>(name, picture, transparent, transparentColor));
  TPictureCollectionItem& item = *Items.back();
  // The first item of a name wins the look-up, as a search in list order would.
  ByLowerName.try_emplace(LowerCaseName(name), &item);
  // An item added while the display is up gets its copy at once.
  if (TDirectDrawSurface* back = Draw.Surface()) item.Restore(back->Handle);
  return item;
}

TPictureCollectionItem* TDXImageList::FindImage(const std::string& name) const {
  const auto found = ByLowerName.find(std::string_view(name));
  if (found == ByLowerName.end()) throw EPictureCollectionError("Image '" + name + "' not found");
  return found->second;
}

void TDXImageList::RestoreAll() {
  TDirectDrawSurface* back = Draw.Surface();
  RestoreAll(back != nullptr ? back->Handle : nullptr);
}

// An exception from one item ends the loop. Later items keep their earlier copies, which
// DrawableArea refuses if the destination's format differs.
void TDXImageList::RestoreAll(SDL_Surface* target) {
  for (const auto& item : Items) item->Restore(target);
}

// The stored pictures stay, so RestoreAll can build the copies again without decoding anything.
void TDXImageList::ReleaseAll() {
  for (const auto& item : Items) item->Release();
}

// The size of one pattern, not of the whole sheet. Unlike the draw helpers below, this needs an
// item that is not null.
int ImageWidth(const TPictureCollectionItem* item) {
  return item->PatternWidth > 0 ? item->PatternWidth : item->Width();
}

int ImageHeight(const TPictureCollectionItem* item) {
  return item->PatternHeight > 0 ? item->PatternHeight : item->Height();
}

// A null item draws nothing, so callers may pass a picture they do not have.
void DrawImage(const TPictureCollectionItem* item, TDirectDrawSurface* surface, int x, int y,
               int patternIndex) {
  if (item != nullptr) item->Draw(surface, x, y, patternIndex);
}

void DrawImageAdditive(const TPictureCollectionItem* item, TDirectDrawSurface* surface, int left,
                       int top, int right, int bottom, int patternIndex, int alpha) {
  if (item != nullptr) item->DrawAdd(surface, left, top, right, bottom, patternIndex, alpha);
}

void DrawImageRotated(const TPictureCollectionItem* item, TDirectDrawSurface* surface, int x, int y,
                      int width, int height, int patternIndex, double centerX, double centerY,
                      int angle) {
  if (item != nullptr) {
    item->DrawRotate(surface, x, y, width, height, patternIndex, centerX, centerY, angle);
  }
}
