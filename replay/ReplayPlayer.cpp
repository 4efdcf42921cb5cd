// Window playback: recorded events through the hub's Deliver, paced by the diverted live frames.
#include "replay/ReplayPlayer.h"

#include <utility>

#include "platform/Application.h"
#include "replay/RoundState.h"
#include "replay/Screenshots.h"
#include "shell/FunctionKeys.h"
#include "shell/GameForm.h"

namespace {
constexpr int FastForwardFrames = 4;  // recorded frames per live frame while Tab is held
// Recorded events other than frames delivered in one live frame at most: a recording holds a few
// at a time; a file of nothing else plays over many frames rather than freezing the window.
constexpr int EventsPerLiveFrame = 2000;
}  // namespace

TReplayPlayer::TReplayPlayer(TGameForm& form, TInputHub& hub, TRoundDevices devices, TScreenshots& screenshots,
                             TReplay replay)
    : Form(form), Hub(hub), Devices(devices), Screenshots(screenshots), Replay(std::move(replay)) {
  Screenshots.WriteFiles = false;
  Hub.Divert = [this](const TInputEvent& event) { Live(event); };
}

void TReplayPlayer::Begin() {
  for (const TRoundFieldLine& field : Replay.RoundFields) {
    try {
      SetRoundField(Form, field.Name, field.Value);
    } catch (const std::exception& error) {
      throw TReplayError(Replay.Name + ", line " + std::to_string(field.Line) + ": " + error.what());
    }
  }
  Devices.StartRecordedRound(Form, Replay.Devices);
  Step = Steps.Next();
}

void TReplayPlayer::Live(const TInputEvent& event) {
  if (event.Kind == TInputEvent::KeyDown && event.Key == vk::Escape) Form.Close();
  if (event.Kind == TInputEvent::KeyDown && event.Key == KeyPause) Paused = !Paused;
  if (event.Kind != TInputEvent::Frame || Paused) return;
  Play(event.Held.test(vk::Tab) ? FastForwardFrames : 1, EventsPerLiveFrame);
}

void TReplayPlayer::Play(int frames, int budget) {
  while (Step && (Step->Event.Kind == TInputEvent::Frame ? frames > 0 : budget > 0)) {
    Deliver(*Step);
    if (Step->Event.Kind == TInputEvent::Frame) {
      --frames;
      if (++FramesPlayedOfStep < Step->Frames) continue;
      FramesPlayedOfStep = 0;
    } else {
      --budget;
    }
    Step = Steps.Next();
  }
}

void TReplayPlayer::Deliver(const TReplayStep& step) {
  if (step.ScreenshotName) Screenshots.NextName = step.ScreenshotName;
  // An error the recorded round showed is shown again, and the replay goes on.
  Application.Guard([&] { Hub.Deliver(step.Event); });
}
