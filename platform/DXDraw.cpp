// The display component: the back surface in the chosen depth, window or desktop full screen,
// and presenting it scaled with black bars, with the edit box drawn over it.
#include "platform/DXDraw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/DXForm.h"
#include "platform/Edit.h"
#include "base/Errors.h"
#include "platform/RendererChoice.h"
#include "platform/SdlPixels.h"
#include "platform/SdlText.h"
#include "platform/WindowPresent.h"

namespace {

struct TDepthFormat {
  int Bits;
  Uint32 Format;
};
constexpr TDepthFormat DepthFormats[] = {
    {8, SDL_PIXELFORMAT_INDEX8},
    {16, SDL_PIXELFORMAT_RGB565},
    {24, SDL_PIXELFORMAT_RGB24},
    {32, SDL_PIXELFORMAT_XRGB8888},
};

// Bit depth of the back surface in a window: the desktop's.
constexpr int WindowBits = 32;
constexpr SDL_Color OverlayPaper{255, 255, 255, 255}, OverlayBorder{64, 64, 64, 255},
    OverlayInk{0, 0, 0, 255};
constexpr int OverlayPointSize = 8;
constexpr SDL_Color BannerPaper{16, 16, 48, 255}, BannerInk{120, 220, 255, 255};
constexpr int BannerPointSize = 10, BannerMargin = 4;  // picture pixels

Uint32 FormatForBits(int bits) {
  for (const TDepthFormat& depth : DepthFormats)
    if (depth.Bits == bits) return depth.Format;
  return SDL_PIXELFORMAT_UNKNOWN;
}

// The largest rectangle of the picture's proportions that fits the output, centred.
SDL_Rect Letterbox(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {0, 0, 0, 0};
  int width = outputWidth, height = outputHeight;
  if (static_cast<long long>(outputWidth) * pictureHeight > static_cast<long long>(outputHeight) * pictureWidth)
    width = static_cast<int>(static_cast<long long>(outputHeight) * pictureWidth / pictureHeight);
  else
    height = static_cast<int>(static_cast<long long>(outputWidth) * pictureHeight / pictureWidth);
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

void SetDrawColour(SDL_Renderer* renderer, SDL_Color colour) {
  SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
}

}  // namespace

void TDXDrawDisplay::SetBitCount(int bits) {
  if (FormatForBits(bits) == SDL_PIXELFORMAT_UNKNOWN)
    throw EDirectDrawError("It should be either of 8 or 16 or 24 or 32");
  Bits = bits;
}

TDXDraw::TDXDraw(TDXForm& form) : Form(form) {}

TDXDraw::~TDXDraw() {
  // No events here: the components their handlers reach may already be gone.
  ReleaseRenderer();
  if (Back) SDL_FreeSurface(Back->Handle);
}

void TDXDraw::InitializeDisplay() {
  if (Initialized()) FinalizeDisplay();
  const bool fullScreen = Options.Contains(doFullScreen);
  if (Form.Window) {
    // The renderer is chosen afresh for the new mode when the first picture is shown.
    ReleaseRenderer();
    // Desktop full screen only: the desktop's mode is never changed.
    const Uint32 wanted = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    const Uint32 current = SDL_GetWindowFlags(Form.Window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (current != wanted && SDL_SetWindowFullscreen(Form.Window, wanted) != 0 && fullScreen) {
      FinalizeDisplay();
      throw EDirectDrawError("Display mode cannot be changed (" + std::to_string(Display.Width) + "x" +
                             std::to_string(Display.Height) + " " + std::to_string(Display.BitCount()) +
                             "bit)");
    }
  }
  const int bits = fullScreen ? Display.BitCount() : WindowBits;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Display.Width, Display.Height, bits, FormatForBits(bits));
  if (!surface) throw EDirectDrawError(std::string("The back surface cannot be created: ") + SDL_GetError());
  if (bits == 8) SetColourCube(surface);
  Back = std::make_unique<TDirectDrawSurface>(surface);
  HavePresented = false;
  if (OnSurfaceCreated) OnSurfaceCreated();
  if (OnInitialize) OnInitialize(this);
}

void TDXDraw::FinalizeDisplay() {
  if (!Initialized()) return;
  // Both events run and the surface goes even when a handler raises: whoever holds on to the
  // surface must hear that it is gone. The first error is raised afterwards.
  std::exception_ptr failure;
  try {
    if (OnFinalize) OnFinalize(this);
  } catch (...) {
    failure = std::current_exception();
  }
  // The surface is no longer offered while its users let go of it, and freed after.
  const std::unique_ptr<TDirectDrawSurface> released = std::move(Back);
  HavePresented = false;
  try {
    if (OnSurfaceReleased) OnSurfaceReleased();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  SDL_FreeSurface(released->Handle);
  if (failure) std::rethrow_exception(failure);
}

bool TDXDraw::SurfaceReady() { return Initialized(); }

void TDXDraw::FillSurface(uint32_t color) {
  if (!Back) return;
  SDL_Surface* surface = Back->Handle;
  // The game clears to 0 every frame. SDL's fill streams its stores past the cache, so presenting
  // would read the whole picture back from memory; plain stores keep it in the cache.
  if (color == 0) {
    LockedSurface lock(surface);
    if (lock.Ok() && surface->pixels) {
      std::memset(surface->pixels, 0, static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h));
      return;
    }
  }
  SDL_FillRect(surface, nullptr, color);
}

void TDXDraw::FillRect(int x, int y, int width, int height, TColor colour) {
  if (!Back) return;
  SDL_Rect box{x, y, width, height};
  SDL_FillRect(Back->Handle, &box, MapBackColour(Back->Handle, colour.R, colour.G, colour.B));
}

void TDXDraw::SetCursor(int cursor) {
  CursorShape = cursor;
  SDL_ShowCursor(cursor == crNone ? SDL_DISABLE : SDL_ENABLE);
}

void TDXDraw::AddOverlay(TEdit* edit) {
  Overlay = edit;
  edit->OnChange = [this] { Repaint(); };
}

bool TDXDraw::PictureFromWindow(int windowX, int windowY, int& pictureX, int& pictureY) const {
  if (!Form.Window || Display.Width <= 0 || Display.Height <= 0) return false;
  int width = 0, height = 0;
  SDL_GetWindowSize(Form.Window, &width, &height);
  const SDL_Rect box = Letterbox(width, height, Display.Width, Display.Height);
  if (box.w <= 0 || box.h <= 0) return false;
  if (windowX < box.x || windowY < box.y || windowX >= box.x + box.w || windowY >= box.y + box.h) return false;
  pictureX = static_cast<int>(static_cast<long long>(windowX - box.x) * Display.Width / box.w);
  pictureY = static_cast<int>(static_cast<long long>(windowY - box.y) * Display.Height / box.h);
  return true;
}

bool TDXDraw::EnsureRenderer() {
  if (Renderer) return true;
  if (!Form.Window || RendererFailed) return false;
  const TRendererChoice choice = ChooseRenderer(Form.Window);
  std::fprintf(stderr, "%s\n", choice.Report.c_str());
  Renderer = choice.Renderer;
  RendererFailed = Renderer == nullptr;
  // The one-pass scaling writes 32-bit pixels with red, green and blue in bytes 2, 1 and 0.
  const Uint32 windowFormat = SDL_GetWindowPixelFormat(Form.Window);
  SDL_RendererInfo info{};
  ScaleOnCpu = Renderer && SDL_GetRendererInfo(Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
               (windowFormat == SDL_PIXELFORMAT_XRGB8888 || windowFormat == SDL_PIXELFORMAT_ARGB8888);
  return Renderer != nullptr;
}

void TDXDraw::ReleaseRenderer() {
  ReleaseTextures();
  if (Renderer) SDL_DestroyRenderer(Renderer);
  Renderer = nullptr;
  RendererFailed = false;
}

const char* TDXDraw::RendererName() const {
  SDL_RendererInfo info{};
  return Renderer && SDL_GetRendererInfo(Renderer, &info) == 0 ? info.name : "";
}

void TDXDraw::ReleaseTextures() {
  for (SDL_Texture* texture : {Frame, Sharp})
    if (texture) SDL_DestroyTexture(texture);
  Frame = Sharp = nullptr;
  SharpScale = 0;
  if (Picture32) SDL_FreeSurface(Picture32);
  Picture32 = nullptr;
}

bool TDXDraw::UploadFrame() {
  // The software renderer's path reads the back surface itself as it draws the window.
  if (ScaleOnCpu) return true;
  SDL_Surface* back = Back->Handle;
  int frameWidth = 0, frameHeight = 0;
  if (Frame) SDL_QueryTexture(Frame, nullptr, nullptr, &frameWidth, &frameHeight);
  if (!Frame || frameWidth != back->w || frameHeight != back->h) {
    ReleaseTextures();
    Frame = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, back->w, back->h);
    if (!Frame) return false;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(Frame, nullptr, &pixels, &pitch) != 0) return false;
  // The texture's memory seen as a surface, so SDL converts any depth (palette included) into it.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, back->w, back->h, 32, pitch, SDL_PIXELFORMAT_XRGB8888);
  const bool copied = view && SDL_BlitSurface(back, nullptr, view, nullptr) == 0;
  SDL_FreeSurface(view);
  SDL_UnlockTexture(Frame);
  return copied;
}

void TDXDraw::PresentFrame() {
  if (Unseen || !Initialized() || !EnsureRenderer()) return;
  if (!UploadFrame()) return;
  HavePresented = true;
  DrawFrame();
}

void TDXDraw::Repaint() {
  if (!EnsureRenderer()) return;
  DrawFrame();
}

void TDXDraw::DrawFrame() {
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(Renderer, &outputWidth, &outputHeight);
  const SDL_Rect box = Letterbox(outputWidth, outputHeight, Display.Width, Display.Height);
  const bool drawable = box.w > 0 && box.h > 0;
  bool shown = false;
  if (HavePresented && drawable) {
    if (ScaleOnCpu) {
      shown = ScaleIntoWindow(box);
    } else if (SDL_Texture* picture = SharpPicture(box)) {
      shown = SDL_RenderCopy(Renderer, picture, nullptr, &box) == 0;
    }
  }
  SetDrawColour(Renderer, SDL_Color{0, 0, 0, 255});
  if (shown) {
    // Only the bars are painted black: clearing the whole screen as well would write every
    // pixel twice, which a software renderer pays for in full.
    const SDL_Rect bars[] = {{0, 0, box.x, outputHeight},
                             {box.x + box.w, 0, outputWidth - box.x - box.w, outputHeight},
                             {box.x, 0, box.w, box.y},
                             {box.x, box.y + box.h, box.w, outputHeight - box.y - box.h}};
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(Renderer, &bar);
  } else {
    SDL_RenderClear(Renderer);
  }
  if (drawable && Overlay && Overlay->Visible()) DrawOverlay(box);
  if (drawable && !Banner.empty()) DrawBanner(box);
  PresentWindow(Renderer, Form.Window);
}

bool TDXDraw::ScaleIntoWindow(const SDL_Rect& box) {
  // SDL's software renderer draws into the window's own surface: the picture goes straight into
  // it, and the renderer adds the bars and the edit box on top. It is read from the back surface,
  // which holds the picture last presented until the next frame draws.
  SDL_Surface* screen = SDL_GetWindowSurface(Form.Window);
  SDL_Surface* back = Back ? Back->Handle : nullptr;
  if (!screen || !back || screen->format->BytesPerPixel != 4 || box.x + box.w > screen->w ||
      box.y + box.h > screen->h)
    return false;
  if (box.w == back->w && box.h == back->h) {
    // At its own size, only converted: one pass over the picture. The lower blit leaves out the
    // clipping, since the renderer may have left its own clip rectangle on the window's surface.
    SDL_Rect whole{0, 0, back->w, back->h}, place = box;
    return CopyIntoWindow(back, whole, screen, place);
  }
  // In the window surface's own byte order (the browser's canvas has red in byte 0): the scaler
  // treats bytes 0 and 2 alike.
  if (!Picture32 || Picture32->w != back->w || Picture32->h != back->h ||
      Picture32->format->format != screen->format->format) {
    if (Picture32) SDL_FreeSurface(Picture32);
    Picture32 = SDL_CreateRGBSurfaceWithFormat(0, back->w, back->h, 32, screen->format->format);
    if (!Picture32) return false;
  }
  if (SDL_BlitSurface(back, nullptr, Picture32, nullptr) != 0) return false;
  LockedSurface lock(screen);
  if (!lock.Ok()) return false;
  Scaler.Prepare(Picture32->w, Picture32->h, box.w, box.h);
  const int pitch = screen->pitch / 4;
  Scaler.Scale(static_cast<const uint32_t*>(Picture32->pixels), Picture32->pitch / 4,
               static_cast<uint32_t*>(screen->pixels) + static_cast<std::ptrdiff_t>(box.y) * pitch + box.x, pitch);
  return true;
}

SDL_Texture* TDXDraw::SharpPicture(const SDL_Rect& box) {
  // Sharp pixels first: nearest-neighbour to the largest whole multiple that fits; then one
  // smooth step for the rest, so no pixel comes out wider than its neighbours.
  const int scale = std::max(1, std::min(box.w / Display.Width, box.h / Display.Height));
  const bool wholeMultiple = box.w == Display.Width * scale && box.h == Display.Height * scale;
  SDL_Texture* picture = Frame;
  if (scale > 1 && !wholeMultiple) {
    if (SharpScale != scale) {
      if (Sharp) SDL_DestroyTexture(Sharp);
      Sharp = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_TARGET,
                                Display.Width * scale, Display.Height * scale);
      SharpScale = Sharp ? scale : 0;
    }
    if (Sharp && SDL_SetRenderTarget(Renderer, Sharp) == 0) {
      SDL_SetTextureScaleMode(Frame, SDL_ScaleModeNearest);
      SDL_RenderCopy(Renderer, Frame, nullptr, nullptr);
      SDL_SetRenderTarget(Renderer, nullptr);
      picture = Sharp;
    }
  }
  SDL_SetTextureScaleMode(picture, wholeMultiple ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return picture;
}

void TDXDraw::DrawBanner(const SDL_Rect& box) {
  const double scale = static_cast<double>(box.w) / Display.Width;
  const int margin = std::max(1, static_cast<int>(std::lround(BannerMargin * scale)));
  TTF_Font* font = DejaVuFont(static_cast<int>(std::lround(BannerPointSize * scale)));
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, Banner.c_str(), BannerInk);
  if (!rendered) return;
  // In the top right corner, where the game draws nothing of its own.
  const SDL_Rect paper{box.x + box.w - rendered->w - 3 * margin, box.y + margin, rendered->w + 2 * margin, rendered->h};
  SetDrawColour(Renderer, BannerPaper);
  SDL_RenderFillRect(Renderer, &paper);
  if (SDL_Texture* text = SDL_CreateTextureFromSurface(Renderer, rendered)) {
    const SDL_Rect place{paper.x + margin, paper.y, rendered->w, rendered->h};
    SDL_RenderCopy(Renderer, text, nullptr, &place);
    SDL_DestroyTexture(text);
  }
  SDL_FreeSurface(rendered);
}

void TDXDraw::DrawOverlay(const SDL_Rect& box) {
  const TEdit& edit = *Overlay;
  const double scale = static_cast<double>(box.w) / Display.Width;
  const auto scaled = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
  const SDL_Rect frame{box.x + scaled(edit.Left), box.y + scaled(edit.Top), scaled(edit.Width), scaled(edit.Height)};
  SetDrawColour(Renderer, OverlayPaper);
  SDL_RenderFillRect(Renderer, &frame);
  SetDrawColour(Renderer, OverlayBorder);
  SDL_RenderDrawRect(Renderer, &frame);

  const int margin = std::max(2, scaled(3));
  const SDL_Rect inside{frame.x + margin, frame.y + 1, frame.w - 2 * margin, frame.h - 2};
  if (inside.w <= 0 || inside.h <= 0) return;
  TTF_Font* font = DejaVuFont(scaled(OverlayPointSize));
  const std::size_t caret = edit.CaretPosition();
  int caretX = 0;
  TTF_SizeUTF8(font, edit.Text.substr(0, caret).c_str(), &caretX, nullptr);
  // A long text scrolls left so the caret stays in the box.
  const int shift = std::max(0, caretX - (inside.w - 1));
  const int lineHeight = TTF_FontHeight(font);
  const int textX = inside.x - shift, textY = frame.y + (frame.h - lineHeight) / 2;
  SDL_RenderSetClipRect(Renderer, &inside);
  if (!edit.Text.empty()) {
    if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, edit.Text.c_str(), OverlayInk)) {
      if (SDL_Texture* text = SDL_CreateTextureFromSurface(Renderer, rendered)) {
        const SDL_Rect place{textX, textY, rendered->w, rendered->h};
        SDL_RenderCopy(Renderer, text, nullptr, &place);
        SDL_DestroyTexture(text);
      }
      SDL_FreeSurface(rendered);
    }
  }
  if (edit.Focused()) {
    SetDrawColour(Renderer, OverlayInk);
    const SDL_Rect caretLine{textX + caretX, textY, std::max(1, scaled(1)), lineHeight};
    SDL_RenderFillRect(Renderer, &caretLine);
  }
  SDL_RenderSetClipRect(Renderer, nullptr);
}
