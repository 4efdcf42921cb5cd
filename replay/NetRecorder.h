// Records each round of a network game as a replay on this machine, from the steps the session
// confirms: the events a step ran with both players' true input, never a step run on a guess.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>

#include "input/InputHub.h"
#include "input/StepRecording.h"
#include "replay/Recorder.h"

class TGameForm;

class TNetRecorder : public TStepRecording {
 public:
  // Taps the hub for the events of the steps; `pacing` is the clock the file is flushed by.
  TNetRecorder(TGameForm& form, TInputHub& hub, TClock& pacing);
  TNetRecorder(const TNetRecorder&) = delete;
  TNetRecorder& operator=(const TNetRecorder&) = delete;

  void Starting(uint32_t step) override;
  void Ran() override;
  void Confirmed(uint32_t step) override;
  void Ended() override;

 private:
  TGameForm& Form;
  TRecorder Recorder;
  // An event of a step not yet confirmed, with what the recorder reads of the game after it.
  struct TRan {
    uint32_t Step = 0;
    TInputEvent Event;
    uint8_t Screen = 0;
    std::optional<TRoundStart> Start;  // a frame that started a round: the round's start
  };
  std::deque<TRan> Kept;
  std::optional<uint32_t> Running;  // the step whose events the hub delivers now
  uint8_t ScreenBefore = 0;         // the screen before the event being delivered

  void Observe(const TInputEvent& event);
};
