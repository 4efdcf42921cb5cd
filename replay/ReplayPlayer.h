// The window's playback of a replay: the round is set up again and its recorded events delivered
// on the game's own timer; the player's keys only steer the playback (Escape ends it, F1 pauses,
// Tab held runs four frames for one). A live frame delivers a bounded number of the recorded
// events between frames, so the window keeps answering however many a file holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "input/InputHub.h"
#include "replay/ReplayReader.h"

class TGameForm;
class TScreenshots;

class TReplayPlayer {
 public:
  // Takes the hub's live input from now on; Begin starts the round, and nothing it does is saved.
  TReplayPlayer(TGameForm& form, TInputHub& hub, TRoundDevices devices, TScreenshots& screenshots, TReplay replay);
  // Called once the form's creation has run: puts the round's fields and pad seats back and
  // the sound choice back; the recorded events start with the first live frame.
  // Raises TReplayError naming the line of a field the game refuses.
  void Begin();

 private:
  TGameForm& Form;
  TInputHub& Hub;
  TRoundDevices Devices;
  TScreenshots& Screenshots;
  TReplay Replay;
  TReplaySteps Steps{Replay};
  std::optional<TReplayStep> Step;  // the one being played; none once the replay has ended
  int32_t FramesPlayedOfStep = 0;
  bool Paused = false;

  void Live(const TInputEvent& event);
  // Recorded events up to `frames` recorded frames, or up to `budget` events that are no frames
  // (a recorded pause or console session plays through without waiting for frames that never
  // came, a piece each live frame).
  void Play(int frames, int budget);
  void Deliver(const TReplayStep& step);
};
