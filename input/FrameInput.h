// One entry of the input journal: everything that reaches the simulation, in the order it does.
#pragma once
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/InputSink.h"

struct TInputEvent {
  enum TKind : uint8_t { KeyDown, KeyUp, Text, Click, Focus, Pad, Frame };
  TKind Kind = Frame;

  // KeyDown, KeyUp.
  uint16_t Key = 0;
  TShiftState Shift = 0;
  // Text: the typed characters.
  std::string Typed{};
  // Click: a point of the picture. Focus: X is 1 when gained.
  int32_t X = 0, Y = 0;
  // Pad.
  TPadEvent PadEvent{};

  // What the event (of any kind) reads from the devices while it runs.
  std::bitset<256> Held{};      // virtual keys held when the event samples the keyboard
  bool Foreground = true;       // the window held the keyboard focus
  uint32_t TimeOfDayMs = 0;     // what the clock's time of day reads
  // Frame: one timer event, with the values only a frame reads.
  int32_t MeasuredFps = 0;      // the timer's measured rate, shown by the statistics overlay
  int32_t LagCount = 1;
  // Player two's ship controls as a network step holds them (a bit per control, in control order),
  // which whoever delivers the frame puts in place before it runs; none when player two flies by
  // this machine's keys or pads.
  std::optional<uint8_t> PlayerTwo{};
  // Filled in once the event has run: whether anything read the time of day, and for a key-down
  // whether a screen over the game took it as its answer (the form's KeyTaken), so no tap acts on it.
  bool TimeOfDayRead = false;
  bool Taken = false;
};

// The keys held once `event` has run, as a replay reads them: a key line presses or lets go of
// its key, below 256; any other event leaves them.
inline void HeldAfter(const TInputEvent& event, std::bitset<256>& held) {
  if (event.Key < held.size() && (event.Kind == TInputEvent::KeyDown || event.Kind == TInputEvent::KeyUp))
    held.set(event.Key, event.Kind == TInputEvent::KeyDown);
}
