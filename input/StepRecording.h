// What a network game tells whoever records it: which step runs, and which steps are final.
#pragma once
#include <cstdint>

// The events of a step are delivered through the hub between Starting and Ran; a correction runs
// a step again, and its earlier run no longer counts. Confirmed says that every step below `step`
// ran on both players' true input and will never run again, so only those are written.
class TStepRecording {
 public:
  virtual ~TStepRecording() = default;
  virtual void Starting(uint32_t step) = 0;
  virtual void Ran() = 0;
  virtual void Confirmed(uint32_t step) = 0;
  // The game ended: what is confirmed is all there will be.
  virtual void Ended() = 0;
};
