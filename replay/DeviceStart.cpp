// The devices' state at a round's start, taken and put back.
#include "replay/DeviceStart.h"

#include "platform/Application.h"
#include "pilots/Pilots.h"
#include "shell/GameForm.h"
#include "sound/SoundBoard.h"
#include "tuning/SettingsFile.h"

TDeviceStart TRoundDevices::State(const TGameForm& form) const {
  return {Pads.SeatStates(), Sound.Options(), form.Bindings, Pilots.RoundState()};
}

void TRoundDevices::StartRecordedRound(TGameForm& form, const TDeviceStart& state) const {
  // A replay saves nothing: the console's "save" and F5-F7 leave the files alone.
  SetSettingsWriting(false);
  Pads.PutBack(state.PadSeats);
  if (state.Sound) Sound.PutBack(*state.Sound);
  form.Bindings = state.Controls;
  Pilots.PutBack(state.Pilots);
  Application.Guard([&] { form.StartGame(); });
}
