// The one-line edit box: focus and visibility, its editing keys and typed text, by whole UTF-8
// characters.
#include "platform/Edit.h"

#include <algorithm>

namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so the top two bits alone decide: in "é"
// (C3 A9), C3 masks to C0 and starts a character, while A9 masks to 80 and continues it.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back at least one byte, then on over continuation bytes: in "aé" (61 C3 A9) offset 3
// passes A9 and stops at 1.
std::size_t PreviousCharacter(const std::string& text, std::size_t offset) {
  if (offset == 0) return 0;
  do --offset;
  while (offset > 0 && IsContinuationByte(text[offset]));
  return offset;
}

std::size_t NextCharacter(const std::string& text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  do ++offset;
  while (offset < text.size() && IsContinuationByte(text[offset]));
  return offset;
}

}  // namespace

std::size_t TEdit::CaretPosition() const {
  std::size_t offset = std::min(Caret, Text.size());
  while (offset > 0 && offset < Text.size() && IsContinuationByte(Text[offset])) --offset;
  return offset;
}

void TEdit::SetVisible(bool visible) {
  if (visible == Shown) return;
  Shown = visible;
  // Cleared directly instead of through KillFocus, so hiding a focused box raises one change, not
  // two.
  if (!visible) HasFocus = false;
  Changed();
}

void TEdit::SetFocus() {
  if (!Shown || HasFocus) return;
  HasFocus = true;
  Changed();
}

void TEdit::KillFocus() {
  if (!HasFocus) return;
  HasFocus = false;
  Changed();
}

void TEdit::KeyDown(uint16_t key, TShiftState shift) {
  // The key goes by reference, so a handler that sets it to 0 sends the switch to its default and
  // nothing is edited.
  if (OnKeyDown) OnKeyDown(this, key, shift);
  // The handler may have replaced the text; edit from a valid caret.
  Caret = CaretPosition();
  const std::size_t lengthBefore = Text.size();
  const std::size_t caretBefore = Caret;
  switch (key) {
    case vk::Back:
      if (Caret > 0) {
        const std::size_t start = PreviousCharacter(Text, Caret);
        Text.erase(start, Caret - start);
        Caret = start;
      }
      break;
    case vk::Delete:
      // At the end of the text NextCharacter returns the size, so zero bytes are erased and no
      // change is raised.
      Text.erase(Caret, NextCharacter(Text, Caret) - Caret);
      break;
    case vk::Left: Caret = PreviousCharacter(Text, Caret); break;
    case vk::Right: Caret = NextCharacter(Text, Caret); break;
    case vk::Home: Caret = 0; break;
    case vk::End: Caret = Text.size(); break;
    default: return;
  }
  if (Text.size() != lengthBefore || Caret != caretBefore) Changed();
}

void TEdit::InsertText(const std::string& text) {
  if (text.empty()) return;
  Caret = CaretPosition();
  Text.insert(Caret, text);
  Caret += text.size();
  Changed();
}
