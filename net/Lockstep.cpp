// The lockstep's two queues of step halves.
#include "net/Lockstep.h"

TLockstep::TLockstep(int delay, bool paced)
    : Delay(static_cast<uint32_t>(delay)), Paced(paced), Produced(Delay), Received(Delay) {
  Local.resize(Delay);
  Remote.resize(Delay);
}

uint32_t TLockstep::Produce(TStep half) {
  Local.push_back(std::move(half));
  return Produced++;
}

bool TLockstep::Accept(uint32_t index, TStep half) {
  // The peer runs step s only with our half of it, and makes its halves at most Delay ahead (the
  // pacing host: Delay ahead of the step it is about to run).
  if (index != Received || index > Produced + Delay) return false;
  Remote.push_back(std::move(half));
  ++Received;
  return true;
}

std::pair<TStep, TStep> TLockstep::Next() {
  std::pair<TStep, TStep> halves{std::move(Local.front()), std::move(Remote.front())};
  Local.pop_front();
  Remote.pop_front();
  ++Ran;
  return halves;
}
