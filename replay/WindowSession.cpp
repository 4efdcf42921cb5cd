// The window's session: screenshots always, then recording or playback.
#include "replay/WindowSession.h"

#include <utility>

TWindowSession::TWindowSession(TGameForm& form, TInputHub& hub, TGamepads& pads, TClock& pacing,
                               std::optional<TReplay> replay)
    : Screenshots(form, hub) {
  if (!replay) {
    Recorder.emplace(form, hub, pacing, Screenshots, pads);
    return;
  }
  Player.emplace(form, hub, pads, Screenshots, std::move(*replay));
  Player->Begin();
}
