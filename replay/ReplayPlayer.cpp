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
  DeliverUpToFrame();
}

void TReplayPlayer::Live(const TInputEvent& event) {
  if (event.Kind == TInputEvent::KeyDown && event.Key == vk::Escape) Form.Close();
  if (event.Kind == TInputEvent::KeyDown && event.Key == KeyPause) Paused = !Paused;
  if (event.Kind != TInputEvent::Frame || Paused) return;
  const int frames = event.Held.test(vk::Tab) ? FastForwardFrames : 1;
  for (int i = 0; i < frames; ++i) PlayFrame();
}

void TReplayPlayer::PlayFrame() {
  if (NextStep >= Replay.Steps.size()) return;
  const TReplayStep& step = Replay.Steps[NextStep];
  Deliver(step);
  if (++FramesPlayedOfStep >= step.Frames) {
    FramesPlayedOfStep = 0;
    ++NextStep;
  }
  DeliverUpToFrame();
}

void TReplayPlayer::DeliverUpToFrame() {
  for (; NextStep < Replay.Steps.size() && Replay.Steps[NextStep].Event.Kind != TInputEvent::Frame; ++NextStep)
    Deliver(Replay.Steps[NextStep]);
}

void TReplayPlayer::Deliver(const TReplayStep& step) {
  if (step.ScreenshotName) Screenshots.NextName = step.ScreenshotName;
  // An error the recorded round showed is shown again, and the replay goes on.
  Application.Guard([&] { Hub.Deliver(step.Event); });
}
