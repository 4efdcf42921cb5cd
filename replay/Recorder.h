// Records every round played in the window as a replay file in the "replays" folder: the fields
// the round starts from, then each delivered event as a line of the script driver's language. A
// recording that cannot be written is removed and said so in the message log.
#pragma once
#include <bitset>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "input/InputHub.h"
#include "platform/Clock.h"
#include "replay/DeviceStart.h"

class TGameForm;
class TScreenshots;

class TRecorder {
 public:
  // Taps the hub; `screenshots` (tapped before) tells the names F12 gave; `pacing` is the clock
  // the file is flushed by; `devices` tell the pad seats and the sound choice a round starts with.
  TRecorder(TGameForm& form, TInputHub& hub, TClock& pacing, const TScreenshots& screenshots, TRoundDevices devices);
  // The window closing ends a round still being recorded.
  ~TRecorder();
  TRecorder(const TRecorder&) = delete;
  TRecorder& operator=(const TRecorder&) = delete;

  // The file of the round being recorded or recorded last; empty before the first round.
  std::string Path;

 private:
  TGameForm& Form;
  TClock& Pacing;
  const TScreenshots& Screenshots;
  const TRoundDevices Devices;
  std::ofstream File;
  bool Recording = false;
  uint8_t LastScreen;
  // What a replay's driver holds at this point of the file, so only changes are written.
  std::bitset<256> Held;
  bool Foreground = true;
  std::optional<int32_t> Fps;
  std::optional<uint32_t> TimeOfDay;
  int64_t PendingFrames = 0;
  uint32_t LastFlushMs = 0;

  void Observe(const TInputEvent& event);
  void Begin();
  // Writes what is pending and closes the file.
  void Finish();
  void Write(const TInputEvent& event);
  void WritePendingFrames();
  // Sends what is written to the disk; a recording that cannot be written is removed, and
  // the player told. False then.
  bool Flush();
  void Abandon(const std::string& why);
  void Report(const std::string& why) const;
  void RemoveOldReplays() const;
};
