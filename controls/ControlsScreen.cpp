// The controls screen's keys and rows.
#include "controls/ControlsScreen.h"

// Cursor is left alone, so reopening the screen returns to the control last chosen.
void TControlsScreen::Show() {
  Open = true;
  Waiting = false;
  Notice = "Enter adds a key, Delete clears, Backspace restores the defaults";
}

bool TControlsScreen::Key(uint16_t key, TBindings& bindings) {
  const std::string title = ControlTitle(Cursor);
  if (Waiting) {
    // Cleared before the key is judged, so a single press ends the wait even when refused; another
    // try needs Enter again.
    Waiting = false;
    if (key == vk::Escape) {
      Notice.clear();
      return false;
    }
    const std::string name = KeyLabel(key);
    switch (BindKey(bindings, Cursor, key)) {
      case TBindResult::Added: Notice = name + " added to " + title; break;
      case TBindResult::AlreadyThere: Notice = name + " is already a key of " + title; break;
      case TBindResult::Fixed: Notice = "That key is fixed and cannot be bound"; break;
      case TBindResult::Unknown: Notice = "That key cannot be bound"; break;
      // Taken means another control holds the key, which is what makes dereferencing the lookup
      // valid.
      case TBindResult::Taken: Notice = name + " is taken by " + ControlTitle(*ControlHolding(bindings, key)); break;
      case TBindResult::Full: Notice = title + " has three keys: Delete clears them"; break;
    }
    return false;
  }
  switch (key) {
    case vk::F10:
    case vk::Escape:
      Open = false;
      return true;
    // Adding ControlCount - 1 steps back without taking the unsigned Cursor below zero: from 0, (0
    // + 9) % 10 gives 9, the last row.
    case vk::Up: Cursor = (Cursor + ControlCount - 1) % ControlCount; break;
    case vk::Down: Cursor = (Cursor + 1) % ControlCount; break;
    case vk::Return:
      Waiting = true;
      Notice = "Press a key for " + title + " (Escape: none)";
      return false;
    case vk::Delete:
      bindings[Cursor] = {};
      Notice = title + " cleared";
      return false;
    case vk::Back:
      // Resets all ten controls, not just the chosen one.
      bindings = DefaultBindings;
      Notice = "Every control has its default keys";
      return false;
    default: return false;
  }
  // Only Up and Down get here, so moving the cursor drops a notice about the previous row.
  Notice.clear();
  return false;
}

std::vector<std::string> TControlsScreen::Rows(const TBindings& bindings) const {
  std::vector<std::string> rows;
  for (std::size_t control = 0; control < ControlCount; ++control) {
    std::string keys;
    // Empty places are skipped; the first default row reads "Player 1 accelerate: K, Up, Numpad8".
    for (uint16_t key : bindings[control])
      if (key != 0) keys += (keys.empty() ? "" : ", ") + KeyLabel(key);
    rows.push_back(ControlTitle(control) + ": " + (keys.empty() ? "(no key)" : keys));
  }
  return rows;
}
