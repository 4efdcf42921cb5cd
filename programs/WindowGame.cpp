// The game in a window: its parts made in the order they tap the hub, shared by both programs.
#include "programs/WindowGame.h"

#include <utility>

#include "platform/Application.h"

// Builds the game in two stages, so a caller can add its own parts between them. Exceptions inside
// Guard do not reach the caller; a pointer left null tells of the failure instead. Start uses Form
// and Sound unchecked, so it may be called only when the constructor left Form set.
TWindowGame::TWindowGame() : Input(Clock, Keyboard), Pads(Input), Pilots(Input, Pads.Keyboard()) {
  Pads.Rumble = [](int, int32_t device, const TGamepads::TPulse& pulse) {
    Application.Gamepads.Rumble(device, pulse.Strength, pulse.DurationMs);
  };
  Application.Guard([&] { Form = std::make_unique<TGameForm>(Input.FrameClock(), Pilots.Keyboard()); });
  if (!Form) return;
  Input.Attach(*Form, *Form->DXTimer);
  Sound.emplace(Input);
  Application.Guard([&] { Form->FormCreate(Form.get()); });
}

bool TWindowGame::Start(std::optional<TReplay> replay, bool recordRounds, const std::vector<TPilotSeat>& pilots,
                        std::function<bool()> networked) {
  Sound->LoadOptions();
  Pilots.LoadOptions();
  // After LoadOptions, so that a pilot asked for is chosen over the saved one.
  for (const TPilotSeat& seat : pilots) Pilots.Choose(seat.Player, seat.Choice);
  Pilots.Networked = std::move(networked);
  Mixer = TMixer::Open();
  if (Mixer) Sound->SetOutput(Mixer.get());
  else Form->AddMessage("No sound device", 500);  // shown for 500 playing frames
  Application.Guard([&] {
    // The devices are passed by reference, with their options already loaded.
    Session = std::make_unique<TWindowSession>(*Form, Input, TRoundDevices{Pads, *Sound, Pilots}, Clock,
                                               std::move(replay), recordRounds);
  });
  return Session != nullptr;
}
