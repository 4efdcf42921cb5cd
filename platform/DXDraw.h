// The display component: the 640 x 480 back surface, its text canvas, and presenting it in the window.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pixels/Canvas.h"
#include "base/Object.h"
#include "pixels/SharpScale.h"
#include "platform/Surface.h"

class TDXForm;
class TEdit;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

enum TDXDrawOption { doFullScreen };

class TDXDrawOptions {
 public:
  bool Contains(TDXDrawOption option) const { return (Bits >> option) & 1u; }
  void Include(TDXDrawOption option) { Bits |= 1u << option; }
  void Exclude(TDXDrawOption option) { Bits &= ~(1u << option); }
 private:
  uint32_t Bits = 0;
};

// The display mode: game area size and the full-screen colour depth.
class TDXDrawDisplay {
 public:
  int Width = 640;
  int Height = 480;
  int BitCount() const { return Bits; }
  // 8, 16, 24 or 32; anything else raises "It should be either of 8 or 16 or 24 or 32".
  void SetBitCount(int bits);
 private:
  int Bits = 16;
};

constexpr int crDefault = 0, crNone = -1;

class TDXDraw : public TObject {
 public:
  explicit TDXDraw(TDXForm& form);
  ~TDXDraw() override;
  TDXDraw(const TDXDraw&) = delete;
  TDXDraw& operator=(const TDXDraw&) = delete;

  TDXDrawDisplay Display;
  TDXDrawOptions Options;
  // Raised after every successful initialisation and before every finalisation.
  std::function<void(TObject* sender)> OnInitialize, OnFinalize;

  // Opens the display from Options and Display: in a window a 32-bit back surface and no mode
  // change; with doFullScreen the desktop's full screen and a back surface of Display.BitCount
  // bits. Finalises first when needed. Raises "Display mode cannot be changed (%dx%d %dbit)"
  // (after finalising again) when full screen is refused.
  void InitializeDisplay();
  // Raises OnFinalize and releases the back surface; nothing when not initialised.
  void FinalizeDisplay();
  bool Initialized() const { return Back != nullptr; }

  // Called at the start of every frame: true while the back surface can be drawn on.
  bool SurfaceReady();
  // Fills the whole back surface with one device colour value (the game passes 0).
  void FillSurface(uint32_t color);
  // Fills a rectangle of the back surface (a panel drawn over the picture); clipped to the surface.
  void FillRect(int x, int y, int width, int height, TColor colour);
  // One group of texts: take the canvas, set brush and font, write, release before presenting.
  TCanvas& TextCanvas();
  void WriteText(int x, int y, const std::string& text);
  // How wide WriteText draws `text` in the canvas's font, in back-surface pixels (the network
  // screen wraps its rows by it).
  int TextWidth(const std::string& text);
  // The height of a line of the canvas's font, in back-surface pixels.
  int TextHeight();
  void ReleaseCanvas();
  // Shows the back surface in the window, scaled to its client area with sharp pixels; nothing
  // while Unseen is set (frames a replay runs through on a jump).
  void PresentFrame();
  bool Unseen = false;
  // Shows the last presented picture again with the edit boxes over it (typing, exposure).
  void Repaint();
  // A line of text shown over the presented picture's top right corner and no part of it (the
  // replay player's); empty: none. Set by whoever owns it, who repaints when nothing presents.
  std::string Banner;

  // The back surface the drawing operations draw on; nullptr while not initialised.
  TDirectDrawSurface* Surface() { return Back.get(); }
  // Size of the display control in client pixels (it fills the form).
  int Width() const { return Display.Width; }
  int Height() const { return Display.Height; }

  // A point of the window's client area in picture pixels, through the scaling and the black
  // bars of PresentFrame; false when it lies on a bar or there is no window.
  bool PictureFromWindow(int windowX, int windowY, int& pictureX, int& pictureY) const;

  // The name of SDL's renderer that presents the picture ("software", "opengl", ...); empty before
  // the first picture after each initialisation, which chooses it.
  const char* RendererName() const;

  // Mouse pointer over the display: crDefault, or crNone (-1) for no pointer.
  void SetCursor(int cursor);
  int Cursor() const { return CursorShape; }

  // The edit box drawn over the presented picture; takes over its OnChange, so that whatever
  // changes in the box is repainted at once.
  void AddOverlay(TEdit* edit);

  // Raised by InitializeDisplay after the new back surface exists (the image list rebuilds its
  // drawable copies here) and by FinalizeDisplay once Surface() no longer offers it, before it is
  // freed (the copies are released, the sprite engine lets go of it).
  std::function<void()> OnSurfaceCreated, OnSurfaceReleased;

 private:
  TDXForm& Form;
  std::unique_ptr<TDirectDrawSurface> Back;
  TCanvas Canvas;
  int CursorShape = crDefault;
  TEdit* Overlay = nullptr;
  SDL_Renderer* Renderer = nullptr;
  bool RendererFailed = false;     // no renderer for this window until the next initialisation
  // SDL's software renderer: the picture is scaled here in one pass straight into the window
  // (SDL's own scaling takes two slow ones); an accelerated renderer scales on the graphics card.
  bool ScaleOnCpu = false;
  SDL_Texture* Frame = nullptr;    // accelerated: the back surface as uploaded
  SDL_Texture* Sharp = nullptr;    // accelerated: the frame at the largest whole multiple that fits
  int SharpScale = 0;
  SDL_Surface* Picture32 = nullptr;  // software, scaled: the back surface in 32 bits for the scaler
  TSharpScale Scaler;
  bool HavePresented = false;      // a picture of the current display has been presented
  bool EnsureRenderer();
  void ReleaseRenderer();
  bool UploadFrame();
  void ReleaseTextures();
  void DrawFrame();
  bool ScaleIntoWindow(const SDL_Rect& box);
  SDL_Texture* SharpPicture(const SDL_Rect& box);
  void DrawOverlay(const SDL_Rect& box);
  void DrawBanner(const SDL_Rect& box);
};
