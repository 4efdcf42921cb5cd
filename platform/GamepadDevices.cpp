// The game controllers: SDL's controller events turned into pad events, and their rumble.
#include "platform/GamepadDevices.h"

#include <SDL.h>

#include "platform/InputSink.h"
#include "base/PadControls.h"

// The game's numbering is SDL's, so pad events carry SDL's numbers as they are.
static_assert(int{pad::A} == SDL_CONTROLLER_BUTTON_A && int{pad::Back} == SDL_CONTROLLER_BUTTON_BACK &&
              int{pad::Start} == SDL_CONTROLLER_BUTTON_START && int{pad::DpadUp} == SDL_CONTROLLER_BUTTON_DPAD_UP &&
              int{pad::DpadRight} == SDL_CONTROLLER_BUTTON_DPAD_RIGHT && PadButtonCount == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1);
static_assert(int{pad::LeftX} == SDL_CONTROLLER_AXIS_LEFTX && int{pad::RightTrigger} == SDL_CONTROLLER_AXIS_TRIGGERRIGHT &&
              PadAxisCount == SDL_CONTROLLER_AXIS_MAX);

// Fills one pad event and hands it to the sink at the end; each early return drops the event,
// including button and axis events of a device that is not in Open.
void TGamepadDevices::Route(const SDL_Event& event, TInputSink& input) {
  TPadEvent pad;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // The arrival names a device index; everything after it names the instance id.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) return;
      pad.Device = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      // The instance id is known only after opening, so a repeated arrival is detected here and
      // its extra open is undone.
      if (Open.count(pad.Device)) {
        SDL_GameControllerClose(controller);  // SDL counts opens; this one was a repeat
        return;
      }
      // The map keeps the opened handle until the device is removed or CloseAll runs.
      Open[pad.Device] = controller;
      pad.Kind = TPadEvent::Connected;
      const char* name = SDL_GameControllerName(controller);
      // SDL returns null for a controller without a name, and a std::string must not be assigned
      // from null.
      pad.Name = name ? name : "";
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto found = Open.find(event.cdevice.which);
      if (found == Open.end()) return;
      // Closed before the erase, which destroys the entry holding the handle.
      SDL_GameControllerClose(found->second);
      Open.erase(found);
      pad.Kind = TPadEvent::Disconnected;
      pad.Device = event.cdevice.which;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!Open.count(event.cbutton.which)) return;
      pad.Kind = TPadEvent::Button;
      pad.Device = event.cbutton.which;
      pad.Control = event.cbutton.button;
      pad.Value = event.cbutton.state == SDL_PRESSED ? 1 : 0;
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (!Open.count(event.caxis.which)) return;
      pad.Kind = TPadEvent::Axis;
      pad.Device = event.caxis.which;
      pad.Control = event.caxis.axis;
      pad.Value = event.caxis.value;
      break;
    default:
      return;
  }
  input.Pad(pad);
}

void TGamepadDevices::Pump(TInputSink& input) {
  SDL_PumpEvents();
  SDL_Event event;
  // Takes only controller events from the queue and leaves window and keyboard events in place.
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) == 1)
    Route(event, input);
  // Discards the raw joystick events and remaining controller events, which the loop does not take
  // and which would otherwise stay queued. This range also covers the events read above, so
  // flushing first would lose them.
  SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1);
}

// Drives both motors at the same strength; a device that is not open is ignored.
void TGamepadDevices::Rumble(int32_t device, uint16_t strength, uint32_t durationMs) {
  const auto found = Open.find(device);
  if (found != Open.end()) SDL_GameControllerRumble(found->second, strength, strength, durationMs);
}

void TGamepadDevices::CloseAll() {
  for (const auto& [device, controller] : Open) SDL_GameControllerClose(controller);
  // Emptied so that no closed handle can be found by Rumble or closed a second time.
  Open.clear();
}
