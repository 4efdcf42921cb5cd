// The controls screen's logic: choosing a control, adding, clearing and restoring its keys.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/Bindings.h"

class TControlsScreen {
 public:
  bool Open = false;
  std::size_t Cursor = 0;
  // Enter was pressed: the next key, whichever it is, goes to the chosen control.
  bool Waiting = false;
  // The answer to the last key: a refusal, or what happened.
  std::string Notice;

  void Show();
  // A key pressed while the screen is open; true when it closes the screen.
  bool Key(uint16_t key, TBindings& bindings);
  // The rows the screen shows, a control a row with its keys.
  std::vector<std::string> Rows(const TBindings& bindings) const;
};
