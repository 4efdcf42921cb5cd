// The rollback's bookkeeping of step halves: this side's, the other side's as received or as
// predicted, which step ran on a prediction that the true half contradicts, and how far ahead of
// the other side this one runs. No game here: the session runs the steps.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "net/Packet.h"

class TRollback {
 public:
  // The most steps run on predictions: beyond it this side waits for the other.
  static constexpr uint32_t Window = 8;
  // The first `delay` steps are empty on both sides, so each can make its half of step `delay`
  // before hearing from the other. `delay` is 0 to MaxNetDelay.
  explicit TRollback(int delay);
  const uint32_t Delay;
  uint32_t Ran = 0;       // steps run, the next to run (or run again)
  uint32_t Produced = 0;  // local halves made
  uint32_t Received = 0;  // remote halves in, step by step
  // Local halves the other side has, as it last said: the ones from here on go again. They are at
  // most twice the window and the delay, and one more, behind Produced, so the ring keeps them.
  uint32_t PeerHas = 0;
  void PeerSays(uint32_t heard) { PeerHas = std::max(PeerHas, heard); }
  const TStep& LocalHalf(uint32_t index) const { return Local[index % Ring]; }

  // This side may make its half of step Ran + Delay and run step Ran: it would not run more than
  // Window steps on predictions.
  bool CanRun() const { return Ran < Received + Window && !FirstWrong; }
  void Produce(TStep half);
  // False for anything but the next remote half, and for one further ahead than an honest peer can
  // be (it cannot run past the window of the halves we sent): a replay, a skip or a flood.
  bool Accept(uint32_t index, TStep half);
  // Step Ran's halves, local then remote (predicted when not in yet, and kept to be checked), and
  // whether the remote one is the true half. Advances Ran.
  struct TNext {
    const TStep& Local;
    const TStep& Remote;
    bool Confirmed;
  };
  TNext Next();

  // The first step that ran on a prediction its true half contradicts; the session loads the state
  // from before it and runs the steps again (Rewind, then Next up to the old Ran).
  std::optional<uint32_t> FirstWrong;
  // Back to FirstWrong; returns how many steps are to run again.
  uint32_t Rewind();

  // The other side's lead in steps, from its input packets: how far it has run past the last step
  // of ours it had, taken as it made its half `index` having `heard` of ours.
  void HeardLead(uint32_t index, uint32_t heard) { RemoteLead = static_cast<int64_t>(index) - heard; }
  // This side's lead, measured alike; half the difference is how far it runs ahead of the other.
  int64_t LocalLead() const { return static_cast<int64_t>(Ran) + Delay - Received; }
  int64_t RemoteLead = 0;

 private:
  // From the oldest step that may run again to the furthest half an honest peer can send.
  static constexpr uint32_t Ring = 64;
  static_assert(Ring > 2 * (Window + MaxNetDelay) + 1);
  std::array<TStep, Ring> Local, Remote;  // by step % Ring; Remote from step Received on: as predicted
  static TStep Predicted(const TStep& last, uint32_t lastStep, uint32_t step);
};

// The prediction of a step's remote half held: the game makes the same of it as of the true half.
bool PredictionHeld(const TStep& predicted, const TStep& truth);
// The step time by which the host's time of day advances, so that the guest predicts it exactly.
constexpr uint32_t StepTimeMs = 17;
