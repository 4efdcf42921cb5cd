// The window's session: screenshots always, then recording or playback.
#include "replay/WindowSession.h"

#include <utility>

TWindowSession::TWindowSession(TGameForm& form, TInputHub& hub, TClock& pacing, std::optional<TReplay> replay)
    : Screenshots(form, hub) {
  if (!replay) {
    Recorder.emplace(form, hub, pacing, Screenshots);
    return;
  }
  Player.emplace(form, hub, Screenshots, std::move(*replay));
  Player->Begin();
}
