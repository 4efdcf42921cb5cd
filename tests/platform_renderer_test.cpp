// The display's renderer: Mesa's software rasterisers are recognised by name, SDL's software
// renderer is taken in their place, the player's SDL_RENDER_DRIVER wins, every initialisation
// chooses afresh; and the one-pass sharp scaling matches the two steps it stands for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "PlatformTesting.h"
#include "platform/DXDraw.h"
#include "platform/DXForm.h"
#include "platform/RendererChoice.h"
#include "pixels/SharpScale.h"

namespace {

TEST(RendererChoice, RecognisesMesaSoftwareRasterisersByTheirRendererString) {
  const struct {
    const char* Renderer;
    bool Software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)", true},
      {"Gallium 0.4 on softpipe", true},
      {"softpipe", true},
      {"Mesa X11 swrast", true},
      {"Software Rasterizer", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)", false},
      {"virgl", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.Renderer), c.Software) << c.Renderer;
}

// Mesa's OpenGL driver and SDL's loading of it keep allocations for the life of the process;
// they are not the game's, so the leak check looks away while a renderer is chosen.
TRendererChoice ChooseIgnoringDriverLeaks(SDL_Window* window) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
  TRendererChoice choice = ChooseRenderer(window);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  return choice;
}

// A window on the offscreen driver; the variable as the test sets it, put back afterwards.
struct RendererTest : ::testing::Test {
  std::string Saved;
  bool HadVariable = false;
  RendererTest() {
    if (const char* value = std::getenv("SDL_RENDER_DRIVER")) {
      HadVariable = true;
      Saved = value;
    }
  }
  ~RendererTest() override {
    if (HadVariable)
      setenv("SDL_RENDER_DRIVER", Saved.c_str(), 1);
    else
      unsetenv("SDL_RENDER_DRIVER");
  }
};

TEST_F(RendererTest, SoftwareRendererReplacesASoftwareRasteriserOrAFailure) {
  unsetenv("SDL_RENDER_DRIVER");
  StartOffscreenSdl();
  TDXForm form;
  form.CreateWindow("renderer", 0, 0, 640, 480);
  const TRendererChoice choice = ChooseIgnoringDriverLeaks(form.Window);
  ASSERT_NE(choice.Renderer, nullptr) << choice.Report;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(choice.Renderer, &info);
  // Without a graphics card OpenGL is one of Mesa's rasterisers, or there is none at all.
  EXPECT_STREQ(info.name, "software") << choice.Report;
  EXPECT_EQ(choice.Report.rfind("Display: software renderer (", 0), 0u) << choice.Report;
  EXPECT_TRUE(choice.Report.find("a software rasteriser") != std::string::npos ||
              choice.Report.find("no accelerated renderer") != std::string::npos)
      << choice.Report;
  SDL_DestroyRenderer(choice.Renderer);
}

TEST_F(RendererTest, ThePlayersVariableWins) {
  StartOffscreenSdl();
  for (const char* asked : {"software", "opengl"}) {
    setenv("SDL_RENDER_DRIVER", asked, 1);
    TDXForm form;
    form.CreateWindow("renderer", 0, 0, 640, 480);
    const TRendererChoice choice = ChooseIgnoringDriverLeaks(form.Window);
    ASSERT_NE(choice.Renderer, nullptr) << choice.Report;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(choice.Renderer, &info);
    // SDL falls back on its own order when the named renderer cannot be made here.
    if (std::string(info.name) == asked) {
      EXPECT_EQ(choice.Report, std::string("Display: ") + asked + " renderer (SDL_RENDER_DRIVER=" + asked + ")");
    }
    EXPECT_NE(choice.Report.find(std::string("SDL_RENDER_DRIVER=") + asked), std::string::npos) << choice.Report;
    SDL_DestroyRenderer(choice.Renderer);
  }
}

// A 640 x 480 window whose display is initialised, to be presented with SDL's software renderer.
struct SoftwareDisplayTest : RendererTest {
  TDXForm form;
  TDXDraw draw{form};
  SoftwareDisplayTest() {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    StartOffscreenSdl();
    form.CreateWindow("renderer", 0, 0, 640, 480);
    draw.InitializeDisplay();
  }
};

TEST_F(SoftwareDisplayTest, EveryInitialisationChoosesAgainAndKeepsPresenting) {
  EXPECT_STREQ(draw.RendererName(), "");  // chosen with the first picture
  for (const int bits : {16, 8, 32}) {
    SCOPED_TRACE(bits);
    draw.Options.Include(doFullScreen);
    draw.Display.SetBitCount(bits);
    draw.InitializeDisplay();
    EXPECT_STREQ(draw.RendererName(), "");
    SDL_Surface* back = draw.Surface()->Handle;
    SDL_FillRect(back, nullptr, SDL_MapRGB(back->format, 255, 255, 255));
    draw.PresentFrame();
    EXPECT_STREQ(draw.RendererName(), "software");
    SDL_Renderer* renderer = SDL_GetRenderer(form.Window);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    Uint32 pixel = 0;
    const SDL_Rect middle{width / 2, height / 2, 1, 1};
    SDL_RenderReadPixels(renderer, &middle, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    // White, up to the rounding of 16 bits' five- and six-bit channels.
    for (const int shift : {0, 8, 16}) EXPECT_GE((pixel >> shift) & 255, 0xF8u) << std::hex << pixel;
    draw.Options.Exclude(doFullScreen);
  }
}

// Nearest-neighbour to the largest whole multiple, then linear with pixel centres and clamped
// edges, in floating point: what the sharp scaling stands for.
std::vector<uint32_t> TwoSteps(const std::vector<uint32_t>& source, int width, int height, int boxWidth, int boxHeight) {
  const int multiple = std::max(1, std::min(boxWidth / width, boxHeight / height));
  const int sharpWidth = width * multiple, sharpHeight = height * multiple;
  const auto sharp = [&](int x, int y, int shift) {
    x = std::clamp(x, 0, sharpWidth - 1), y = std::clamp(y, 0, sharpHeight - 1);
    return double((source[static_cast<size_t>(y / multiple * width + x / multiple)] >> shift) & 255);
  };
  std::vector<uint32_t> box;
  for (int y = 0; y < boxHeight; ++y)
    for (int x = 0; x < boxWidth; ++x) {
      const double u = (x + 0.5) * sharpWidth / boxWidth - 0.5, v = (y + 0.5) * sharpHeight / boxHeight - 0.5;
      const int left = int(std::floor(u)), top = int(std::floor(v));
      const double across = u - left, down = v - top;
      uint32_t pixel = 0;
      for (const int shift : {0, 8, 16}) {
        const double value = (sharp(left, top, shift) * (1 - across) + sharp(left + 1, top, shift) * across) * (1 - down) +
                             (sharp(left, top + 1, shift) * (1 - across) + sharp(left + 1, top + 1, shift) * across) * down;
        pixel |= uint32_t(std::lround(value)) << shift;
      }
      box.push_back(pixel);
    }
  return box;
}

TEST(SharpScale, MatchesNearestToTheWholeMultipleThenOneSmoothStep) {
  // A small picture of sharp contrasts, so that any blend in the wrong place shows.
  const int width = 8, height = 6;
  std::vector<uint32_t> source;
  for (int i = 0; i < width * height; ++i) source.push_back((i * 0x9E3779B1u) & 0xFFFFFF);
  const struct { int Width, Height; } boxes[] = {{8, 6}, {16, 12}, {24, 18}, {18, 13}, {13, 9}, {37, 27}, {5, 4}, {3, 30}};
  for (const auto& box : boxes) {
    SCOPED_TRACE(std::to_string(box.Width) + "x" + std::to_string(box.Height));
    TSharpScale scale;
    scale.Prepare(width, height, box.Width, box.Height);
    const int pitch = box.Width + 3;  // the target's rows may be longer than the box
    std::vector<uint32_t> target(static_cast<size_t>(pitch * box.Height), 0xDEADBEEF);
    scale.Scale(source.data(), width, target.data(), pitch);
    const std::vector<uint32_t> expected = TwoSteps(source, width, height, box.Width, box.Height);
    const bool wholeMultiple = box.Width % width == 0 && box.Height % height == 0 && box.Width / width == box.Height / height;
    for (int y = 0; y < box.Height; ++y)
      for (int x = 0; x < box.Width; ++x) {
        const uint32_t got = target[static_cast<size_t>(y * pitch + x)], want = expected[static_cast<size_t>(y * box.Width + x)];
        for (const int shift : {0, 8, 16}) {
          // Weights in 256ths: a step of rounding at most; none at all for whole multiples.
          const int difference = std::abs(int((got >> shift) & 255) - int((want >> shift) & 255));
          ASSERT_LE(difference, wholeMultiple ? 0 : 2) << x << "," << y << " shift " << shift;
        }
        ASSERT_EQ(got >> 24, 0u) << x << "," << y;
      }
    for (int y = 0; y < box.Height; ++y)
      for (int x = box.Width; x < pitch; ++x) ASSERT_EQ(target[static_cast<size_t>(y * pitch + x)], 0xDEADBEEF);
  }
}

// The whole window against the two steps: black bars, and the picture in the letterbox.
TEST_F(SoftwareDisplayTest, PresentedPictureIsTheTwoStepScalingInTheLetterbox) {
  SDL_Surface* back = draw.Surface()->Handle;
  std::vector<uint32_t> picture;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint32_t pixel = ((x * 37 + y * 11) % 3 == 0) ? 0xFFFFFF : ((x * 5) & 255) << 16 | ((y * 3) & 255) << 8 | 0x40;
      static_cast<uint32_t*>(back->pixels)[y * back->pitch / 4 + x] = pixel;
      picture.push_back(pixel);
    }
  const struct {
    int Width, Height;
    SDL_Rect Box;
  } windows[] = {{640, 480, {0, 0, 640, 480}},
                 {1280, 960, {0, 0, 1280, 960}},
                 {1400, 1000, {33, 0, 1333, 1000}},
                 {1000, 600, {100, 0, 800, 600}},
                 {1500, 1400, {0, 137, 1500, 1125}}};
  for (const auto& window : windows) {
    SCOPED_TRACE(std::to_string(window.Width) + "x" + std::to_string(window.Height));
    SDL_SetWindowSize(form.Window, window.Width, window.Height);
    draw.PresentFrame();
    std::vector<uint32_t> shown(static_cast<size_t>(window.Width * window.Height));
    ASSERT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(form.Window), nullptr, SDL_PIXELFORMAT_XRGB8888, shown.data(),
                                   window.Width * 4), 0);
    const SDL_Rect& box = window.Box;
    const std::vector<uint32_t> expected = TwoSteps(picture, 640, 480, box.w, box.h);
    const bool wholeMultiple = box.w % 640 == 0 && box.w * 480 == box.h * 640;
    for (int y = 0; y < window.Height; ++y)
      for (int x = 0; x < window.Width; ++x) {
        const uint32_t got = shown[static_cast<size_t>(y * window.Width + x)] & 0xFFFFFF;
        const bool inBox = x >= box.x && y >= box.y && x < box.x + box.w && y < box.y + box.h;
        if (!inBox) {
          ASSERT_EQ(got, 0u) << "bar at " << x << "," << y;
          continue;
        }
        const uint32_t want = expected[static_cast<size_t>((y - box.y) * box.w + (x - box.x))];
        for (const int shift : {0, 8, 16})
          ASSERT_LE(std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)), wholeMultiple ? 0 : 2)
              << x << "," << y;
      }
  }
}

}  // namespace
