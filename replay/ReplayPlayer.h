// The window's playback of a replay: the round is set up again and its recorded events delivered
// on the game's own timer; the player's keys only steer the playback (Escape ends it, F1 pauses,
// Tab held runs four frames for one).
#pragma once
#include <cstddef>
#include <cstdint>

#include "input/InputHub.h"
#include "replay/ReplayReader.h"

class TGameForm;
class TScreenshots;

class TReplayPlayer {
 public:
  // Takes the hub's live input from now on; Begin starts the round, and nothing it does is saved.
  TReplayPlayer(TGameForm& form, TInputHub& hub, TRoundDevices devices, TScreenshots& screenshots, TReplay replay);
  // Called once the form's creation has run: puts the round's fields and pad seats back and
  // the sound choice back and starts the round.
  // Raises TReplayError naming the line of a field the game refuses.
  void Begin();

 private:
  TGameForm& Form;
  TInputHub& Hub;
  TRoundDevices Devices;
  TScreenshots& Screenshots;
  TReplay Replay;
  std::size_t NextStep = 0;
  int32_t FramesPlayedOfStep = 0;
  bool Paused = false;

  void Live(const TInputEvent& event);
  // The next recorded frame, then every event up to the frame after it (a recorded pause or
  // console session plays through without waiting for frames that never came).
  void PlayFrame();
  void DeliverUpToFrame();
  void Deliver(const TReplayStep& step);
};
