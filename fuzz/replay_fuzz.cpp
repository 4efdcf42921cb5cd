// Fuzz target: a replay file's bytes through the reader; an accepted one has its starting fields
// and pad seats put back on a fresh headless game and its first frames played, as the window's
// playback does.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/ScratchFolder.h"
#include "platform/Application.h"
#include "replay/ReplayReader.h"
#include "shell/GameForm.h"
#include "programs/Headless.h"
#include "tuning/SettingsFile.h"

namespace {
// Enough frames to reach the events of a short file; a long run of frames is cut there.
constexpr int32_t FrameBudget = 60;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TReplay replay;
  try {
    replay = ReadReplay(std::string(reinterpret_cast<const char*>(data), size), "fuzz.vantor");
  } catch (const TReplayError&) {
    return 0;
  }

  TScratchFolder::Get().Reset();
  THeadless game;
  if (!game.Form) return 0;
  try {
    for (const TRoundFieldLine& field : replay.RoundFields) SetRoundField(*game.Form, field.Name, field.Value);
  } catch (const TReplayError&) {
    return 0;
  }
  TRoundDevices{game.Pads, game.Sound, game.Pilots}.StartRecordedRound(*game.Form, replay.Devices);
  int32_t frames = 0;
  TReplaySteps steps(replay);
  while (const std::optional<TReplayStep> step = steps.Next()) {
    const int32_t runs = std::min(step->Frames, FrameBudget - frames);
    for (int32_t run = 0; run < runs && !game.Form->IsClosed(); ++run)
      Application.Guard([&] {
        if (step->Event.PlayerTwo) game.Form->SetPlayerTwoControls(TShipControls(*step->Event.PlayerTwo));
        game.Input.Deliver(step->Event);
      });
    if (step->Event.Kind == TInputEvent::Frame) frames += runs;
    if (frames >= FrameBudget || game.Form->IsClosed()) break;
  }
  SetSettingsWriting(true);
  return 0;
}
