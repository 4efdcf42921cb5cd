// The script driver's replay lines, played on the headless game: the round's starting fields,
// the devices' state, the clock and rate the frames take, held keys and focus, clicks, pad events, screenshot names.
#pragma once
#include <optional>
#include <string>

#include "replay/DeviceStart.h"
#include "replay/Screenshots.h"

class THeadless;

class TReplayCommands {
 public:
  // Taps F12's screenshots into the game's hub.
  explicit TReplayCommands(THeadless& game);
  // Runs one line whose first word is `word`; false when the word is none of these. Raises
  // TReplayError for a malformed line.
  bool Run(const std::string& word, const std::string& argument);

  // F12's names, and the devices' state the lines before `start` gave.
  struct TState {
    std::optional<TScreenshots> Screenshots;
    TDeviceStart Devices;
  };

 private:
  THeadless& Game;
  TState State;
};
