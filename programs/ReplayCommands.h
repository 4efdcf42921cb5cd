// The script driver's replay lines, played on the headless game: the round's starting fields,
// the devices' state, the clock and rate the frames take, held keys and focus, player two's controls
// in a network round, clicks, pad events, screenshot names.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "replay/DeviceStart.h"
#include "replay/Screenshots.h"

class THeadless;

class TReplayCommands {
 public:
  // Taps F12's screenshots into the game's hub, and puts player two's controls in place before each frame.
  explicit TReplayCommands(THeadless& game);
  TReplayCommands(const TReplayCommands&) = delete;
  TReplayCommands& operator=(const TReplayCommands&) = delete;
  // Runs one line whose first word is `word`; false when the word is none of these. Raises
  // TReplayError for a malformed line.
  bool Run(const std::string& word, const std::string& argument);
  // F12's pictures on this game; none when the game did not start.
  TScreenshots* Screenshots() { return State.Screenshots ? &*State.Screenshots : nullptr; }

  // F12's names, and the devices' state the lines before `start` gave.
  struct TState {
    std::optional<TScreenshots> Screenshots;
    TDeviceStart Devices;
    // Set by `playertwo`: held by player two from then on, as a network step held them.
    std::optional<uint8_t> PlayerTwo;
  };

 private:
  THeadless& Game;
  TState State;
};
