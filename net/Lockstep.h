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
  explicit TLockstep(int delay);
  const uint32_t Delay;
  uint32_t Ran = 0;       // steps run
  uint32_t Produced = 0;  // local halves made
  uint32_t Received = 0;  // remote halves in

  // This side may make its half of step Produced: it stays at most Delay steps ahead.
  bool CanProduce() const { return Produced < Ran + Delay; }
  // Returns the step's index.
  uint32_t Produce(TStep half);
  // False for anything but the next remote half, and for one further ahead than an honest peer can
  // be (it cannot run past the halves we sent): a replay, a skip or a flood.
  bool Accept(uint32_t index, TStep half);
  bool Ready() const { return Ran < Produced && Ran < Received; }
  // The next step's halves, local then remote; only when Ready.
  std::pair<TStep, TStep> Next();

 private:
  std::deque<TStep> Local, Remote;  // from step Ran on
};
