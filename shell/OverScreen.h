// A screen over the game that a service outside the shell owns (the network screen, F11): the
// form opens it with its key, hands it every key and typed text while it is open, pauses the game
// as the console does, and draws the rows it gives.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/KeyCodes.h"

struct TOverRow {
  enum TLook : uint8_t { Title, Plain, Chosen, Notice };
  std::string Text;
  TLook Look = Plain;
};

class TOverScreen {
 public:
  virtual ~TOverScreen() = default;
  virtual bool IsOpen() const = 0;
  virtual void Open() = 0;
  // A key pressed while the screen is open; true when it closed the screen.
  virtual bool Key(uint16_t key, TShiftState shift) = 0;
  // Typed characters (UTF-8) while the screen is open.
  virtual void Text(const std::string& text) = 0;
  virtual std::vector<TOverRow> Rows() const = 0;
};
