// The script driver's pads: SDL virtual joysticks that SDL maps as standard game controllers.
#include "platform/VirtualPads.h"

#include <SDL.h>

#include <string>

#include "base/Errors.h"
#include "base/PadControls.h"

namespace {

constexpr int16_t TriggerReleased = -32768;  // a trigger's raw axis at rest

// SDL maps a trigger's raw axis, -32768..32767, onto 0..32767.
int16_t RawTrigger(int16_t value) {
  if (value <= 0) return TriggerReleased;
  // Widened to 32 bits because the doubled value can exceed int16_t. 32767 stays 32767, and 100
  // becomes -32567, which SDL's mapping brings back to 100.
  return static_cast<int16_t>(2 * int32_t{value} - 32767);
}

// A device index shifts as devices come and go, while the instance ID stays with the opened
// joystick, so the index is looked up afresh; -1 when the device is gone.
int DeviceIndexOf(SDL_Joystick* joystick) {
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  for (int index = 0; index < SDL_NumJoysticks(); ++index)
    if (SDL_JoystickGetDeviceInstanceID(index) == id) return index;
  return -1;
}

std::string PadName(int pad) { return "pad " + std::to_string(pad + 1); }

}  // namespace

TVirtualPads::TVirtualPads() { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); }

TVirtualPads::~TVirtualPads() {
  for (int pad = 0; pad < Count; ++pad)
    if (Joysticks[pad]) Disconnect(pad);
  // Pumping first lets the changes made by the disconnects reach the queue; the flush then removes
  // the whole range of joystick and controller events.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1);
}

void TVirtualPads::Connect(int pad) {
  if (pad < 0 || pad >= Count) throw Exception("no " + PadName(pad));
  if (Joysticks[pad]) throw Exception(PadName(pad) + " is already connected");
  SDL_VirtualJoystickDesc description{};
  description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  description.naxes = PadAxisCount;
  description.nbuttons = PadButtonCount;
  description.name = "Virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&description);
  if (index < 0) throw Exception(PadName(pad) + " cannot be attached: " + SDL_GetError());
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) {
    // Copied before the detach, which could replace SDL's error text. The slot in Joysticks is
    // still null, so a failed Connect can be tried again.
    const std::string error = SDL_GetError();
    SDL_JoystickDetachVirtual(index);
    throw Exception(PadName(pad) + " cannot be opened: " + error);
  }
  Joysticks[pad] = joystick;
  // Raw 0 is the middle of a trigger's range and would read as half pressed, so both triggers
  // start at the low end.
  SDL_JoystickSetVirtualAxis(joystick, pad::LeftTrigger, TriggerReleased);
  SDL_JoystickSetVirtualAxis(joystick, pad::RightTrigger, TriggerReleased);
}

void TVirtualPads::Disconnect(int pad) {
  SDL_Joystick* joystick = Plugged(pad);
  // Found before the close, because the instance ID is read from the open joystick.
  const int index = DeviceIndexOf(joystick);
  SDL_JoystickClose(joystick);
  Joysticks[pad] = nullptr;
  if (index >= 0) SDL_JoystickDetachVirtual(index);
}

void TVirtualPads::Button(int pad, int button, bool down) {
  SDL_JoystickSetVirtualButton(Plugged(pad), button, down ? SDL_PRESSED : SDL_RELEASED);
}

void TVirtualPads::Axis(int pad, int axis, int16_t value) {
  const bool trigger = axis == pad::LeftTrigger || axis == pad::RightTrigger;
  SDL_JoystickSetVirtualAxis(Plugged(pad), axis, trigger ? RawTrigger(value) : value);
}

bool TVirtualPads::Connected(int pad) const { return pad >= 0 && pad < Count && Joysticks[pad]; }

SDL_Joystick* TVirtualPads::Plugged(int pad) const {
  if (!Connected(pad)) throw Exception(PadName(pad) + " is not connected");
  return Joysticks[pad];
}
