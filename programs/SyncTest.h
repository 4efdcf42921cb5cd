// The script driver's check of snapshots: after each frame the state of N frames back is restored,
// those frames run again from the same events, and the whole state is compared.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "input/FrameInput.h"
#include "replay/Screenshots.h"
#include "snapshot/GameState.h"

class THeadless;

class TSyncTest {
 public:
  // Taps the game's hub for as long as it lives; checks nothing until a depth is set.
  explicit TSyncTest(THeadless& game);
  ~TSyncTest();
  TSyncTest(const TSyncTest&) = delete;
  TSyncTest& operator=(const TSyncTest&) = delete;

  // Checks N frames back from the next frame on (0 stops checking); the frames kept so far are
  // forgotten.
  void SetDepth(int frames);
  // The first difference found, with its frame; empty while every check has passed. Checking
  // stops at the first.
  const std::string& Failure() const { return Found; }
  // Whether the events delivered now are run again: other taps that record frames skip them.
  bool RunningAgain() const { return Again.Running; }

  TGameState State;
  // F12's pictures, where the game takes them: run again, a key gives back the name it took the
  // first time and writes nothing, as a replay's does.
  TScreenshots* Screenshots = nullptr;

 private:
  struct TKept {
    TSnapshot Snapshot;
    uint64_t EventsBefore;  // events delivered before it was taken
  };
  THeadless& Game;
  std::size_t Tap;
  int Depth = 0;
  uint64_t FramesSeen = 0;
  // The snapshots of the last Depth frames, oldest first, and every event since the oldest.
  std::deque<TKept> Kept;
  struct TSeen {
    TInputEvent Event;
    std::optional<std::string> ScreenshotName;  // the picture it took
  };
  std::deque<TSeen> Events;
  uint64_t EventsDropped = 0;
  std::vector<TSnapshot> Spare;  // snapshots done with, kept for their buffers
  struct {
    bool Running = false;
    TSnapshot State;
  } Again;
  std::string Found;

  void Delivered(const TInputEvent& event);
  void Check();
  void RunAgain(std::size_t from);
};
