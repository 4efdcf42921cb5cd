// The rollback's halves: made, received, predicted, checked.
#include "net/Rollback.h"

TRollback::TRollback(int delay) : Delay(static_cast<uint32_t>(delay)), Produced(Delay), Received(Delay), PeerHas(Delay) {}

void TRollback::Produce(TStep half) { Local[Produced++ % Ring] = std::move(half); }

bool TRollback::Accept(uint32_t index, TStep half) {
  // The peer runs at most Window steps past the halves of ours it has, and makes its half Delay
  // steps before running it.
  if (index != Received || index > Produced + Window + Delay) return false;
  TStep& kept = Remote[index % Ring];
  if (index < Ran && !FirstWrong && !PredictionHeld(kept, half)) FirstWrong = index;
  kept = std::move(half);
  ++Received;
  return true;
}

TRollback::TNext TRollback::Next() {
  const uint32_t step = Ran++;
  const bool confirmed = step < Received;
  if (!confirmed) {
    const TStep none;
    const TStep& last = Received > 0 ? Remote[(Received - 1) % Ring] : none;
    Remote[step % Ring] = Predicted(last, Received - 1, step);
  }
  return {Local[step % Ring], Remote[step % Ring], confirmed};
}

uint32_t TRollback::Rewind() {
  const uint32_t again = Ran - *FirstWrong;
  Ran = *FirstWrong;
  FirstWrong.reset();
  return again;
}

TStep TRollback::Predicted(const TStep& last, uint32_t lastStep, uint32_t step) {
  // The same controls held, the same kind of step, no keys; the host's clock runs on by steps.
  TStep next;
  next.Controls = last.Controls;
  next.Frame = last.Frame;
  next.Fps = last.Fps;
  if (last.Frame) next.TimeOfDayMs = static_cast<uint32_t>((last.TimeOfDayMs + uint64_t{step - lastStep} * StepTimeMs) % DayMs);
  return next;
}

bool PredictionHeld(const TStep& predicted, const TStep& truth) {
  // The measured rate is only shown, never simulated; a prediction carries no keys.
  return predicted.Controls == truth.Controls && predicted.TriedHostOnly == truth.TriedHostOnly &&
         predicted.Frame == truth.Frame && predicted.TimeOfDayMs == truth.TimeOfDayMs && truth.Events.empty();
}
