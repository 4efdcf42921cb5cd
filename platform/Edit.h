// The one-line edit box (the console's `code`), drawn over the presented picture.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "base/KeyCodes.h"
#include "base/Object.h"

class TEdit : public TObject {
 public:
  // Place in client pixels of the 640 x 480 picture.
  int Left = 16, Top = 56, Width = 121, Height = 21;
  std::string Text;       // UTF-8
  std::size_t Caret = 0;  // byte offset into Text, always on a character boundary
  // The caret as a valid offset even after Text was replaced from outside: at most the text's
  // length, moved back to the start of the character it falls in.
  std::size_t CaretPosition() const;

  bool Visible() const { return Shown; }
  void SetVisible(bool visible);  // hiding also takes the focus away
  bool Focused() const { return HasFocus; }
  void SetFocus();                // only a visible box takes the focus
  void KillFocus();

  // A key that reaches the box while it has the focus: OnKeyDown first, then the box's own
  // editing keys (Backspace, Delete, Left, Right, Home, End).
  void KeyDown(uint16_t key, TShiftState shift);
  // Typed characters, inserted at the caret.
  void InsertText(const std::string& text);

  std::function<void(TObject* sender, uint16_t& key, TShiftState shift)> OnKeyDown;
  // Raised whenever what the box shows changes, so the window can be repainted.
  std::function<void()> OnChange;

 private:
  bool Shown = false;
  bool HasFocus = false;
  void Changed() { if (OnChange) OnChange(); }
};
