// Where the message loop delivers what it reads from the devices, one event at a time.
#pragma once
#include <cstdint>
#include <string>

#include "base/KeyCodes.h"

// A game controller's event, as the message loop reads it from SDL.
struct TPadEvent {
  enum TKind : uint8_t { Connected, Disconnected, Button, Axis };
  TKind Kind = Connected;
  int32_t Device = 0;    // SDL's instance id of the controller
  uint8_t Control = 0;   // SDL's button or axis number
  int16_t Value = 0;     // 1 or 0 for a button, the axis position otherwise
  std::string Name;      // the controller's name, on Connected
};

// Implemented by the game's input hub; the application's message loop calls each operation as
// the event arrives, between frames. The timer's events reach the hub through the timer itself.
class TInputSink {
 public:
  virtual ~TInputSink() = default;
  virtual void KeyDown(uint16_t key, TShiftState shift) = 0;
  virtual void KeyUp(uint16_t key, TShiftState shift) = 0;
  // Typed characters, UTF-8.
  virtual void Text(const std::string& text) = 0;
  // A left click at a point of the 640 x 480 picture.
  virtual void Click(int x, int y) = 0;
  // The window gained or lost the keyboard focus.
  virtual void Focus(bool gained) = 0;
  virtual void Pad(const TPadEvent& event) = 0;
};
