// The game's listeners and the raising of events to them.
#include "shell/GameEvents.h"

#include <algorithm>
#include <vector>

namespace {
// Keeps a list of borrowed listener pointers, built on first use, and calls each in turn before
// RaiseGameEvent returns.
std::vector<TGameEventListener*>& Listeners() {
  static std::vector<TGameEventListener*> listeners;
  return listeners;
}
}  // namespace

void AddGameEventListener(TGameEventListener* listener) { Listeners().push_back(listener); }

void RemoveGameEventListener(TGameEventListener* listener) {
  auto& listeners = Listeners();
  listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// GameEvent must not add or remove listeners: that could invalidate this loop's iterators.
void RaiseGameEvent(const TGameEventInfo& info) {
  for (TGameEventListener* listener : Listeners()) listener->GameEvent(info);
}
