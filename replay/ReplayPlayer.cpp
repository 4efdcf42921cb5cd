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
constexpr int64_t JumpFrames = 300;  // five seconds at 60 frames a second
// Events other than frames an unseen run delivers at most: every one a recording can hold.
constexpr int UnseenEventBudget = 1 << 30;
constexpr int64_t FramesPerSecond = 60;  // as the delivered cap runs them

// "M:SS" of `frames` recorded frames.
std::string PlayingTime(int64_t frames) {
  const int64_t seconds = frames / FramesPerSecond;
  const std::string secondsText = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (secondsText.size() < 2 ? "0" : "") + secondsText;
}

int64_t RecordedFrames(TReplaySteps steps) {
  int64_t frames = 0;
  while (const std::optional<TReplayStep> step = steps.Next())
    if (step->Event.Kind == TInputEvent::Frame) frames += step->Frames;
  return frames;
}

}  // namespace

TReplayPlayer::TReplayPlayer(TGameForm& form, TInputHub& hub, TRoundDevices devices, TScreenshots& screenshots,
                             TReplay replay)
    : Form(form), Hub(hub), Devices(devices), Screenshots(screenshots), Replay(std::move(replay)),
      State(form, hub, &devices.Sound, &devices.Pads, &devices.Pilots) {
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
  Length = RecordedFrames(Steps);
  Step = Steps.Next();
  Mark();
  Form.DXDraw->Banner = WhereItStands();
}

std::string TReplayPlayer::WhereItStands() const {
  const std::string line = "Replay " + PlayingTime(Played) + " / " + PlayingTime(Length);
  if (!Step) return line + "  Ended";
  return Paused ? line + "  Paused" : line;
}

void TReplayPlayer::Mark() {
  if (!Marks.empty() && Marks.back().Frame >= Played) return;  // marked on an earlier pass
  Marks.push_back({Played, Steps, Step, FramesPlayedOfStep, {}});
  State.Save(Marks.back().Snapshot);
  if (Marks.size() <= MostMarks) return;
  // Every other mark stays, the first (the round's start) in its place.
  std::size_t kept = 1;
  for (std::size_t i = 2; i < Marks.size(); i += 2) Marks[kept++] = std::move(Marks[i]);
  Marks.erase(Marks.begin() + static_cast<std::ptrdiff_t>(kept), Marks.end());
  MarkSpacing *= 2;
}

void TReplayPlayer::JumpTo(int64_t frame) {
  if (frame < 0) frame = 0;
  if (frame == Played) return;
  if (frame < Played) {
    auto mark = Marks.end();
    while (mark != Marks.begin() && (mark - 1)->Frame > frame) --mark;
    if (mark == Marks.begin()) return;  // before the round started: nothing to go back to
    const TMark& from = *(mark - 1);
    State.Load(from.Snapshot);
    Steps = from.Steps;
    Step = from.Step;
    FramesPlayedOfStep = from.FramesPlayedOfStep;
    Played = from.Frame;
  }
  // Nothing of the frames run through is seen, heard or felt.
  TSoundOutput* output = Devices.Sound.CurrentOutput();
  Devices.Sound.SetOutput(nullptr);
  auto rumble = std::move(Devices.Pads.Rumble);
  Devices.Pads.Rumble = nullptr;
  Form.DXDraw->Unseen = true;
  Play(frame - Played, UnseenEventBudget);
  Form.DXDraw->Unseen = false;
  Devices.Pads.Rumble = std::move(rumble);
  Devices.Sound.SetOutput(output);
  Form.DXDraw->PresentFrame();
}

void TReplayPlayer::Live(const TInputEvent& event) {
  if (event.Kind == TInputEvent::KeyDown) {
    // The round's end screen says "Press Enter": at the end of the replay, that ends it too.
    const bool enterAtEnd = event.Key == vk::Return && !(event.Shift & ssAlt) && !Step;
    if (event.Key == vk::Escape || enterAtEnd) {
      Form.Close();
      return;
    }
    if (event.Key == KeyPause) Paused = !Paused;
    if (event.Key == vk::Left) JumpTo(Played - JumpFrames);
    if (event.Key == vk::Right) JumpTo(Played + JumpFrames);
    if (event.Key == vk::Home) JumpTo(0);
  }
  if (event.Kind == TInputEvent::Frame && !Paused) Play(event.Held.test(vk::Tab) ? FastForwardFrames : 1, EventsPerLiveFrame);
  // Shown again at once when it changes, also while nothing plays.
  if (const std::string line = WhereItStands(); line != Form.DXDraw->Banner) {
    Form.DXDraw->Banner = line;
    Form.DXDraw->Repaint();
  }
}

void TReplayPlayer::Play(int64_t frames, int budget) {
  while (Step && (Step->Event.Kind == TInputEvent::Frame ? frames > 0 : budget > 0)) {
    Deliver(*Step);
    const bool frame = Step->Event.Kind == TInputEvent::Frame;
    if (frame) {
      --frames;
      ++Played;
      ++FramesPlayedOfStep;
    } else {
      --budget;
    }
    if (!frame || FramesPlayedOfStep >= Step->Frames) {
      FramesPlayedOfStep = 0;
      Step = Steps.Next();
    }
    if (frame && Played % MarkSpacing == 0) Mark();
  }
}

void TReplayPlayer::Deliver(const TReplayStep& step) {
  if (step.ScreenshotName) Screenshots.NextName = step.ScreenshotName;
  // A network round's player two, as the session put the controls in place before each frame.
  if (step.Event.PlayerTwo) Form.SetPlayerTwoControls(TShipControls(*step.Event.PlayerTwo));
  // An error the recorded round showed is shown again, and the replay goes on.
  Application.Guard([&] { Hub.Deliver(step.Event); });
}
