// Pads the script driver plugs in: SDL virtual joysticks with the standard controller layout,
// whose events travel SDL's controller path exactly as a real pad's do.
#pragma once
#include <array>
#include <cstdint>

struct _SDL_Joystick;

class TVirtualPads {
 public:
  static constexpr int Count = 4;
  // Lets SDL report pad events although the headless window never holds the keyboard focus.
  TVirtualPads();
  // Unplugs every pad and drops the events that leaves in SDL's queue.
  ~TVirtualPads();
  TVirtualPads(const TVirtualPads&) = delete;
  TVirtualPads& operator=(const TVirtualPads&) = delete;

  // Called by the script driver; `pad` counts from 0 and below Count. Connecting a connected
  // pad, or driving or disconnecting one that is not, raises Exception; so does SDL refusing.
  // The changes reach SDL's queue once it next pumps its events.
  void Connect(int pad);
  void Disconnect(int pad);
  void Button(int pad, int button, bool down);
  // The value the controller reports: -32768..32767 for a stick, 0..32767 for a trigger (less
  // than 0 is released).
  void Axis(int pad, int axis, int16_t value);
  bool Connected(int pad) const;

 private:
  std::array<_SDL_Joystick*, Count> Joysticks{};
  _SDL_Joystick* Plugged(int pad) const;
};
