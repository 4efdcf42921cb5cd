// The one place everything that reaches the simulation passes through, as a journal of events:
// devices submit them, a diverting session (network play) may hold them back and hand merged
// ones on, the form runs them, and taps (the recorder) see each one once it has run.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "input/FrameInput.h"
#include "platform/Clock.h"
#include "platform/DXInput.h"
#include "platform/InputSink.h"

class TDXForm;
class TDXTimer;
class TObject;

class TInputHub : public TInputSink {
 public:
  // The devices live frames are sampled from: the real or the injected keyboard and clock.
  TInputHub(TClock& deviceClock, const TKeyboard& deviceKeyboard);
  TInputHub(const TInputHub&) = delete;
  TInputHub& operator=(const TInputHub&) = delete;

  // What the form is built with: the keyboard and the clock as the frame being run sees them.
  const TKeyboard& FrameKeyboard() const { return Keyboard; }
  TClock& FrameClock() { return Clock; }

  // Called once the form exists, before its creation runs: events go to the form, and its
  // timer's events become frames that pass through here.
  void Attach(TDXForm& form, TDXTimer& timer);

  // From the message loop or the script driver.
  void KeyDown(uint16_t key, TShiftState shift) override;
  void KeyUp(uint16_t key, TShiftState shift) override;
  void Text(const std::string& text) override;
  void Click(int x, int y) override;
  void Focus(bool gained) override;
  void Pad(const TPadEvent& event) override;

  // When set, submitted events go here instead of to the form; whoever takes them runs them
  // later with Deliver (network play holds them until both machines have their frame).
  std::function<void(const TInputEvent& event)> Divert;
  // Runs one event on the form; a frame first puts its held keys and clock values in place.
  // The taps see it afterwards, also when the form's handler raised (the error goes on).
  void Deliver(TInputEvent event);
  std::vector<std::function<void(const TInputEvent& event)>> Taps;
  // Called right before each delivered frame runs, to set the controls computer pilots, or a
  // replay's player two, hold.
  std::vector<std::function<void()>> Controllers;
  // Where pad events go once delivered (the gamepads' game side); none drops them.
  std::function<void(const TPadEvent& event)> OnPad;

  // Set by a network game while it runs frames again after correcting the other player's
  // predicted input: what those frames did the first time (rumble, screenshots, files written) is
  // not done again. The sound board is told by the game itself, as it compares the two runs.
  bool Rerun = false;

  // Values live frames take instead of the devices' (replays played by the script driver).
  std::optional<uint32_t> PinnedTimeOfDay;
  std::optional<int32_t> PinnedFps;

 private:
  // The held keys of the event being run: an event between frames can read them too (the
  // console's Return draws the sprites, and a ship's draw step may run an end screen, which
  // samples the keys). Outside every event (tests calling the form's frame directly) the device
  // answers.
  class TFrameKeyboard : public TKeyboard {
   public:
    explicit TFrameKeyboard(const TKeyboard& device) : Device(device) {}
    const TKeyboard& Device;
    bool InEvent = false;
    std::bitset<256> Held;
    bool InForeground = true;
    bool IsDown(uint16_t virtualKey) const override {
      if (!InEvent) return Device.IsDown(virtualKey);
      return virtualKey < 256 && Held.test(virtualKey);
    }
    bool Foreground() const override { return InEvent ? InForeground : Device.Foreground(); }
  };
  // The device's milliseconds for pacing; the time of day of the event being run for the
  // simulation, or the device's outside every event.
  class TFrameClock : public TClock {
   public:
    explicit TFrameClock(TClock& device) : Device(device) {}
    TClock& Device;
    bool InEvent = false;
    uint32_t FrameTimeOfDay = 0;
    bool TimeOfDayRead = false;
    uint32_t Milliseconds() override { return Device.Milliseconds(); }
    uint32_t TimeOfDayMs() override {
      if (!InEvent) return Device.TimeOfDayMs();
      TimeOfDayRead = true;
      return FrameTimeOfDay;
    }
  };

  TFrameKeyboard Keyboard;
  TFrameClock Clock;
  TDXForm* Form = nullptr;
  TDXTimer* Timer = nullptr;
  std::function<void(TObject* sender, int lagCount)> FormTimerHandler;

  void Submit(TInputEvent event);
  // The timer is due: sample the devices into a frame and submit it.
  void TimerDue(int lagCount);
  void Run(const TInputEvent& event);
};
