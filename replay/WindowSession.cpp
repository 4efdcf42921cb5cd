// The window's session: screenshots always, then recording or playback.
#include "replay/WindowSession.h"

#include <utility>

// Sets up screenshots first, then either hands the replay to a player and begins it at once, or
// starts a recorder if recordRounds asks for one.
TWindowSession::TWindowSession(TGameForm& form, TInputHub& hub, TRoundDevices devices, TClock& pacing,
                               std::optional<TReplay> replay, bool recordRounds)
    : Screenshots(form, hub) {
  if (!replay) {
    if (recordRounds) Recorder.emplace(form, hub, pacing, Screenshots, devices);
    return;
  }
  Player.emplace(form, hub, devices, Screenshots, std::move(*replay));
  Player->Begin();
}
