// Records every round played in the window as a replay file in the "replays" folder: the fields
// the round starts from, then each delivered event as a line of the script driver's language. A
// recording that cannot be written is removed and said so in the message log (this machine's own
// lines in a network game, whose rounds it writes from the confirmed steps it is handed).
#pragma once
#include <bitset>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "input/InputHub.h"
#include "platform/Clock.h"
#include "replay/DeviceStart.h"

class TGameForm;
class TScreenshots;

// What a recorded round starts from: the form's fields and the devices' state.
struct TRoundStart {
  std::vector<std::pair<std::string, std::string>> Fields;
  TDeviceStart Devices;
};

class TRecorder {
 public:
  // Taps the hub; `screenshots` (tapped before) tells the names F12 gave; `pacing` is the clock
  // the file is flushed by; `devices` tell the pad seats and the sound choice a round starts with.
  TRecorder(TGameForm& form, TInputHub& hub, TClock& pacing, const TScreenshots& screenshots, TRoundDevices devices);
  // Taps nothing: a network game's recording hands it the events of its confirmed steps.
  TRecorder(TGameForm& form, TClock& pacing);
  // The window closing ends a round still being recorded.
  ~TRecorder();
  TRecorder(const TRecorder&) = delete;
  TRecorder& operator=(const TRecorder&) = delete;

  // One event as it ran and the screen it left. A frame that takes the game from another screen
  // into a round begins a file with what `start` tells (none: not recorded); leaving the round ends it.
  void Record(const TInputEvent& event, uint8_t screen, const std::function<std::optional<TRoundStart>()>& start);
  // Ends the round being recorded, if any.
  void Finish();

  // The file of the round being recorded or recorded last; empty before the first round.
  std::string Path;

 private:
  TGameForm& Form;
  TClock& Pacing;
  // The names F12 gave; none in a network game, where F12 stays on each machine.
  const TScreenshots* Screenshots = nullptr;
  std::ofstream File;
  bool Recording = false;
  uint8_t LastScreen;
  // What a replay's driver holds at this point of the file, so only changes are written.
  std::bitset<256> Held;
  bool Foreground = true;
  std::optional<int32_t> Fps;
  std::optional<uint8_t> PlayerTwo;
  std::optional<uint32_t> TimeOfDay;
  int64_t PendingFrames = 0;
  uint32_t LastFlushMs = 0;

  void Begin(const TRoundStart& start);
  void Write(const TInputEvent& event);
  void WriteHeldFor(const TInputEvent& event);
  void WriteHeld(const std::bitset<256>& held);
  void WritePendingFrames();
  // Sends what is written to the disk; a recording that cannot be written is removed, and
  // the player told. False then.
  bool Flush();
  void Abandon(const std::string& why);
  void Report(const std::string& why) const;
  void RemoveOldReplays() const;
};
