// Speed of the image draws on a 16-bit back surface, the rotated draw beside SDL2_gfx's
// rotozoom plus a colour-keyed blit of its result, and of the name look-up.
#include <SDL.h>
#include <SDL2_rotozoom.h>
#include <benchmark/benchmark.h>

#include <cstddef>

#include "assets/Pictures.h"
#include "platform/DXDraw.h"
#include "platform/DXForm.h"
#include "platform/ImageList.h"

extern const unsigned char Picture_mies[];
extern const std::size_t Picture_mies_size;

namespace {

// The catalogue on a windowless display at 16 bits.
struct Scene {
  TDXForm Form;
  TDXDraw Draw{Form};
  TDXImageList List{Draw};
  Scene() {
    LoadPictures(List);
    Draw.OnSurfaceCreated = [this] { List.RestoreAll(); };
    Draw.OnSurfaceReleased = [this] { List.ReleaseAll(); };
    Draw.Options.Include(doFullScreen);
    Draw.Display.SetBitCount(16);
    Draw.InitializeDisplay();
  }
};

Scene& SharedScene() {
  static Scene scene;
  return scene;
}

// Arguments: drawn size (pixels, square), angle (256ths of a turn). The same draw again and
// again, as a sprite holding its heading is drawn frame after frame.
void BM_DrawImageRotated(benchmark::State& state) {
  Scene& scene = SharedScene();
  const TPictureCollectionItem* mies = scene.List.FindImage("mies");
  const int size = static_cast<int>(state.range(0)), angle = static_cast<int>(state.range(1));
  for (auto _ : state) {
    DrawImageRotated(mies, scene.Draw.Surface(), 320, 240, size, size, 0, 0.5, 0.5, angle);
    benchmark::ClobberMemory();
  }
}

// A new heading every draw, going round all 256: more headings than a picture keeps turned
// copies of, so every draw turns the picture afresh (a sprite that turns every frame).
void BM_DrawImageRotatedTurning(benchmark::State& state) {
  Scene& scene = SharedScene();
  const TPictureCollectionItem* mies = scene.List.FindImage("mies");
  const int size = static_cast<int>(state.range(0));
  int angle = 0;
  for (auto _ : state) {
    DrawImageRotated(mies, scene.Draw.Surface(), 320, 240, size, size, 0, 0.5, 0.5, angle);
    angle = (angle + 1) & 255;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawImageRotatedTurning)->Arg(100)->Arg(50);

// "mies" as SDL2_gfx wants it, converted once: rotozoom works on 32-bit pictures; black stays 0
// so it can be the key.
SDL_Surface* RotozoomPicture() {
  SDL_Surface* stored =
      SDL_LoadBMP_RW(SDL_RWFromConstMem(Picture_mies, static_cast<int>(Picture_mies_size)), 1);
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(stored, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(stored);
  return picture;
}

// The picture turned by SDL2_gfx (no smoothing) and blitted colour-keyed, centred on (320, 240).
void RotozoomAndBlit(SDL_Surface* picture, SDL_Surface* back, int angle, double zoom) {
  SDL_Surface* turned = rotozoomSurface(picture, -angle * 360.0 / 256, zoom, SMOOTHING_OFF);
  SDL_SetColorKey(turned, SDL_TRUE, 0);
  SDL_Rect place{320 - turned->w / 2, 240 - turned->h / 2, 0, 0};
  SDL_BlitSurface(turned, nullptr, back, &place);
  SDL_FreeSurface(turned);
}

void BM_RotozoomAndBlit(benchmark::State& state) {
  Scene& scene = SharedScene();
  SDL_Surface* picture = RotozoomPicture();
  const int size = static_cast<int>(state.range(0)), angle = static_cast<int>(state.range(1));
  for (auto _ : state) {
    RotozoomAndBlit(picture, scene.Draw.Surface()->Handle, angle, size / 100.0);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(picture);
}

void RotationArguments(benchmark::internal::Benchmark* bench) {
  for (const int size : {100, 50})
    for (const int angle : {0, 21, 64, 100}) bench->Args({size, angle});
}
BENCHMARK(BM_DrawImageRotated)->Apply(RotationArguments);
BENCHMARK(BM_RotozoomAndBlit)->Apply(RotationArguments);

// Rotozoom at a new heading every draw, for the turning draw above.
void BM_RotozoomAndBlitTurning(benchmark::State& state) {
  Scene& scene = SharedScene();
  SDL_Surface* picture = RotozoomPicture();
  const int size = static_cast<int>(state.range(0));
  int angle = 0;
  for (auto _ : state) {
    RotozoomAndBlit(picture, scene.Draw.Surface()->Handle, angle, size / 100.0);
    angle = (angle + 1) & 255;
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(picture);
}
BENCHMARK(BM_RotozoomAndBlitTurning)->Arg(100)->Arg(50);

// A menu entry at a middle highlight, as the main menu draws it every frame.
void BM_DrawImageAdditive(benchmark::State& state) {
  Scene& scene = SharedScene();
  const TPictureCollectionItem* entry = scene.List.FindImage("stargame");
  for (auto _ : state) {
    DrawImageAdditive(entry, scene.Draw.Surface(), 270, 200, 372, 234, 0, 128);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawImageAdditive);

void BM_FindImage(benchmark::State& state, const char* name) {
  Scene& scene = SharedScene();
  for (auto _ : state) benchmark::DoNotOptimize(scene.List.FindImage(name));
}
BENCHMARK_CAPTURE(BM_FindImage, shot, "ammo1");
BENCHMARK_CAPTURE(BM_FindImage, capitals, "RÄJÄHDYS");

}  // namespace
