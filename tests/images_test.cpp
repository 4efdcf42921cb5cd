// The picture catalogue and the image list: look-up by name, drawable copies, colour keys, and
// the plain, additive and rotated draws at each colour depth of the back surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "assets/Pictures.h"
#include "platform/DXDraw.h"
#include "platform/DXForm.h"
#include "base/Errors.h"
#include "platform/ImageList.h"

namespace {

// A 24-bit BMP file made in memory: rows bottom-up, blue-green-red, padded to four bytes.
std::vector<unsigned char> Bmp24(int width, int height,
                                 const std::function<TColor(int, int)>& colourAt) {
  // Each row is rounded up to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12, a
  // width of 102 needs 306 and takes 308. The size fields and the padding below both depend on
  // this value, so they must change together.
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const uint32_t dataSize = static_cast<uint32_t>(rowBytes * height);
  std::vector<unsigned char> file;
  // Appends the low bytes of a value first, as the BMP format stores its numbers. A count of zero
  // appends nothing, which the row padding relies on. The count must not exceed four, because a
  // shift by 32 or more bits is undefined for this type.
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  put('B' | ('M' << 8), 2);
  // The 54 is the 14-byte file header plus the 40-byte information header that follows it. It is
  // added to the pixel bytes for the file size, and stands alone further down as the offset of the
  // first pixel.
  put(54 + dataSize, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<uint32_t>(width), 4);
  put(static_cast<uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(dataSize, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  // The height in the header is positive, which in a BMP means the bottom row comes first.
  // Counting y down lets colourAt keep ordinary picture coordinates with row 0 at the top.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const TColor c = colourAt(x, y);
      put(c.B, 1);
      put(c.G, 1);
      put(c.R, 1);
    }
    put(0, rowBytes - width * 3);
  }
  return file;
}

// The text serves failure messages and also becomes part of the picture names made by Paint, for
// example "paint(0,0,200)".
std::string Show(TColor c) {
  return "(" + std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) + ")";
}

// A display without a window (its back surface at the given depth), the catalogue in an image
// list hooked to it the way the form hooks it, and helpers to read and paint the surface.
struct Display {
  // The order of these three members matters. Each is built from the one before it and they are
  // destroyed in reverse, so the list goes first, then the draw object, then the form.
  TDXForm Form;
  TDXDraw Draw{Form};
  TDXImageList List{Draw};

  // The pictures are loaded while there is no surface, so their drawable copies come later through
  // the hooks. The hooks capture this object's address, so a Display must stay where it was built
  // and not be copied or moved.
  Display() {
    LoadPictures(List);
    Draw.OnSurfaceCreated = [this] { List.RestoreAll(); };
    Draw.OnSurfaceReleased = [this] { List.ReleaseAll(); };
  }
  // 32 is the window's depth; other depths are full-screen modes.
  void Open(int bits) {
    // The mode has to be chosen before InitializeDisplay, which creates the surface and through
    // the hook restores the list for that depth. Pictures added before this call therefore get
    // their copies here.
    if (bits != 32) {
      Draw.Options.Include(doFullScreen);
      Draw.Display.SetBitCount(bits);
    }
    Draw.InitializeDisplay();
  }
  TDirectDrawSurface* Back() { return Draw.Surface(); }
  TPictureCollectionItem* Find(const std::string& name) { return List.FindImage(name); }
  // Reads the colour back from the surface, so at 8 or 16 bits it is the reduced colour and not
  // the one that was asked for. The tests keep x and y within the 640 by 480 surface.
  TColor At(int x, int y) {
    TColor c;
    Back()->GetPixelRGB(x, y, c.R, c.G, c.B);
    return c;
  }
  // Pixels are stored row by row, so (x, y) sits at index y * 640 + x. Two snapshots compared with
  // == prove that no pixel of the whole surface differs.
  std::vector<TColor> Snapshot() {
    std::vector<TColor> pixels;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(At(x, y));
    return pixels;
  }
  TPictureCollectionItem& AddPicture(const std::string& name, int width, int height,
                                     const std::function<TColor(int, int)>& colourAt,
                                     bool transparent, TColor key) {
    // The file bytes live only until this function returns, while the item stays in the list.
    // Tests also keep the returned reference across later additions, such as those made by Paint,
    // so they depend on items keeping their address.
    const std::vector<unsigned char> bytes = Bmp24(width, height, colourAt);
    return List.Add(name, bytes.data(), bytes.size(), transparent, key);
  }
  // An opaque white picture of the given size.
  TPictureCollectionItem& WhitePicture(const std::string& name, int width, int height) {
    // White differs from the black background at each colour depth, so a test can tell drawn
    // pixels by comparing with clBlack. The key has no effect on the drawing because transparency
    // is off.
    return AddPicture(name, width, height, [](int, int) { return TColor{255, 255, 255}; }, false, clBlack);
  }
  // Covers the whole surface with one colour, through an opaque one-pixel picture stretched.
  void Paint(TColor colour) {
    // Each call adds another item to the list, and painting the same colour twice gives two items
    // of one name. That does no harm because the returned reference is used and the name is never
    // looked up. The display must already be open.
    TPictureCollectionItem& dot = AddPicture(
        "paint" + Show(colour), 1, 1, [&](int, int) { return colour; }, false, clBlack);
    // The rotated draw is used because it both stretches and overwrites: DrawImage does not scale,
    // and the additive draw would mix with what is there. A 640 by 480 box centred on (320, 240)
    // covers columns 0 to 639 and rows 0 to 479.
    DrawImageRotated(&dot, Back(), 320, 240, 640, 480, 0, 0.5, 0.5, 0);
  }
};

// The catalogue, in list order.
struct CatalogueRow {
  const char* Name;
  int Width, Height, Bits;
  bool Transparent;
  TColor Key;
};
// The rows are compared with the list by index, so their order is part of the expectation. The
// opaque pictures still carry clBlack as their key, and the test checks that value as well.
const CatalogueRow CatalogueRows[] = {
    {"mies", 100, 100, 24, true, clBlack},     {"ammo1", 3, 15, 24, true, clFuchsia},
    {"tiefig", 100, 100, 24, true, clBlack},   {"asteroid", 30, 30, 24, true, clBlack},
    {"räjähdys", 50, 50, 8, true, clFuchsia},  {"tiedef", 100, 100, 24, true, clBlack},
    {"ammo2", 3, 15, 24, false, clBlack},      {"allmenu", 102, 148, 24, false, clBlack},
    {"mainmenu", 102, 24, 24, false, clBlack}, {"stargame", 102, 34, 24, false, clBlack},
    {"netgame", 102, 39, 24, false, clBlack},  {"options", 102, 40, 24, false, clBlack},
    {"exit", 102, 35, 24, false, clBlack},
};

TEST(Catalogue, HoldsTheThirteenPicturesInOrderWithSizesDepthsAndKeys) {
  Display display;
  // This check must stop the test when it fails, because the loop below indexes the list up to the
  // length of the table.
  ASSERT_EQ(display.List.Count(), std::size(CatalogueRows));
  for (std::size_t i = 0; i < std::size(CatalogueRows); ++i) {
    const CatalogueRow& row = CatalogueRows[i];
    const TPictureCollectionItem& item = display.List.Item(i);
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(item.Name, row.Name);
    EXPECT_EQ(ImageWidth(&item), row.Width);
    EXPECT_EQ(ImageHeight(&item), row.Height);
    EXPECT_EQ(item.BitCount(), row.Bits);
    EXPECT_EQ(item.Transparent, row.Transparent);
    EXPECT_EQ(item.TransparentColor, row.Key);
    EXPECT_EQ(item.PatternCount(), 1);
    // Comparing addresses shows that look-up by name returns the list's own item and not a copy or
    // another item of the same name.
    EXPECT_EQ(display.Find(row.Name), &item);
  }
}

using Points = std::initializer_list<std::pair<int, int>>;

// What the game relies on in the art: the shots' colours, key colour only where it belongs.
TEST(Catalogue, ArtKeepsItsColourRules) {
  Display display;
  const TPictureCollectionItem* ammo1 = display.Find("ammo1");
  const TPictureCollectionItem* ammo2 = display.Find("ammo2");
  // The shots fade along their length: row 0 is pure red or pure green, and row 14, the last, is a
  // pale shade of the same colour. No display is opened, since PixelAt reads the picture itself.
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(ammo1->PixelAt(x, 0), (TColor{255, 0, 0}));
    EXPECT_EQ(ammo2->PixelAt(x, 0), (TColor{0, 255, 0}));
    const TColor pink = ammo1->PixelAt(x, 14), paleGreen = ammo2->PixelAt(x, 14);
    EXPECT_TRUE(pink.R == 255 && pink.G > 150 && pink.B > 150) << Show(pink);
    EXPECT_TRUE(paleGreen.G == 255 && paleGreen.R > 150 && paleGreen.B > 150) << Show(paleGreen);
    for (int y = 0; y < 15; ++y) {
      // The red shot is keyed on fuchsia and the green one has no transparency, so solid means
      // something different for each. The green shot must hold no black because the bar test
      // further down finds its pixels by comparing with clBlack.
      EXPECT_FALSE(ammo1->IsKeyPixel(x, y));
      EXPECT_NE(ammo2->PixelAt(x, y), clBlack);
    }
  }
  // Ships and the rock stand on their key colour in the corners, solid in the middle.
  for (const char* name : {"mies", "tiefig", "tiedef", "asteroid", "räjähdys"}) {
    const TPictureCollectionItem* item = display.Find(name);
    SCOPED_TRACE(name);
    const int w = item->Width(), h = item->Height();
    for (const auto& [x, y] : Points{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
      EXPECT_TRUE(item->IsKeyPixel(x, y));
    EXPECT_FALSE(item->IsKeyPixel(w / 2, h / 2));
  }
  // The rock fills its square: key colour only toward the corners.
  const TPictureCollectionItem* rock = display.Find("asteroid");
  // Only the middle 14 pixels of each 30-pixel side, 8 to 21, have to be solid. The eight at
  // either end are left unchecked because the rock may round off there.
  for (int i = 8; i < 22; ++i) {
    for (const auto& [x, y] : Points{{i, 0}, {i, 29}, {0, i}, {29, i}})
      EXPECT_FALSE(rock->IsKeyPixel(x, y)) << x << "," << y;
  }
}

TEST(FindImage, IgnoresLetterCaseIncludingNonAsciiLetters) {
  Display display;
  const struct {
    const char* Asked;
    const char* Found;
  } cases[] = {
      {"mies", "mies"},         {"MIES", "mies"},         {"Mies", "mies"},
      {"räjähdys", "räjähdys"}, {"RÄJÄHDYS", "räjähdys"}, {"RäJÄhDyS", "räjähdys"},
      {"AMMO1", "ammo1"},       {"StarGame", "stargame"},
  };
  // The item keeps its own spelling whatever spelling was asked for, so its Name tells which
  // picture was found.
  for (const auto& c : cases) EXPECT_EQ(display.Find(c.Asked)->Name, c.Found) << c.Asked;
}

TEST(FindImage, UnknownNameRaisesWithTheNameAsAsked) {
  Display display;
  // These names show that look-up neither trims spaces, nor drops the dots from letters, nor
  // accepts a name that merely begins with a known one. The explicit string type is needed for
  // joining the name into the message below.
  for (const std::string name : {"Missing", "", "mies ", "rajahdys", "RÄJÄHDYS2"}) {
    try {
      display.Find(name);
      // Reached only when the look-up returns. An exception of another type is not caught here and
      // makes the test fail by itself.
      ADD_FAILURE() << "found " << name;
    } catch (const EPictureCollectionError& error) {
      EXPECT_EQ(std::string(error.what()), "Image '" + name + "' not found");
    }
  }
}

TEST(LowerCaseName, LowersLatinGreekAndCyrillicCapitalsAndKeepsEverythingElse) {
  const struct {
    std::string Name, Lower;
  } cases[] = {
      {"MiES-42_x", "mies-42_x"},
      {"ÀÉÎÕÜÝÞ", "àéîõüýþ"},
      {"×ß÷ÿ", "×ß÷ÿ"},  // no capitals here
      {"ĀĂĲĹŁŇŊŒŠŸŹŽ", "āăĳĺłňŋœšÿźž"},
      {"İ", "i"},
      {"ΑΩ", "αω"},
      {"ЖЁ", "жё"},
      {"日本", "日本"},
      {std::string("A\xC3\x28Z\xFF\xE2\x82", 7), std::string("a\xC3\x28z\xFF\xE2\x82", 7)},
      {std::string("\xC0\x81", 2), std::string("\xC0\x81", 2)},  // over-long form stays raw
  };
  for (const auto& c : cases) EXPECT_EQ(LowerCaseName(c.Name), c.Lower) << c.Name;
  // Hash and comparison agree with the lower-cased copy.
  const TFoldedNameHash hash;
  // A hash table needs names that compare equal to hash alike, or it would search the wrong bucket
  // and miss them. Both functors must therefore fold letters by the same rules as LowerCaseName,
  // even where the two spellings differ in length.
  const TFoldedNameEqual equal;
  for (const auto& c : cases) {
    EXPECT_TRUE(equal(c.Name, c.Lower));
    EXPECT_EQ(hash(c.Name), hash(c.Lower));
  }
  // Reaching the end of the shorter name is not enough for a match.
  EXPECT_FALSE(equal("mies", "miesx"));
}

TEST(ImageList, AddRejectsBytesThatAreNoPicture) {
  Display display;
  // The first two bytes are a valid BMP signature, but five bytes cannot hold even the 14-byte
  // file header. The signature alone must not be enough to accept the data.
  const unsigned char junk[] = {'B', 'M', 1, 2, 3};
  EXPECT_THROW(display.List.Add("junk", junk, sizeof junk, false, clBlack),
               EPictureCollectionError);
  EXPECT_THROW(display.List.Add("none", nullptr, 0, false, clBlack), EPictureCollectionError);
}

TEST(ImageList, ImageSizeIsThePatternSizeWhenSet) {
  Display display;
  TPictureCollectionItem* mies = display.Find("mies");
  // A 100 by 100 picture cut into patterns of 50 by 25 gives two columns and four rows, hence the
  // count of 8. With no pattern size set, the whole picture counts as one pattern, as the
  // catalogue test shows.
  mies->PatternWidth = 50;
  mies->PatternHeight = 25;
  EXPECT_EQ(ImageWidth(mies), 50);
  EXPECT_EQ(ImageHeight(mies), 25);
  EXPECT_EQ(mies->PatternCount(), 8);
}

TEST(Draws, DoNothingBeforeTheDisplayIsUpOrForAPatternThatDoesNotExist) {
  Display display;
  TPictureCollectionItem* mies = display.Find("mies");
  EXPECT_FALSE(mies->HasDrawable());
  // Without a back surface there is nowhere to draw; with one, no copy was made for it yet.
  DrawImageRotated(mies, display.Back(), 50, 50, 100, 100, 0, 0.5, 0.5, 0);
  // Removing the hook lets the display open without restoring the list. The surface then exists
  // while the items have no copies, and the three draws below must leave it unchanged.
  display.Draw.OnSurfaceCreated = nullptr;
  display.Open(32);
  const std::vector<TColor> black = display.Snapshot();
  DrawImage(mies, display.Back(), 0, 0, 0);
  DrawImageAdditive(mies, display.Back(), 0, 0, 100, 100, 0, 256);
  DrawImageRotated(mies, display.Back(), 50, 50, 100, 100, 0, 0.5, 0.5, 0);
  EXPECT_EQ(display.Snapshot(), black);

  // The copies are now made by hand, so from here on nothing is missing except a valid argument.
  // The picture has a single pattern, number 0, which makes 1 the first number past the end and -1
  // the first below it.
  display.List.RestoreAll();
  for (const int pattern : {1, -1}) {
    DrawImage(mies, display.Back(), 0, 0, pattern);
    DrawImageAdditive(mies, display.Back(), 0, 0, 100, 100, pattern, 256);
    DrawImageRotated(mies, display.Back(), 50, 50, 100, 100, pattern, 0.5, 0.5, 0);
  }
  // Degenerate sizes and alpha draw nothing either.
  DrawImageRotated(mies, display.Back(), 50, 50, 0, 100, 0, 0.5, 0.5, 0);
  DrawImageRotated(mies, display.Back(), 50, 50, 100, -3, 0, 0.5, 0.5, 0);
  DrawImageAdditive(mies, display.Back(), 0, 0, 100, 100, 0, 0);
  DrawImageAdditive(mies, display.Back(), 0, 0, 100, 100, 0, -5);
  // The right edge lies left of the left edge, so this rectangle has a negative width.
  DrawImageAdditive(mies, display.Back(), 100, 0, 0, 100, 0, 256);
  EXPECT_EQ(display.Snapshot(), black);

  // Once the display goes, the copies go with it.
  display.Draw.FinalizeDisplay();
  EXPECT_FALSE(mies->HasDrawable());
}

TEST(Draws, CopiesMadeForAnotherFormatAreNotDrawn) {
  Display sixteen, thirtyTwo;
  sixteen.Open(16);
  thirtyTwo.Open(32);
  const std::vector<TColor> before = thirtyTwo.Snapshot();
  // The item comes from the 16-bit display's list, so its copies hold 16-bit pixels. Copying those
  // onto the 32-bit surface would give wrong colours, so each kind of draw has to notice the
  // mismatch and leave the surface alone.
  TPictureCollectionItem* mies = sixteen.Find("mies");
  DrawImage(mies, thirtyTwo.Back(), 0, 0, 0);
  DrawImageRotated(mies, thirtyTwo.Back(), 50, 50, 100, 100, 0, 0.5, 0.5, 0);
  DrawImageAdditive(mies, thirtyTwo.Back(), 0, 0, 100, 100, 0, 256);
  EXPECT_EQ(thirtyTwo.Snapshot(), before);
}

TEST(Draws, RestoringAgainRebuildsTheCopiesForTheNewDepth) {
  Display display;
  display.Open(32);
  // Restoring while copies already exist must replace them and leave the items usable. The change
  // of depth below then goes through the same step by way of the hook.
  display.List.RestoreAll();
  display.Draw.Options.Include(doFullScreen);
  display.Draw.Display.SetBitCount(16);
  display.Draw.InitializeDisplay();
  // Without this check the test could pass at the old depth and say nothing about rebuilding.
  ASSERT_EQ(display.Back()->BitCount(), 16);
  DrawImage(display.Find("ammo2"), display.Back(), 10, 10, 0);
  EXPECT_EQ(display.At(10, 10), (TColor{0, 255, 0}));
}

TEST(Draws, TurnedCopiesGoWithTheDepthTheyWereMadeFor) {
  const auto drawShot = [](Display& display) {
    DrawImageRotated(display.Find("ammo2"), display.Back(), 100, 100, 3, 15, 0, 0.5, 0.5, 64);
  };
  Display fresh;
  fresh.Open(16);
  drawShot(fresh);
  // The reference comes from a display that has only ever run at 16 bits, so no 32-bit copy can
  // have influenced it.
  const std::vector<TColor> expected = fresh.Snapshot();

  Display display;
  display.Open(32);
  // The second draw makes the turned copy, the third is drawn from it.
  for (int draw = 0; draw < 3; ++draw) drawShot(display);
  display.Draw.Options.Include(doFullScreen);
  display.Draw.Display.SetBitCount(16);
  display.Draw.InitializeDisplay();
  ASSERT_EQ(display.Back()->BitCount(), 16);
  // After the change of depth the sequence of straight draw, new turned copy and draw from that
  // copy has to start afresh, so all three are compared. Painting black each time keeps an earlier
  // shot from hiding a draw that did nothing.
  for (int draw = 0; draw < 3; ++draw) {
    display.Paint(clBlack);
    drawShot(display);
    EXPECT_EQ(display.Snapshot(), expected) << "draw " << draw;
  }
}

// --- Plain draw --------------------------------------------------------------------------------

TEST(DrawImage, DrawsUnscaledAtTheCornerClippedToTheSurface) {
  Display display;
  display.Open(32);
  const TPictureCollectionItem* rock = display.Find("asteroid");
  // The places cover no clipping, the top left, the bottom right, a single visible column and a
  // single visible pixel. At (639, 479) that pixel is the rock's corner (0, 0), which has the key
  // colour, so the background must remain.
  const struct { int X, Y; } places[] = {{100, 100}, {-12, -7}, {625, 470}, {-29, 200}, {639, 479}};
  for (const auto& place : places) {
    display.Paint({0, 0, 200});
    DrawImage(rock, display.Back(), place.X, place.Y, 0);
    // The scan reaches one pixel beyond the picture on each side, so a draw that is a row or
    // column too large is caught. The background is blue and not black so that key pixels drawn by
    // mistake would show.
    for (int y = place.Y - 1; y <= place.Y + 30; ++y) {
      for (int x = place.X - 1; x <= place.X + 30; ++x) {
        if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
        const int a = x - place.X, b = y - place.Y;
        const bool onPicture = a >= 0 && b >= 0 && a < 30 && b < 30 && !rock->IsKeyPixel(a, b);
        const TColor expected = onPicture ? rock->PixelAt(a, b) : TColor{0, 0, 200};
        ASSERT_EQ(display.At(x, y), expected)
            << x << "," << y << " from " << place.X << "," << place.Y;
      }
    }
  }
  // Far away draws nothing and does not trip over the clipping arithmetic.
  display.Paint(clBlack);
  const std::vector<TColor> black = display.Snapshot();
  // INT32_MAX - 10 fits in an int, but adding the rock's width of 30 to it does not. The right
  // edge has to be worked out without that overflow.
  for (const int far : {INT32_MIN, INT32_MAX, INT32_MAX - 10})
    DrawImage(rock, display.Back(), far, far, 0);
  EXPECT_EQ(display.Snapshot(), black);
}

TEST(DrawImage, AnItemWithoutTransparencyDrawsItsBackgroundToo) {
  Display display;
  display.Open(32);
  display.Paint({0, 0, 200});
  DrawImage(display.Find("mainmenu"), display.Back(), 0, 0, 0);
  EXPECT_EQ(display.At(0, 0), clBlack);
}

// --- Colour key --------------------------------------------------------------------------------

// Shades that reduce to the key's value at the surface's depth vanish with it.
TEST(ColourKey, IsComparedAfterConversionToTheSurfaceDepth) {
  // In a 16-bit pixel red and blue keep five bits, so 4 and 7 drop to 0 while 8 becomes 1, and 250
  // and 251 both become 31, just like 255. At 24 and 32 bits nothing is lost, so a red of 1
  // already differs from black.
  const struct {
    int Bits;
    TColor Key, NearKey;
    bool NearKeyShows;
  } cases[] = {
      {16, clBlack, {4, 3, 7}, false},       {32, clBlack, {4, 3, 7}, true},
      {16, clFuchsia, {250, 2, 251}, false}, {32, clFuchsia, {250, 2, 251}, true},
      {16, clBlack, {8, 0, 0}, true},        {24, clBlack, {1, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Bits) + " bits, near key " + Show(c.NearKey));
    Display display;
    // Columns: the key, the near-key shade, white.
    TPictureCollectionItem& strip = display.AddPicture(
        "strip", 3, 1,
        [&](int x, int) {
          return x == 0 ? c.Key : x == 1 ? c.NearKey : TColor{255, 255, 255};
        },
        true, c.Key);
    display.Open(c.Bits);
    // Pure blue survives the 16-bit conversion unchanged, and adding even a faint red to it gives
    // another colour. That lets one comparison decide for all three draws whether a column was
    // touched.
    const TColor marker{0, 0, 255};
    display.Paint(marker);
    DrawImage(&strip, display.Back(), 10, 10, 0);
    DrawImageAdditive(&strip, display.Back(), 10, 20, 13, 21, 0, 256);
    // Ratios of 0 put the picture's top-left corner on the point, so this row starts at x = 10
    // like the two above it.
    DrawImageRotated(&strip, display.Back(), 10, 30, 3, 1, 0, 0, 0, 0);
    for (const int y : {10, 20, 30}) {
      EXPECT_EQ(display.At(10, y), marker) << "row " << y;
      EXPECT_EQ(display.At(11, y) != marker, c.NearKeyShows) << "row " << y;
      EXPECT_NE(display.At(12, y), marker) << "row " << y;
    }
  }
}

// --- Additive draw -----------------------------------------------------------------------------

TEST(DrawImageAdditive, ScalesThePictureByAlphaOntoBlack) {
  Display display;
  display.Open(32);
  const TPictureCollectionItem* title = display.Find("mainmenu");
  const auto scaled = [](TColor c, int alpha) {
    const auto channel = [&](uint8_t v) {
      // Values from 255 up mean full strength; below that the product is divided by 256 and
      // rounded down. A channel of 200 gives 100 at alpha 128 and 0 at alpha 1, where the whole
      // picture is expected to come out black.
      return static_cast<uint8_t>(alpha >= 255 ? v : v * alpha / 256);
    };
    return TColor{channel(c.R), channel(c.G), channel(c.B)};
  };
  for (const int alpha : {256, 255, 1000, 128, 64, 1}) {
    SCOPED_TRACE(alpha);
    display.Paint(clBlack);
    // The rectangle is 102 by 24, the picture's own size, so each pixel maps to one pixel. Its
    // right and bottom edges are exclusive, which is why column 302 must stay black.
    DrawImageAdditive(title, display.Back(), 200, 100, 302, 124, 0, alpha);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 102; ++x)
        ASSERT_EQ(display.At(200 + x, 100 + y), scaled(title->PixelAt(x, y), alpha))
            << x << "," << y;
    EXPECT_EQ(display.At(199, 100), clBlack);
    EXPECT_EQ(display.At(302, 123), clBlack);
  }
}

TEST(DrawImageAdditive, AddsOntoWhatIsThereAndSaturates) {
  Display display;
  display.Open(32);
  TPictureCollectionItem& dot = display.AddPicture(
      "dot", 1, 1,
      [](int, int) {
        return TColor{200, 100, 10};
      },
      false, clBlack);
  // At 256 the red sum 200 + 100 stops at 255 and green reaches 200. At 128 the dot is halved to
  // (100, 50, 5) before it is added. In the last row all three channels pass 255 and must stop
  // there without wrapping round.
  const struct {
    int Alpha;
    TColor Below, Result;
  } cases[] = {
      {256, {100, 100, 100}, {255, 200, 110}},
      {128, {100, 100, 100}, {200, 150, 105}},
      {255, {60, 160, 250}, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    display.Paint(c.Below);
    DrawImageAdditive(&dot, display.Back(), 5, 5, 6, 6, 0, c.Alpha);
    EXPECT_EQ(display.At(5, 5), c.Result) << c.Alpha;
    EXPECT_EQ(display.At(6, 5), c.Below);
  }
}

TEST(DrawImageAdditive, StretchesTheSourceOverTheRectangle) {
  Display display;
  display.Open(32);
  TPictureCollectionItem& pair = display.AddPicture(
      "pair", 2, 1,
      [](int x, int) {
        return x == 0 ? TColor{200, 0, 0} : TColor{0, 0, 200};
      },
      false, clBlack);
  // Each source pixel covers four columns: red takes -3 to 0 and blue takes 1 to 4. Clipping must
  // skip the three hidden columns in the source as well, or red would run on to column 3. Nothing
  // is painted first, so the test relies on a new surface being black.
  DrawImageAdditive(&pair, display.Back(), -3, 0, 5, 2, 0, 256);  // 8 wide, partly off the left
  const TColor red{200, 0, 0}, blue{0, 0, 200};
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(display.At(0, y), red);
    EXPECT_EQ(display.At(1, y), blue);
    EXPECT_EQ(display.At(4, y), blue);
    EXPECT_EQ(display.At(5, y), clBlack);
  }
  EXPECT_EQ(display.At(0, 2), clBlack);
}

TEST(DrawImageAdditive, OnAPaletteDisplayCopiesThePictureIgnoringAlpha) {
  Display display;
  display.Open(8);
  const TPictureCollectionItem* title = display.Find("mainmenu");
  DrawImage(title, display.Back(), 0, 0, 0);
  // The reference is read from the screen and not from the picture, because the palette may change
  // the colours. White is then painted underneath: a true addition would leave it white, so a
  // match shows that the picture replaced it.
  std::vector<TColor> plain;
  for (int x = 0; x < 102; ++x) plain.push_back(display.At(x, 12));
  display.Paint({255, 255, 255});
  DrawImageAdditive(title, display.Back(), 0, 0, 102, 24, 0, 64);
  for (int x = 0; x < 102; ++x) ASSERT_EQ(display.At(x, 12), plain[x]) << x;
}

TEST(DrawImageAdditive, WorksAtEveryDirectColourDepth) {
  for (const int bits : {16, 24, 32}) {
    SCOPED_TRACE(bits);
    Display display;
    TPictureCollectionItem& grey = display.AddPicture(
        "grey", 1, 1,
        [](int, int) {
          return TColor{248, 248, 248};
        },
        false, clBlack);
    display.Open(bits);
    DrawImageAdditive(&grey, display.Back(), 0, 0, 1, 1, 0, 128);
    // Half of 248 is 124. In a five-bit channel 248 is 31, which halves to 15 and reads back as
    // roughly 120 to 123, so the tolerance of 4 covers the loss at 16 bits.
    const TColor half = display.At(0, 0);
    EXPECT_NEAR(half.R, 124, 4);
    EXPECT_NEAR(half.G, 124, 4);
    EXPECT_NEAR(half.B, 124, 4);
  }
}

// --- Rotated draw ------------------------------------------------------------------------------

// Draws "mies" at its own size centred on (150, 120) and checks every pixel of its square against
// the picture pixel expected there.
void ExpectTurnedShip(Display& display, int angle,
                      const std::function<std::pair<int, int>(int, int)>& sourceOf) {
  const TPictureCollectionItem* mies = display.Find("mies");
  display.Paint(clBlack);
  DrawImageRotated(mies, display.Back(), 150, 120, 100, 100, 0, 0.5, 0.5, angle);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      // The function maps a screen pixel back to the picture pixel it should show. Key pixels need
      // no special case: the ship's key is black and so is the painted surface, so a skipped pixel
      // still equals the picture's own.
      const auto [a, b] = sourceOf(x, y);
      ASSERT_EQ(display.At(100 + x, 70 + y), mies->PixelAt(a, b))
          << "angle " << angle << " at " << x << "," << y;
    }
  }
}

TEST(DrawImageRotated, TurnsClockwiseInQuarterTurnsAndWrapsTheAngle) {
  Display display;
  display.Open(32);
  // Each mapping answers where a screen pixel comes from. For noseRight the screen pixel (99, 50)
  // at the right edge comes from (50, 0), the top middle of the picture. A full turn is 256 units,
  // so -192 is the same as 64 and -64 the same as 192.
  const auto upright = [](int x, int y) { return std::pair{x, y}; };
  const auto noseRight = [](int x, int y) { return std::pair{y, 99 - x}; };
  const auto noseDown = [](int x, int y) { return std::pair{99 - x, 99 - y}; };
  const auto noseLeft = [](int x, int y) { return std::pair{99 - y, x}; };
  ExpectTurnedShip(display, 0, upright);
  ExpectTurnedShip(display, 256, upright);
  ExpectTurnedShip(display, -256, upright);
  ExpectTurnedShip(display, 64, noseRight);
  ExpectTurnedShip(display, -192, noseRight);
  ExpectTurnedShip(display, 128, noseDown);
  ExpectTurnedShip(display, 192, noseLeft);
  ExpectTurnedShip(display, -64, noseLeft);
}

TEST(DrawImageRotated, ShowsTheNoseWhereTheHeadingPoints) {
  // The nose is the topmost solid pixel of "mies"; after the turn it must lead the way.
  Display display;
  display.Open(32);
  const TPictureCollectionItem* mies = display.Find("mies");
  // Screen y grows downwards, so up is (0, -1) and the diagonal heading 32 is (1, -1).
  const struct {
    int Angle, Dx, Dy;
  } headings[] = {{0, 0, -1}, {64, 1, 0}, {128, 0, 1}, {192, -1, 0}, {32, 1, -1}};
  for (const auto& heading : headings) {
    display.Paint(clBlack);
    DrawImageRotated(mies, display.Back(), 320, 240, 100, 100, 0, 0.5, 0.5, heading.Angle);
    // The pixel farthest along the heading is the one with the largest dot product of its offset
    // from the centre with the heading. On a tie the first one met in the scan is kept.
    int best = INT32_MIN;
    int bestX = 0, bestY = 0;
    for (int y = 170; y < 310; ++y)
      for (int x = 250; x < 390; ++x)
        if (display.At(x, y) != clBlack && (x - 320) * heading.Dx + (y - 240) * heading.Dy > best) {
          best = (x - 320) * heading.Dx + (y - 240) * heading.Dy;
          bestX = x - 320;
          bestY = y - 240;
        }
    // The farthest pixel that way lies near the heading's line through the centre.
    EXPECT_GT(best, 40) << heading.Angle;
    // The cross product measures the distance from the heading's line, multiplied by the heading's
    // length. That allows 6 pixels on the straight headings and 12 divided by the square root of
    // 2, about 8.5, on the diagonal.
    EXPECT_LE(std::abs(bestX * heading.Dy - bestY * heading.Dx),
              6 * (std::abs(heading.Dx) + std::abs(heading.Dy)))
        << heading.Angle << ": " << bestX << "," << bestY;
  }
}

TEST(DrawImageRotated, ScalesToTheGivenBoxCentredOnThePoint) {
  Display display;
  display.Open(32);
  TPictureCollectionItem& solid = display.WhitePicture("solid", 10, 10);
  const TPictureCollectionItem* mies = display.Find("mies");
  const struct { int Width, Height; } sizes[] = {{50, 50}, {100, 50}, {7, 3}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
    display.Paint(clBlack);
    DrawImageRotated(&solid, display.Back(), 300, 200, size.Width, size.Height, 0, 0.5, 0.5, 0);
    // Pixels are drawn where their centres fall inside: an odd size leans left and up.
    const int left = 300 - (size.Width + 1) / 2, top = 200 - (size.Height + 1) / 2;
    for (int y = top - 2; y < top + size.Height + 2; ++y)
      for (int x = left - 2; x < left + size.Width + 2; ++x) {
        const bool inside = x >= left && y >= top && x < left + size.Width && y < top + size.Height;
        ASSERT_EQ(display.At(x, y) != clBlack, inside) << x << "," << y;
      }
    // The ship scaled the same way: each pixel shows the picture pixel under its centre.
    display.Paint(clBlack);
    DrawImageRotated(mies, display.Back(), 300, 200, size.Width, size.Height, 0, 0.5, 0.5, 0);
    for (int y = 0; y < size.Height; ++y)
      for (int x = 0; x < size.Width; ++x) {
        // The distance of the pixel's centre from the box's left edge is scaled to the picture and
        // rounded down. With width 7 the first column gives 0 and the last gives 6 * 100 / 7,
        // which is picture column 85.
        const double centreX = left + x + 0.5 - 300 + size.Width / 2.0;
        const double centreY = top + y + 0.5 - 200 + size.Height / 2.0;
        const int a = static_cast<int>(centreX * 100 / size.Width),
                  b = static_cast<int>(centreY * 100 / size.Height);
        ASSERT_EQ(display.At(left + x, top + y), mies->PixelAt(a, b)) << x << "," << y;
      }
  }
}

TEST(DrawImageRotated, SquashedShipIsSquashedBeforeItTurns) {
  // 100 wide and 50 high turned a quarter: 50 wide and 100 high on the screen, nose right.
  Display display;
  display.Open(32);
  TPictureCollectionItem& solid = display.WhitePicture("solid", 10, 10);
  DrawImageRotated(&solid, display.Back(), 300, 200, 100, 50, 0, 0.5, 0.5, 64);
  for (int y = 140; y < 260; ++y)
    for (int x = 260; x < 340; ++x) {
      // The expected box is 25 pixels either side of x = 300 and 50 either side of y = 200.
      // Turning first and squashing afterwards would leave it 100 wide and 50 high.
      const bool inside = x >= 275 && x < 325 && y >= 150 && y < 250;
      ASSERT_EQ(display.At(x, y) != clBlack, inside) << x << "," << y;
    }
}

TEST(DrawImageRotated, TheCentreRatiosPlaceThatPointOfThePicture) {
  Display display;
  display.Open(32);
  TPictureCollectionItem& solid = display.WhitePicture("solid", 4, 4);
  // The top-left corner on the point: the picture hangs right and down from it.
  DrawImageRotated(&solid, display.Back(), 100, 100, 20, 10, 0, 0, 0, 0);
  // The box starts at (100, 100) and is 20 by 10, so its last pixel is (119, 109). The checks
  // stand on both sides of those edges.
  EXPECT_EQ(display.At(99, 100), clBlack);
  EXPECT_NE(display.At(100, 100), clBlack);
  EXPECT_NE(display.At(119, 109), clBlack);
  EXPECT_EQ(display.At(120, 109), clBlack);
  EXPECT_EQ(display.At(119, 110), clBlack);
}

TEST(DrawImageRotated, ClipsAtTheSurfaceEdgesAndSurvivesWildArguments) {
  Display display;
  display.Open(16);
  const TPictureCollectionItem* mies = display.Find("mies");
  for (const int angle : {0, 37, 64, 100}) {
    DrawImageRotated(mies, display.Back(), 0, 0, 100, 100, 0, 0.5, 0.5, angle);
    DrawImageRotated(mies, display.Back(), 639, 479, 100, 100, 0, 0.5, 0.5, angle);
    DrawImageRotated(mies, display.Back(), 320, 240, INT32_MAX, 3, 0, 0.5, 0.5, angle);
    DrawImageRotated(mies, display.Back(), INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, 0, 0.5, 0.5,
                     angle);
    // These ratios give offsets far beyond what an integer can hold, so they cannot simply be
    // converted. The NaN in the next call is different again: any ordering comparison with it is
    // false, so a test for being too large does not catch it.
    DrawImageRotated(mies, display.Back(), 320, 240, 100, 100, 0, 1e300, -1e300, angle);
    DrawImageRotated(mies, display.Back(), 320, 240, 100, 100, 0, std::nan(""), 0.5, angle);
  }
  // INT32_MIN cannot be negated within an int, so the angle has to be wrapped without changing its
  // sign first. It is a multiple of 256 and so means no turn.
  DrawImageRotated(mies, display.Back(), 320, 240, 100, 100, 0, 0.5, 0.5, INT32_MIN);
  // No pixels are compared here. The test passes when all the calls above return.
  SUCCEED();
}

// Every pixel of the outline against the mapping worked out in floating point: a pixel whose
// centre maps inside the picture shows the picture pixel there, one that maps outside is left
// alone. Each picture pixel has its own colour, so a wrong sample shows. Pixels whose source lies
// within a hair of a pattern pixel's edge could go either way and are skipped.
TEST(DrawImageRotated, DrawsExactlyThePixelsWhoseCentresMapInsideThePicture) {
  Display display;
  display.Open(32);
  const int pictureWidth = 40, pictureHeight = 30;
  // The largest values are 39 * 6 = 234 and 29 * 8 = 232, so both fit in a byte and no two picture
  // pixels share a colour. The fixed blue of 77 also keeps them all apart from the paper, whose
  // blue is 3.
  const auto colourAt = [](int a, int b) {
    return TColor{static_cast<uint8_t>(a * 6), static_cast<uint8_t>(b * 8), 77};
  };
  TPictureCollectionItem& grid = display.AddPicture("grid", pictureWidth, pictureHeight, colourAt, false, clBlack);
  const TColor paper{1, 2, 3};
  const struct {
    int X, Y, Width, Height;
    double RatioX, RatioY;
  } draws[] = {{320, 240, 40, 30, 0.5, 0.5},  {321, 239, 23, 57, 0.5, 0.5}, {200, 200, 120, 90, 0.5, 0.5},
               {5, 470, 80, 80, 0.5, 0.5},    {635, 3, 61, 33, 0.5, 0.5},   {300, 250, 40, 30, 0.2, 0.9},
               {320, 240, 300, 220, 0.5, 0.5}};  // too large to keep a turned copy of
  constexpr double Hair = 0.01;  // pattern pixels
  // A position of 12.5 is kept and 12.005 is skipped. Taking the floor makes this work for
  // negative positions too, so the picture's outer edges, which are whole numbers, are treated
  // like the inner ones.
  const auto clearOfEdges = [](double position) {
    const double fraction = position - std::floor(position);
    return fraction > Hair && fraction < 1 - Hair;
  };
  for (const auto& draw : draws) {
    for (int angle = 0; angle < 256; angle += 11) {
      // The first draw turns the picture straight onto the surface, the second from a turned copy.
      for (const char* way : {"directly", "from its copy"}) {
        SCOPED_TRACE(std::to_string(draw.Width) + "x" + std::to_string(draw.Height) + " at " +
                     std::to_string(draw.X) + "," + std::to_string(draw.Y) + " angle " + std::to_string(angle) +
                     ", drawn " + way);
        display.Paint(paper);
        DrawImageRotated(&grid, display.Back(), draw.X, draw.Y, draw.Width, draw.Height, 0, draw.RatioX,
                         draw.RatioY, angle);
        const double theta = angle * 2 * std::numbers::pi / 256;
        const double cosine = std::cos(theta), sine = std::sin(theta);
        const double scaleA = double(pictureWidth) / draw.Width, scaleB = double(pictureHeight) / draw.Height;
        int drawn = 0;
        for (int y = 0; y < 480; ++y)
          for (int x = 0; x < 640; ++x) {
            // The offset is measured from the pixel's centre. It is turned back by the angle,
            // moved by the anchor's place in the box and scaled to the picture. For the first draw
            // at angle 64, pixel (320, 250) has u = 0.5 and v = 10.5, giving a = 30.5 and b =
            // 14.5, so picture pixel (30, 14).
            const double u = x + 0.5 - draw.X, v = y + 0.5 - draw.Y;
            const double a = (u * cosine + v * sine + draw.RatioX * draw.Width) * scaleA;
            const double b = (v * cosine - u * sine + draw.RatioY * draw.Height) * scaleB;
            if (!clearOfEdges(a) || !clearOfEdges(b)) continue;
            const bool inside = a > 0 && b > 0 && a < pictureWidth && b < pictureHeight;
            const TColor expected = inside ? colourAt(int(a), int(b)) : paper;
            ASSERT_EQ(display.At(x, y), expected) << x << "," << y << " maps to " << a << "," << b;
            // Counts the compared pixels that belong to the picture. The check after the loops
            // then fails if a draw had none, which would mean that only paper had been compared.
            drawn += inside;
          }
        EXPECT_GT(drawn, 0);
      }
    }
  }
}

// A sprite's pixels depend on its size and heading only: not on whether it is drawn straight or
// from a turned copy, nor on where it stands, even half off the screen. A replay and a network
// peer, whose draws come in another order, show the same picture.
TEST(DrawImageRotated, TheSameSpriteShowsTheSamePixelsHoweverAndWhereverItIsDrawn) {
  Display display;
  display.Open(32);
  // Every pixel its own colour; the keyed picture has holes of its key colour in a pattern.
  const TColor key{5, 5, 5};
  const auto colourAt = [&](int a, int b) {
    // In each row one pixel in five has the key colour, shifted from row to row. The opaque
    // picture draws those pixels as an ordinary colour, the keyed one leaves paper there. The blue
    // of 77 keeps the other pixels from matching the key.
    return (a + 2 * b) % 5 == 0 ? key : TColor{static_cast<uint8_t>(a * 6), static_cast<uint8_t>(b * 8), 77};
  };
  TPictureCollectionItem& grid = display.AddPicture("grid", 40, 30, colourAt, false, clBlack);
  TPictureCollectionItem& holes = display.AddPicture("holes", 40, 30, colourAt, true, key);
  const TColor paper{1, 2, 3};
  // The pixels around a centre point, paper where the surface ends.
  const auto around = [&](int x, int y) {
    std::vector<TColor> pixels;
    // The window of 80 by 80 holds the sprite at any angle: half the diagonal of a 45 by 35 box is
    // about 28.5 pixels.
    for (int dy = -40; dy < 40; ++dy)
      for (int dx = -40; dx < 40; ++dx) {
        const bool onSurface = x + dx >= 0 && y + dy >= 0 && x + dx < 640 && y + dy < 480;
        pixels.push_back(onSurface ? display.At(x + dx, y + dy) : paper);
      }
    return pixels;
  };
  // Where the clipped view shows the fill colour, the whole view is given it too, so the parts
  // beyond the surface drop out of the comparison. The whole view is taken by value, which leaves
  // the caller's reference intact for the next position.
  const auto clippedLike = [](std::vector<TColor> whole, const std::vector<TColor>& clipped, TColor fill) {
    for (std::size_t i = 0; i < whole.size(); ++i)
      if (clipped[i] == fill) whole[i] = fill;
    return whole;
  };
  for (TPictureCollectionItem* picture : {&grid, &holes}) {
    for (int angle = 0; angle < 256; angle += 3) {
      SCOPED_TRACE(picture->Name + " at angle " + std::to_string(angle));
      std::vector<TColor> first;
      // The first draw is made straight onto the surface, the next two from the turned copy.
      for (const auto& [x, y] : {std::pair{320, 240}, std::pair{321, 200}, std::pair{10, 470}}) {
        display.Paint(paper);
        DrawImageRotated(picture, display.Back(), x, y, 45, 35, 0, 0.5, 0.5, angle);
        const std::vector<TColor> pixels = around(x, y);
        // The reference is empty at the start of each angle, so the first position fills it and
        // the later two are compared with it.
        if (first.empty())
          first = pixels;
        else
          ASSERT_EQ(pixels, clippedLike(first, pixels, paper)) << "drawn at " << x << "," << y;
      }
    }
  }
}

TEST(DrawImageRotated, GreenShotIsASolidGreenBarAtEveryDepth) {
  for (const int bits : {8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    Display display;
    display.Open(bits);
    const TPictureCollectionItem* shot = display.Find("ammo2");
    for (const int angle : {0, 64}) {
      display.Paint(clBlack);
      DrawImageRotated(shot, display.Back(), 100, 100, 3, 15, 0, 0.5, 0.5, angle);
      // The bounds start inside out, so the first green pixel sets all four. Right and bottom are
      // one past the last pixel: a standing shot covers columns 98 to 100, giving 98 and 101,
      // whose sum of 199 lies within 1 of 200.
      int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
      for (int y = 80; y < 120; ++y)
        for (int x = 80; x < 120; ++x)
          if (display.At(x, y) != clBlack) {
            left = std::min(left, x), right = std::max(right, x + 1);
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
          }
      // 3 x 15 standing, 15 x 3 lying; an odd size cannot centre exactly on a pixel corner.
      EXPECT_EQ(right - left, angle == 0 ? 3 : 15);
      EXPECT_EQ(bottom - top, angle == 0 ? 15 : 3);
      EXPECT_LE(std::abs(left + right - 200), 1);
      EXPECT_LE(std::abs(top + bottom - 200), 1);
      // Checking the whole box, and not only its bounds, rules out holes in the bar. Green only
      // has to dominate, since the shot fades to a pale green and the lower depths round its
      // colours.
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
          const TColor c = display.At(x, y);
          EXPECT_TRUE(c.G > 200 && c.G >= c.R && c.G >= c.B)
              << angle << " at " << x << "," << y << ": " << Show(c);
        }
    }
  }
}

TEST(DrawImageRotated, ExplosionShowsFireAndNoFuchsiaAtEveryDepth) {
  for (const int bits : {8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    Display display;
    display.Open(bits);
    const TPictureCollectionItem* blast = display.Find("RÄJÄHDYS");
    for (const int angle : {0, 21, 64, 150}) {
      display.Paint(clBlack);
      // The blast is drawn at its own 50 by 50 size and again at double size to its right, so both
      // natural and stretched sampling are checked for key pixels slipping through.
      DrawImageRotated(blast, display.Back(), 60, 60, 50, 50, 0, 0.5, 0.5, angle);
      DrawImageRotated(blast, display.Back(), 160, 60, 100, 100, 0, 0.5, 0.5, angle);
      int fire = 0;
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 220; ++x) {
          const TColor c = display.At(x, y);
          // The limits are loose because a reduced depth can shift fuchsia slightly from (255, 0,
          // 255).
          ASSERT_FALSE(c.R > 200 && c.B > 200 && c.G < 60)
              << angle << " at " << x << "," << y << ": " << Show(c);
          fire += c.R > 100 && c.B < c.R;
        }
      // A draw that did nothing would show no fuchsia either, so a minimum of fire is required.
      // Unturned, the two boxes hold 2500 and 10000 pixels.
      EXPECT_GT(fire, 1000) << angle;
    }
  }
}

}  // namespace
