// The window's playback of a replay: the round is set up again and its recorded events delivered
// on the game's own timer; the player's keys only steer the playback (Escape ends it, and so does
// Enter once the replay has ended, F1 pauses, Tab held runs four frames for one, Left and Right jump
// five seconds back and forward, Home to the start). A line over the picture's corner says that it
// is a replay and where it stands. A live frame delivers a bounded number of the recorded events
// between frames, so the window keeps answering however many a file holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/InputHub.h"
#include "replay/ReplayReader.h"
#include "snapshot/GameState.h"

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

  // Recorded frames played since the start.
  int64_t Frame() const { return Played; }
  // Every recorded step has been played; the last picture stays.
  bool Ended() const { return !Step; }
  // Plays on from recorded frame `frame` (clamped to the replay): back from the nearest mark
  // before it, forward from where it is, the frames in between unseen and silent; then the picture
  // of that frame is shown.
  void JumpTo(int64_t frame);

 private:
  // A mark a second (60 recorded frames); past 600 marks (ten minutes) every other one goes and
  // the marks stand twice as far apart, so memory stays bounded for any length.
  static constexpr int64_t FirstMarkSpacing = 60;
  static constexpr std::size_t MostMarks = 600;
  TGameForm& Form;
  TInputHub& Hub;
  TRoundDevices Devices;
  TScreenshots& Screenshots;
  TReplay Replay;
  TReplaySteps Steps{Replay};
  std::optional<TReplayStep> Step;  // the one being played; none once the replay has ended
  int32_t FramesPlayedOfStep = 0;
  int64_t Played = 0;
  int64_t Length = 0;  // recorded frames in all
  bool Paused = false;

  // The whole game at a recorded frame, with the place in the file it goes on from.
  struct TMark {
    int64_t Frame;
    TReplaySteps Steps;
    std::optional<TReplayStep> Step;
    int32_t FramesPlayedOfStep;
    TSnapshot Snapshot;
  };
  TGameState State;
  std::vector<TMark> Marks;
  int64_t MarkSpacing = FirstMarkSpacing;
  void Mark();

  void Live(const TInputEvent& event);
  // "Replay 0:12 / 1:05", with "Paused" or "Ended" after it: the line over the picture.
  std::string WhereItStands() const;
  // Recorded events up to `frames` recorded frames, or up to `budget` events that are no frames
  // (a recorded pause or console session plays through without waiting for frames that never
  // came, a piece each live frame).
  void Play(int64_t frames, int budget);
  void Deliver(const TReplayStep& step);
};
