// What the window adds to the game: F12's screenshots, and the recorder, or with --replay the
// playback instead. A network game has its own recorder (TNetRecorder), fed by the session.
#pragma once
#include <optional>

#include "platform/Clock.h"
#include "replay/Recorder.h"
#include "replay/ReplayPlayer.h"
#include "replay/Screenshots.h"

class TWindowSession {
 public:
  // Called by main once the form's creation has run. Raises TReplayError when the replay's
  // fields are refused.
  TWindowSession(TGameForm& form, TInputHub& hub, TRoundDevices devices, TClock& pacing,
                 std::optional<TReplay> replay, bool recordRounds);
  // A replay is being shown and every recorded step of it has been played.
  bool ReplayEnded() const { return Player && Player->Ended(); }

 private:
  TScreenshots Screenshots;
  std::optional<TRecorder> Recorder;
  std::optional<TReplayPlayer> Player;
};
