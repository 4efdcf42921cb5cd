// The game's one window: caption, placement, border, closing, and the key routing with key preview.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/KeyCodes.h"
#include "base/Object.h"

struct SDL_Window;
class TEdit;

enum TBorderStyle { bsSizeable, bsNone };

class TDXForm : public TObject {
 public:
  TDXForm();
  ~TDXForm() override;
  TDXForm(const TDXForm&) = delete;
  TDXForm& operator=(const TDXForm&) = delete;

  // Creates the (still hidden) window; called once by the game form's constructor.
  void CreateWindow(const std::string& caption, int left, int top, int clientWidth, int clientHeight);
  // The icon the desktop shows for the window, from a PNG file's bytes; called by the game form
  // once the window exists. A picture that cannot be read leaves the window without one.
  void SetIcon(const unsigned char* png, std::size_t size);
  // Shown when the application starts its message loop.
  void Show();
  void SetClientSize(int width, int height);
  void SetBorderStyle(TBorderStyle style);
  TBorderStyle BorderStyle() const { return Border; }
  // Full-screen switch: remember the window's placement, and give it back on the way out.
  void SavePlacement();
  void RestorePlacement();
  // Closing the window ends the application's message loop.
  void Close() { Closed = true; }
  bool IsClosed() const { return Closed; }

  // Key events from the application: every key reaches the form's handlers first (key preview),
  // then the focused edit box. Tab gives the focus to a visible edit box.
  void DispatchKeyDown(uint16_t key, TShiftState shift);
  void DispatchKeyUp(uint16_t key, TShiftState shift);
  // Typed characters (UTF-8) go into the focused edit box.
  void DispatchText(const std::string& text);
  // A click at a point of the 640 x 480 picture focuses the edit box under it.
  void DispatchClick(int x, int y);
  // The window lost or regained the keyboard focus.
  void DispatchFocus(bool gained);

  std::function<void(TObject* sender, uint16_t& key, TShiftState shift)> OnKeyDown, OnKeyUp;
  // Set by the key-down handler when a screen over the game took the key as its answer (the
  // controls screen waiting for a key): the edit box does not get it, and the input hub tells
  // whoever watches the keys to leave it alone. Cleared as each key-down arrives.
  bool KeyTaken = false;
  std::function<void()> OnDeactivate;
  // Sees typed text before the focused edit box; true keeps it from the box (a screen over the
  // game that takes the typing).
  std::function<bool(const std::string& text)> OnText;

  // The edit boxes of the form, in tab order (the game has one).
  void AddControl(TEdit* edit);
  TEdit* FocusedEdit() const;

  SDL_Window* Window = nullptr;

 private:
  bool Closed = false;
  TBorderStyle Border = bsSizeable;
  bool HasPlacement = false;
  int PlacedLeft = 0, PlacedTop = 0, PlacedWidth = 0, PlacedHeight = 0;
  TEdit* Controls[4] = {};
  int ControlCount = 0;
  // Gives the focus to one box and takes it from the others.
  void FocusControl(TEdit* edit);
};
