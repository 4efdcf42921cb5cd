// What a recorded round starts from besides the form's fields: the state of the devices the game
// reads (the pads in the seats, the sound choice, the pilots), and the one way a replayed round is started.
#pragma once
#include <optional>

#include "controls/Bindings.h"
#include "pads/Gamepads.h"
#include "pilots/PilotChoice.h"
#include "sound/SoundOptions.h"

class TGameForm;
class TPilots;
class TSoundBoard;

struct TDeviceStart {
  TGamepads::TSeatStates PadSeats;
  // F5-F7 post messages that follow from the choice; without a `sound` line the player's own stays.
  std::optional<TSoundOptions> Sound;
  // The key bindings the round was played with: a replay plays the same whatever the player bound.
  TBindings Controls = DefaultBindings;
  // Each ship's pilot with its round's seed; a file without `pilotseat` lines had people flying.
  TPilotChoices Pilots{};
};

// The devices of the window's game or the headless one.
struct TRoundDevices {
  TGamepads& Pads;
  TSoundBoard& Sound;
  TPilots& Pilots;

  // Read by the recorder as a round starts.
  TDeviceStart State(const TGameForm& form) const;
  // Called by the window's player, the script driver's `start` and the replay fuzz target once the
  // fields are set: turns settings writes off for good, puts `state` back and starts the round.
  void StartRecordedRound(TGameForm& form, const TDeviceStart& state) const;
};
