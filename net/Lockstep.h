// The lockstep: both machines run step s only once both halves of it are in; each side's half is
// made `Delay` steps before it runs, so the network has that long to carry it.
#pragma once
#include <cstdint>
#include <deque>
#include <utility>

#include "net/Packet.h"

class TLockstep {
 public:
  // The first `delay` steps are empty on both sides, so each can make its half of step `delay`
  // before hearing from the other.
  // `paced`: this side's ticks set the pace (the host). It makes its half of step Ran + Delay at
  // each tick and then runs step Ran, so its own input, like the guest's, reaches the game Delay
  // steps after it was sampled; the guest runs whatever is complete.
  TLockstep(int delay, bool paced);
  const uint32_t Delay;
  const bool Paced;
  uint32_t Ran = 0;       // steps run
  uint32_t Produced = 0;  // local halves made
  uint32_t Received = 0;  // remote halves in

  // This side may make its half of step Produced: it stays at most Delay steps ahead, or one more
  // for the tick that is about to run a step.
  bool CanProduce() const { return Produced < Ran + Delay + (Paced ? 1 : 0); }
  // Returns the step's index.
  uint32_t Produce(TStep half);
  // False for anything but the next remote half, and for one further ahead than an honest peer can
  // be (it cannot run past the halves we sent): a replay, a skip or a flood.
  bool Accept(uint32_t index, TStep half);
  bool Ready() const { return Ran < Produced && Ran < Received && (!Paced || Produced > Ran + Delay); }
  // The next step's halves, local then remote; only when Ready.
  std::pair<TStep, TStep> Next();

 private:
  std::deque<TStep> Local, Remote;  // from step Ran on
};
