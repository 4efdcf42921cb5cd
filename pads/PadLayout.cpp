// The pad layout: a table of controls and the actions they press.
#include "pads/PadLayout.h"

#include "platform/InputSink.h"

namespace {

// A button, or an axis pushed past the dead zone towards its low or high end.
struct TBinding {
  enum TKind : uint8_t { Button, AxisLow, AxisHigh } Kind;
  uint8_t Control;
  TPadAction Action;
};

// Stick up is the axis' low end; triggers rest at 0 and run to the high end.
constexpr TBinding Layout[] = {
    {TBinding::Button, pad::DpadLeft, TPadAction::Left},
    {TBinding::AxisLow, pad::LeftX, TPadAction::Left},
    {TBinding::Button, pad::DpadRight, TPadAction::Right},
    {TBinding::AxisHigh, pad::LeftX, TPadAction::Right},
    {TBinding::Button, pad::DpadUp, TPadAction::Up},
    {TBinding::AxisLow, pad::LeftY, TPadAction::Up},
    {TBinding::AxisHigh, pad::RightTrigger, TPadAction::Up},
    {TBinding::Button, pad::DpadDown, TPadAction::Down},
    {TBinding::AxisHigh, pad::LeftY, TPadAction::Down},
    {TBinding::AxisHigh, pad::LeftTrigger, TPadAction::Down},
    {TBinding::Button, pad::A, TPadAction::Fire},
    {TBinding::Button, pad::X, TPadAction::Fire},
    {TBinding::Button, pad::B, TPadAction::Confirm},
    {TBinding::Button, pad::Start, TPadAction::Confirm},
    {TBinding::Button, pad::Back, TPadAction::Back},
};

bool Pressed(const TBinding& binding, const TPadControls& controls) {
  switch (binding.Kind) {
    case TBinding::Button: return controls.Buttons.test(binding.Control);
    case TBinding::AxisLow: return controls.Axes[binding.Control] < -PadDeadZone;
    case TBinding::AxisHigh: return controls.Axes[binding.Control] > PadDeadZone;
  }
  return false;
}

}  // namespace

TPadActions PadActions(const TPadControls& controls) {
  TPadActions actions;
  for (const TBinding& binding : Layout)
    if (Pressed(binding, controls)) actions.set(static_cast<std::size_t>(binding.Action));
  return actions;
}

std::vector<std::string> PadLayoutText() {
  return {"Gamepads (fixed): stick or pad steers, right trigger accelerates, left trigger brakes,",
          "A or X fires, B or Start confirms, Back goes to the menu"};
}

bool TakePadEvent(TPadControls& controls, const TPadEvent& event) {
  switch (event.Kind) {
    case TPadEvent::Button:
      if (event.Control >= PadButtonCount) return false;
      controls.Buttons.set(event.Control, event.Value != 0);
      return true;
    case TPadEvent::Axis:
      if (event.Control >= PadAxisCount) return false;
      controls.Axes[event.Control] = event.Value;
      return true;
    default: return false;
  }
}
