// Reading a replay file for the window's playback: the round's starting fields and its input as
// hub events, checked line by line. The events are read again one at a time as they are played,
// so a replay costs little more memory than its file's bytes.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "input/FrameInput.h"
#include "replay/DeviceStart.h"
#include "replay/RoundState.h"

// One recorded event; a frame may stand for several equal frames in a row.
struct TReplayStep {
  TInputEvent Event;
  int32_t Frames = 1;
  // The name the screenshot of this F12 took when it was recorded.
  std::optional<std::string> ScreenshotName;
};

// A `set` line: a field of the round's start.
struct TRoundFieldLine {
  std::string Name, Value;
  int Line = 0;
};

struct TReplay {
  std::string Name;                        // the file, for messages
  std::vector<TRoundFieldLine> RoundFields;  // in order
  TDeviceStart Devices;                    // put back before `start`
  std::string Bytes;                       // the whole file, checked; TReplaySteps reads its events
};

// The recorded steps of a replay in order, read from its bytes as they are asked for. The
// replay must outlive it.
class TReplaySteps {
 public:
  explicit TReplaySteps(const TReplay& replay);
  ~TReplaySteps();
  // A copy goes on from the same place: a rewinding player keeps one at each of its marks.
  TReplaySteps(const TReplaySteps& other);
  TReplaySteps& operator=(const TReplaySteps& other);
  // The next step; nothing after the last.
  std::optional<TReplayStep> Next();

 private:
  struct TState;
  friend TReplay ReadReplay(const std::string& bytes, const std::string& name);
  std::unique_ptr<TState> State;
};

// Raises TReplayError "FILE, line N: WHAT" for a malformed, truncated or unreadable file; the
// file is read whole first, so a refused replay never starts.
TReplay ReadReplayFile(const std::string& path);
TReplay ReadReplay(const std::string& bytes, const std::string& name);
