// The window's session: screenshots always, then recording or playback.
#include "replay/WindowSession.h"

#include <utility>

TWindowSession::TWindowSession(TGameForm& form, TInputHub& hub, TGamepads& pads, TClock& pacing,
                               std::optional<TReplay> replay, bool recordRounds)
    : Screenshots(form, hub) {
  if (!replay) {
    if (recordRounds) Recorder.emplace(form, hub, pacing, Screenshots, pads);
    return;
  }
  Player.emplace(form, hub, pads, Screenshots, std::move(*replay));
  Player->Begin();
}
