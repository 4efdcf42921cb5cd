// The network game's recorder: a step's events kept until the step is confirmed, then written.
#include "replay/NetRecorder.h"

#include "replay/RoundState.h"
#include "shell/GameForm.h"

TNetRecorder::TNetRecorder(TGameForm& form, TInputHub& hub, TClock& pacing) : Form(form), Recorder(form, pacing) {
  hub.Taps.push_back([this](const TInputEvent& event) { Observe(event); });
}

void TNetRecorder::Starting(uint32_t step) {
  // A step run again after a correction: what it and the steps after it did before is void.
  while (!Kept.empty() && Kept.back().Step >= step) Kept.pop_back();
  Running = step;
  ScreenBefore = Form.ScreenState;
}

void TNetRecorder::Ran() { Running.reset(); }

void TNetRecorder::Observe(const TInputEvent& event) {
  // Events outside a step are this machine's own (display keys, pads, the focus).
  if (!Running) return;
  TRan ran{*Running, event, Form.ScreenState, std::nullopt};
  // Only now does the game stand as this step left it: a round's start is read as it happens.
  // Pads, sound and pilots are each machine's own in a network game and stay out of the replay.
  if (event.Kind == TInputEvent::Frame && ScreenBefore != ssPlaying && ran.Screen == ssPlaying) {
    TDeviceStart devices;
    devices.Controls = Form.Bindings;
    ran.Start = TRoundStart{RoundState(Form), devices};
  }
  ScreenBefore = ran.Screen;
  Kept.push_back(std::move(ran));
}

void TNetRecorder::Confirmed(uint32_t step) {
  while (!Kept.empty() && Kept.front().Step < step) {
    const TRan& ran = Kept.front();
    Recorder.Record(ran.Event, ran.Screen, [&ran] { return ran.Start; });
    Kept.pop_front();
  }
}

void TNetRecorder::Ended() {
  Kept.clear();
  Running.reset();
  Recorder.Finish();
}
