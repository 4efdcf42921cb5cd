// The game in a window, as the desktop's main and the page's share it: the input hub, the pads,
// the computer pilots, the form, the sound board and device, and the window session that records
// rounds or plays a replay. The desktop adds its network session between the two halves.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "audio/Mixer.h"
#include "input/InputHub.h"
#include "pads/Gamepads.h"
#include "pilots/Pilots.h"
#include "platform/Clock.h"
#include "platform/DXInput.h"
#include "replay/ReplayReader.h"
#include "replay/WindowSession.h"
#include "shell/GameForm.h"
#include "sound/SoundBoard.h"

class TWindowGame {
 public:
  // The hub, pads, pilots, the form (created and its FormCreate run) and the sound board. An
  // error is shown through the application; Form is then null and there is nothing to run.
  TWindowGame();
  // The saved sound and pilot choices, the pilots asked for, the sound device and the window
  // session. Networked tells the pilots whether a network game is live. False when the replay
  // was refused (the error has been shown).
  bool Start(std::optional<TReplay> replay, bool recordRounds, const std::vector<TPilotSeat>& pilots,
             std::function<bool()> networked);

  TSystemClock Clock;
  TSdlKeyboard Keyboard;
  TInputHub Input;
  TGamepads Pads;
  TPilots Pilots;
  std::unique_ptr<TGameForm> Form;
  std::optional<TSoundBoard> Sound;
  // A replay was shown to its end (false while playing, or without one).
  bool ReplayEnded() const { return Session && Session->ReplayEnded(); }

 private:
  std::unique_ptr<TMixer> Mixer;
  std::unique_ptr<TWindowSession> Session;
};
