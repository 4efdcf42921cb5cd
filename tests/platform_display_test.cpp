// The display component under SDL's offscreen driver: depths, window and full screen, the
// initialise and finalise events, text on every depth, and presenting with black bars.
#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/DXDraw.h"
#include "platform/DXForm.h"
#include "platform/Edit.h"
#include "base/Errors.h"
#include "tests/PlatformTesting.h"

namespace {

// Takes the display component through its life: choose depth and options, initialise, draw on the
// surface or its text canvas, present, finalise. The first test needs no SDL; the fixture behind
// the others starts it and opens a 640 x 480 window before each test body. Results are read at two
// levels: GetPixelRGB looks at the surface being drawn on, WindowPixel at what was presented to
// the window. The component's events go into a shared log, where their order is compared.
TEST(DisplayMode, BitCountTakesOnlyTheFourDepths) {
  TDXDrawDisplay display;
  for (int bits : {8, 16, 24, 32}) {
    display.SetBitCount(bits);
    EXPECT_EQ(display.BitCount(), bits);
  }
  for (int bits : {0, 12, 15, 64, -16}) {
    try {
      display.SetBitCount(bits);
      ADD_FAILURE() << bits << " was taken";
    } catch (const EDirectDrawError& error) {
      EXPECT_STREQ(error.what(), "It should be either of 8 or 16 or 24 or 32");
    }
    // The loop above ended with 32, so a refused value must leave that setting as it was.
    EXPECT_EQ(display.BitCount(), 32);
  }
}

struct DisplayTest : ::testing::Test {
  TDXForm Form;
  TDXDraw Draw{Form};
  std::vector<std::string> Log;

  DisplayTest() {
    StartOffscreenSdl();
    Form.CreateWindow("display", 0, 0, 640, 480);
    Draw.OnSurfaceCreated = [this] { Log.push_back("created"); };
    // The sender is checked here, so a wrong one breaks the log comparison instead of passing
    // unnoticed.
    Draw.OnInitialize = [this](TObject* sender) { Log.push_back(sender == &Draw ? "initialize" : "wrong sender"); };
    Draw.OnFinalize = [this](TObject*) { Log.push_back("finalize"); };
    Draw.OnSurfaceReleased = [this] { Log.push_back("released"); };
  }
  bool FullScreenWindow() const {
    // The desktop flag contains the bit of plain SDL_WINDOW_FULLSCREEN, so a test for non-zero
    // would accept that mode too; all its bits have to be set.
    return (SDL_GetWindowFlags(Form.Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  // The colour of a pixel of the window's last presented picture.
  SDL_Color WindowPixel(int x, int y) {
    SDL_Renderer* renderer = SDL_GetRenderer(Form.Window);
    Uint32 pixel = 0;
    SDL_Rect point{x, y, 1, 1};
    // One pixel is read, so the pitch is its 4 bytes. ARGB8888 is defined on the 32-bit value,
    // which makes the shifts below right on either byte order. If the read fails, the pixel stays
    // 0 and looks black.
    SDL_RenderReadPixels(renderer, &point, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return {static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8), static_cast<Uint8>(pixel), 255};
  }
};

// The bit count of 8 is set on purpose to show that a window ignores it. After finalising, the
// surface pointer is null, so a pointer fetched earlier must not be kept.
TEST_F(DisplayTest, WindowGivesA32BitSurfaceWhateverTheBitCount) {
  Draw.Display.SetBitCount(8);
  EXPECT_FALSE(Draw.SurfaceReady());
  Draw.InitializeDisplay();
  ASSERT_TRUE(Draw.SurfaceReady());
  EXPECT_EQ(Draw.Surface()->BitCount(), 32);
  EXPECT_EQ(Draw.Surface()->Width(), 640);
  EXPECT_EQ(Draw.Surface()->Height(), 480);
  EXPECT_FALSE(FullScreenWindow());
  Draw.FinalizeDisplay();
  EXPECT_FALSE(Draw.SurfaceReady());
  EXPECT_EQ(Draw.Surface(), nullptr);
}

TEST_F(DisplayTest, FullScreenUsesTheBitCountAndWindowLeavesIt) {
  for (int bits : {8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    Draw.Display.SetBitCount(bits);
    Draw.Options.Include(doFullScreen);
    // From the second round on the display is still initialised, so this call also covers changing
    // depth without finalising by hand.
    Draw.InitializeDisplay();
    ASSERT_TRUE(Draw.SurfaceReady());
    EXPECT_EQ(Draw.Surface()->BitCount(), bits);
    EXPECT_TRUE(FullScreenWindow());
    // Starting from 1 makes the sum of 0 prove that the call wrote all three values.
    uint8_t r = 1, g = 1, b = 1;
    Draw.Surface()->GetPixelRGB(0, 0, r, g, b);
    EXPECT_EQ(r + g + b, 0);  // a fresh surface is black, the 8-bit palette's entry 0 too
  }
  Draw.Options.Exclude(doFullScreen);
  Draw.InitializeDisplay();
  EXPECT_EQ(Draw.Surface()->BitCount(), 32);
  EXPECT_FALSE(FullScreenWindow());
}

// The first finalise and the last one add nothing. The second initialise adds "finalize" and
// "released" before its own "created" and "initialize", which gives eight entries for two full
// rounds.
TEST_F(DisplayTest, InitialiseAndFinaliseRaiseTheirEventsInOrder) {
  Draw.FinalizeDisplay();  // not initialised: nothing
  Draw.InitializeDisplay();
  Draw.InitializeDisplay();  // finalises first
  Draw.FinalizeDisplay();
  Draw.FinalizeDisplay();
  EXPECT_EQ(Log, (std::vector<std::string>{"created", "initialize", "finalize", "released", "created", "initialize",
                                           "finalize", "released"}));
}

TEST_F(DisplayTest, SurfaceIsReleasedAndAnnouncedEvenWhenTheFinaliseHandlerRaises) {
  Draw.InitializeDisplay();
  // Replaces the logging handler, so the only entry finalising can still add is "released". The
  // exception must reach the caller, but only after the surface is gone.
  Draw.OnFinalize = [](TObject*) { throw std::runtime_error("handler failed"); };
  EXPECT_THROW(Draw.FinalizeDisplay(), std::runtime_error);
  EXPECT_FALSE(Draw.SurfaceReady());
  EXPECT_EQ(Log.back(), "released");
}

TEST_F(DisplayTest, WrittenTextIsYellowInItsPlaceOnEveryDepth) {
  Draw.Options.Include(doFullScreen);
  for (int bits : {8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    Draw.Display.SetBitCount(bits);
    Draw.InitializeDisplay();
    TDirectDrawSurface& surface = *Draw.Surface();
    TCanvas& canvas = Draw.TextCanvas();
    // With a clear brush the background stays black, so any pixel that is not black counts as ink.
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clYellow;
    canvas.Font.Size = 10;
    Draw.WriteText(100, 50, "FPS 60");
    Draw.ReleaseCanvas();
    int yellow = 0, inked = 0, inkedOutside = 0, notYellowish = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        uint8_t r, g, b;
        surface.GetPixelRGB(x, y, r, g, b);
        if (r + g + b == 0) continue;
        ++inked;
        // 10 points at 96 dpi is about 13 pixels: the text fits well inside 60 x 20 pixels.
        if (x < 100 || y < 50 || x >= 160 || y >= 70) ++inkedOutside;
        // Full yellow is the inside of a stroke. Darker shades are allowed as edges as long as
        // blue stays at 8 or below, which leaves a low depth some room for rounding.
        if (r == 255 && g == 255 && b == 0) ++yellow;
        else if (b > 8) ++notYellowish;
      }
    EXPECT_GT(yellow, 10);
    EXPECT_GT(inked, yellow);  // smoothed edges blend into the black
    EXPECT_EQ(inkedOutside, 0);
    EXPECT_EQ(notYellowish, 0);
  }
}

TEST_F(DisplayTest, TextIsClippedToTheSurface) {
  Draw.Options.Include(doFullScreen);
  Draw.Display.SetBitCount(16);
  Draw.InitializeDisplay();
  TCanvas& canvas = Draw.TextCanvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clYellow;
  // The first two points cross the bottom right and top left corners. The extreme ones would
  // overflow an int if the text's size or offset were simply added or subtracted. Only the first
  // pair is spelled out, since it fixes the list's element type for the rest.
  for (auto [x, y] : {std::pair{630, 470}, {-8, -8}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MIN, 10}})
    Draw.WriteText(x, y, "WWWW");
  uint8_t r, g, b;
  int corners = 0;
  // Which pixels a glyph inks depends on the font, so several are sampled near both corners and
  // one hit is enough.
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {2, 2}, {635, 475}, {632, 474}, {636, 472}}) {
    Draw.Surface()->GetPixelRGB(x, y, r, g, b);
    corners += r > 0;
  }
  EXPECT_GT(corners, 0);
  // Text placed at the extreme points must not wrap round into the middle of the surface.
  Draw.Surface()->GetPixelRGB(320, 240, r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

TEST_F(DisplayTest, SolidBrushPaintsWhiteUnderTheText) {
  Draw.InitializeDisplay();
  TCanvas& canvas = Draw.TextCanvas();
  canvas.Brush.Style = bsSolid;
  canvas.Font.Color = clRed;
  Draw.WriteText(10, 10, "i");
  uint8_t r, g, b;
  // The corner of the text's cell, which the red "i" is expected to leave free, so the white there
  // comes from the brush.
  Draw.Surface()->GetPixelRGB(10, 10, r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));
  Draw.FillSurface(0);
  Draw.Surface()->GetPixelRGB(10, 10, r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

TEST_F(DisplayTest, PictureIsScaledIntoTheWindowWithBlackBars) {
  Draw.InitializeDisplay();
  SDL_Surface* back = Draw.Surface()->Handle;
  // All blue but for one red pixel at the top left, whose size and place in the window show the
  // scale and the offset.
  SDL_FillRect(back, nullptr, SDL_MapRGB(back->format, 0, 0, 255));
  SDL_Rect corner{0, 0, 1, 1};
  SDL_FillRect(back, &corner, SDL_MapRGB(back->format, 255, 0, 0));

  SDL_SetWindowSize(Form.Window, 1280, 960);  // a whole multiple: every pixel a sharp 2 x 2 block
  Draw.PresentFrame();
  // At 2 x the red pixel covers 0 and 1 both ways, so (1, 1) is red and (2, 2) is already blue
  // without any blending.
  EXPECT_EQ(WindowPixel(1, 1).r, 255);
  EXPECT_EQ(WindowPixel(2, 2).r, 0);
  EXPECT_EQ(WindowPixel(2, 2).b, 255);

  SDL_SetWindowSize(Form.Window, 1400, 1000);  // sharp 2 x, then smoothly to 1333 x 1000 at x 33
  Draw.PresentFrame();
  // The height limits the scale: 1000 / 480 is about 2.083, so the picture is 1333 wide with bars
  // of about 33. The red pixel lies at about x 33 to 35; 20 is in the bar and 38 is past the red.
  EXPECT_EQ(WindowPixel(20, 500).b, 0);
  EXPECT_GT(WindowPixel(34, 1).r, 200);
  EXPECT_EQ(WindowPixel(38, 5).r, 0);
  EXPECT_EQ(WindowPixel(700, 500).b, 255);

  SDL_SetWindowSize(Form.Window, 1000, 600);  // bars of 100 pixels left and right
  Draw.PresentFrame();
  // Here the scale is 600 / 480 = 1.25 and the picture is 800 wide, from x 100 to 899.
  const SDL_Color bar = WindowPixel(50, 300), picture = WindowPixel(500, 300);
  EXPECT_EQ(bar.r + bar.g + bar.b, 0);
  EXPECT_EQ(picture.b, 255);
  EXPECT_EQ(WindowPixel(899, 599).b, 255);
  EXPECT_EQ(WindowPixel(900, 300).b, 0);

  int x = -1, y = -1;
  EXPECT_TRUE(Draw.PictureFromWindow(100, 0, x, y));
  EXPECT_EQ((std::pair{x, y}), (std::pair{0, 0}));
  // The way back takes off the bar and divides by the scale: (899 - 100) / 1.25 = 639.2 gives 639,
  // and 599 / 1.25 = 479.2 gives 479. Points in the bars, 99 and 900, are refused.
  EXPECT_TRUE(Draw.PictureFromWindow(899, 599, x, y));
  EXPECT_EQ((std::pair{x, y}), (std::pair{639, 479}));
  EXPECT_TRUE(Draw.PictureFromWindow(500, 300, x, y));
  EXPECT_EQ((std::pair{x, y}), (std::pair{320, 240}));
  EXPECT_FALSE(Draw.PictureFromWindow(99, 300, x, y));
  EXPECT_FALSE(Draw.PictureFromWindow(900, 300, x, y));
}

TEST_F(DisplayTest, RepaintShowsTheEditBoxOverTheLastPicture) {
  TEdit box;
  box.Left = 16;
  box.Top = 437;
  box.Width = 596;
  Draw.AddOverlay(&box);
  Draw.InitializeDisplay();
  SDL_FillRect(Draw.Surface()->Handle, nullptr, SDL_MapRGB(Draw.Surface()->Handle->format, 0, 0, 255));
  Draw.PresentFrame();
  // The box is already an overlay but still hidden, so the picture shows through at its place.
  EXPECT_EQ(WindowPixel(300, 447).b, 255);
  box.SetVisible(true);  // its change repaints at once, without a new frame
  const SDL_Color paper = WindowPixel(300, 447);
  // All three channels are compared because the blue picture has a blue of 255 as well.
  EXPECT_EQ((std::vector<int>{paper.r, paper.g, paper.b}), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(WindowPixel(300, 200).b, 255);
  box.SetFocus();
  box.InsertText("game logic \xE2\x82\xAC");
  int dark = 0;
  // Counts dark pixels along one row through the box; on white paper they can only come from what
  // the box draws.
  for (int x = 18; x < 120; ++x) dark += WindowPixel(x, 447).r < 128;
  EXPECT_GT(dark, 3);
  box.SetVisible(false);
  EXPECT_EQ(WindowPixel(300, 447).b, 255);
}

TEST_F(DisplayTest, PresentingWithoutADisplayDoesNothing) {
  Draw.PresentFrame();
  Draw.Repaint();
  TDXForm windowless;
  TDXDraw draw(windowless);
  draw.InitializeDisplay();
  // Even without a window a surface is made and can be drawn on; only presenting and mapping
  // points have nothing to work with.
  EXPECT_EQ(draw.Surface()->BitCount(), 32);
  draw.PresentFrame();
  draw.Repaint();
  int x, y;
  EXPECT_FALSE(draw.PictureFromWindow(10, 10, x, y));
}

TEST_F(DisplayTest, CursorNoneHidesThePointer) {
  Draw.SetCursor(crNone);
  EXPECT_EQ(Draw.Cursor(), crNone);
  // SDL_QUERY reads the pointer's state without changing it. That state is shared by the process,
  // so the test ends with the pointer shown again.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  Draw.SetCursor(crDefault);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(DisplayTest, SurfaceSavesAsBitmapAndReadsOutsideAsBlack) {
  Draw.InitializeDisplay();
  uint8_t r = 9, g = 9, b = 9;
  // Columns run from 0 to 639, so 640 is the first one outside.
  Draw.Surface()->GetPixelRGB(640, 0, r, g, b);
  EXPECT_EQ(r + g + b, 0);
  const std::string path = ::testing::TempDir() + "platform_display_shot.bmp";
  EXPECT_TRUE(Draw.Surface()->SaveBitmap(path));
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  // Stops the test here, since the next line reads through the pointer.
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 640);
  SDL_FreeSurface(loaded);
  std::remove(path.c_str());
  // A folder that does not exist is reported by the return value, not by an exception.
  EXPECT_FALSE(Draw.Surface()->SaveBitmap(::testing::TempDir() + "no-such-folder/shot.bmp"));
}

}  // namespace
