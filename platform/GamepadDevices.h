// The game controllers SDL reports: opened as they arrive, closed as they leave, their events
// handed on as pad events, and their rumble motors.
#pragma once
#include <cstdint>
#include <map>

union SDL_Event;
struct _SDL_GameController;
class TInputSink;

class TGamepadDevices {
 public:
  TGamepadDevices() = default;
  TGamepadDevices(const TGamepadDevices&) = delete;
  TGamepadDevices& operator=(const TGamepadDevices&) = delete;
  ~TGamepadDevices() { CloseAll(); }

  // Called by the application's message loop for each SDL event; a controller's arrival, leaving,
  // button or axis goes to the input as a pad event, anything else is left alone.
  void Route(const SDL_Event& event, TInputSink& input);
  // Called by the script driver after it changed a virtual pad: the controller events waiting in
  // SDL's queue go through Route; the other joystick and controller events, which the message
  // loop would ignore, are dropped.
  void Pump(TInputSink& input);
  // Called by the game's pad side when a player's ship is hit or lost; a pad without motors, or
  // one that has left, ignores it.
  void Rumble(int32_t device, uint16_t strength, uint32_t durationMs);
  // Called before SDL stops, and by the headless game when it goes.
  void CloseAll();

 private:
  // The open controllers by SDL's instance id.
  std::map<int32_t, _SDL_GameController*> Open;
};
