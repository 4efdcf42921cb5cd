// The input hub: sampling frames from the devices, diverting, delivering to the form, tapping.
#include "input/InputHub.h"

#include <utility>

#include "platform/DXForm.h"
#include "platform/DXTimer.h"

TInputHub::TInputHub(TClock& deviceClock, const TKeyboard& deviceKeyboard)
    : Keyboard(deviceKeyboard), Clock(deviceClock) {}

void TInputHub::Attach(TDXForm& form, TDXTimer& timer) {
  Form = &form;
  Timer = &timer;
  FormTimerHandler = std::move(timer.OnTimer);
  timer.OnTimer = [this](TObject*, int lagCount) { TimerDue(lagCount); };
}

void TInputHub::KeyDown(uint16_t key, TShiftState shift) {
  Submit({.Kind = TInputEvent::KeyDown, .Key = key, .Shift = shift});
}

void TInputHub::KeyUp(uint16_t key, TShiftState shift) {
  Submit({.Kind = TInputEvent::KeyUp, .Key = key, .Shift = shift});
}

void TInputHub::Text(const std::string& text) { Submit({.Kind = TInputEvent::Text, .Typed = text}); }

void TInputHub::Click(int x, int y) { Submit({.Kind = TInputEvent::Click, .X = x, .Y = y}); }

void TInputHub::Focus(bool gained) { Submit({.Kind = TInputEvent::Focus, .X = gained ? 1 : 0}); }

void TInputHub::Pad(const TPadEvent& pad) { Submit({.Kind = TInputEvent::Pad, .PadEvent = pad}); }

void TInputHub::TimerDue(int lagCount) {
  TInputEvent frame;
  frame.Kind = TInputEvent::Frame;
  frame.Held = Keyboard.Device.HeldKeys();
  frame.Foreground = Keyboard.Device.Foreground();
  frame.TimeOfDayMs = PinnedTimeOfDay.value_or(Clock.Device.TimeOfDayMs());
  frame.MeasuredFps = PinnedFps.value_or(Timer->MeasuredFps);
  frame.LagCount = lagCount;
  Submit(std::move(frame));
}

void TInputHub::Submit(TInputEvent event) {
  if (Divert) {
    Divert(event);
    return;
  }
  // Whatever runs between frames reads the time of day and the held keys the event carries, as a
  // frame does, so the event runs the same whenever it is delivered again. A diverting session
  // hands on events whose values it sets itself (a time of day, no keys held), the same on both
  // machines.
  if (event.Kind != TInputEvent::Frame) {
    event.TimeOfDayMs = PinnedTimeOfDay.value_or(Clock.Device.TimeOfDayMs());
    event.Held = Keyboard.Device.HeldKeys();
    event.Foreground = Keyboard.Device.Foreground();
  }
  Deliver(std::move(event));
}

void TInputHub::Deliver(TInputEvent event) {
  auto tap = [&] {
    event.TimeOfDayRead = Clock.TimeOfDayRead;
    event.Taken = event.Kind == TInputEvent::KeyDown && Form && Form->KeyTaken;
    for (const auto& observe : Taps) observe(event);
  };
  try {
    if (event.Kind == TInputEvent::Frame && Form)
      for (const auto& control : Controllers) control();
    Run(event);
  } catch (...) {
    tap();
    throw;
  }
  tap();
}

void TInputHub::Run(const TInputEvent& event) {
  Clock.TimeOfDayRead = false;
  if (!Form) return;
  // Every event reads its own time of day and held keys, and only while it runs, also when its
  // handler raises.
  struct InEvent {
    TInputHub& Hub;
    InEvent(TInputHub& hub, const TInputEvent& event) : Hub(hub) {
      Hub.Clock.InEvent = true;
      Hub.Clock.FrameTimeOfDay = event.TimeOfDayMs;
      Hub.Keyboard.InEvent = true;
      Hub.Keyboard.Held = event.Held;
      Hub.Keyboard.InForeground = event.Foreground;
    }
    ~InEvent() {
      Hub.Clock.InEvent = false;
      Hub.Keyboard.InEvent = false;
    }
  } inEvent(*this, event);
  switch (event.Kind) {
    case TInputEvent::KeyDown: Form->DispatchKeyDown(event.Key, event.Shift); break;
    case TInputEvent::KeyUp: Form->DispatchKeyUp(event.Key, event.Shift); break;
    case TInputEvent::Text: Form->DispatchText(event.Typed); break;
    case TInputEvent::Click: Form->DispatchClick(event.X, event.Y); break;
    case TInputEvent::Focus: Form->DispatchFocus(event.X != 0); break;
    case TInputEvent::Pad:
      if (OnPad) OnPad(event.PadEvent);
      break;
    case TInputEvent::Frame:
      Timer->MeasuredFps = event.MeasuredFps;
      if (FormTimerHandler) FormTimerHandler(Timer, event.LagCount);
      break;
  }
}
