// The sound board: events to sounds, panning, the starts of a frame, F5/F6/F7, options.txt.
#include "sound/SoundBoard.h"

#include <algorithm>

#include "input/InputHub.h"
#include "shell/FunctionKeys.h"
#include "shell/GameForm.h"
#include "sound/SoundOutput.h"

namespace {

// Game events are gathered into a batch while a frame runs, and the hub's frame tap closes it: the
// batch goes to the output and into a ring of recent frames. When a network game runs frames
// again, the ring shows which sounds are already playing, so only the differences are started or
// cut. Both paths name a sound by frame number and slot, so BeginRerun must wind the frame count
// back before the repeated frames close, and EndRerun comes after them.
const char* const OptionsFile = "options.txt";
constexpr int32_t ChoiceLife = 200;   // frames the log shows a choice
constexpr int32_t ProblemLife = 500;  // frames it shows an unusable options file
constexpr int32_t VolumeStep = 10;    // percent

// -100 at the arena's left edge to 100 at its right edge; 0 without a place.
int32_t PanOf(const TGameEventInfo& info) {
  if (info.ArenaWidth <= 0) return 0;
  // In an arena 640 wide, a centre at 480 gives (960 - 640) * 100 / 640 = 50. The clamp holds
  // centres outside the arena at the edges.
  const int64_t pan = (2 * int64_t{info.CentreX} - info.ArenaWidth) * 100 / info.ArenaWidth;
  return static_cast<int32_t>(std::clamp<int64_t>(pan, -100, 100));
}

void Post(const std::string& text, int32_t life) {
  if (GameForm) GameForm->PostLocalLine(text, life);
}

}  // namespace

TSoundBoard::TSoundBoard(TInputHub& hub) {
  AddGameEventListener(this);
  hub.Taps.push_back([this](const TInputEvent& event) {
    if (event.Kind == TInputEvent::Frame) EndFrame();
    if (event.Kind == TInputEvent::KeyDown && !event.Taken) ControlKey(event.Key);
  });
}

TSoundBoard::~TSoundBoard() { RemoveGameEventListener(this); }

void TSoundBoard::LoadOptions() {
  std::string problem;
  Choice = ReadSoundOptions(OptionsFile, problem);
  if (!problem.empty()) Post(problem + "; sound on at full volume", ProblemLife);
  SendVolume();
}

void TSoundBoard::PutBack(const TSoundOptions& choice) {
  Choice = choice;
  SendVolume();
}

void TSoundBoard::SetOutput(TSoundOutput* output) {
  Output = output;
  SendVolume();
}

void TSoundBoard::SendVolume() {
  // Switching off sends 0 but leaves VolumePercent alone, so switching on again brings the old
  // volume back.
  if (Output) Output->SetVolume(Audible() ? Choice.VolumePercent : 0);
}

std::vector<TSoundStart> TSoundBoard::TakeStarts() {
  std::vector<TSoundStart> starts;
  starts.swap(Recorded);
  return starts;
}

void TSoundBoard::GameEvent(const TGameEventInfo& info) {
  const auto sound = static_cast<std::size_t>(info.Event);
  if (!Audible() || sound >= SoundCount) return;
  const bool ownShip = Sounds[sound].PerShip && info.Player >= 1 && info.Player < static_cast<int32_t>(Owners);
  // Hit is sound 2, so player two's hit takes slot 2 * 3 + 2 = 8; events without an own ship share
  // the sound's slot 0.
  const std::size_t slot = sound * Owners + (ownShip ? static_cast<std::size_t>(info.Player) : 0);
  if (InBatch[slot]) return;
  InBatch[slot] = true;
  BatchSlot[BatchSize] = slot;
  Batch[BatchSize++] = {sound, PanOf(info)};
}

void TSoundBoard::EndFrame() {
  std::vector<TStarted>& started = History[FramesClosed % KeptFrames];
  if (Rerunning && FramesClosed < RerunEnd) {
    CloseRerunFrame(started);
  } else {
    started.clear();
    for (std::size_t i = 0; i < BatchSize; ++i) StartSound(BatchSlot[i], Batch[i]);
  }
  // Sounds that merely played on are stored too, so a later correction of the same frame still
  // finds them.
  for (std::size_t i = 0; i < BatchSize; ++i) {
    started.push_back({BatchSlot[i], Batch[i]});
    InBatch[BatchSlot[i]] = false;
  }
  BatchSize = 0;
  ++FramesClosed;
}

void TSoundBoard::StartSound(std::size_t slot, const TSoundStart& start) {
  if (Output) Output->Start(start.Sound, start.Pan, {FramesClosed, static_cast<uint32_t>(slot)});
  if (Record) Recorded.push_back(start);
}

void TSoundBoard::CloseRerunFrame(std::vector<TStarted>& first) {
  // InBatch still describes the closing frame here, because EndFrame resets it only afterwards.
  for (const TStarted& was : first)
    if (!InBatch[was.Slot] && Output) Output->Cut({FramesClosed, static_cast<uint32_t>(was.Slot)});
  for (std::size_t i = 0; i < BatchSize; ++i) {
    const bool heard = std::any_of(first.begin(), first.end(), [&](const TStarted& was) { return was.Slot == BatchSlot[i]; });
    if (!heard) StartSound(BatchSlot[i], Batch[i]);
  }
  first.clear();
}

void TSoundBoard::BeginRerun(uint32_t frames) {
  // A correction arriving during a rerun keeps the first end: from 100 closed frames, going back 5
  // and later 4 more still ends at 100.
  RerunEnd = Rerunning ? RerunEnd : FramesClosed;
  FramesClosed -= std::min({frames, FramesClosed, KeptFrames});
  Rerunning = true;
}

void TSoundBoard::EndRerun() {
  // Frames the new run did not reach are counted as closed, so numbering resumes at RerunEnd.
  for (; FramesClosed < RerunEnd; ++FramesClosed) {
    std::vector<TStarted>& started = History[FramesClosed % KeptFrames];
    for (const TStarted& was : started)
      if (Output) Output->Cut({FramesClosed, static_cast<uint32_t>(was.Slot)});
    started.clear();
  }
  Rerunning = false;
}

void TSoundBoard::ControlKey(uint16_t key) {
  std::string message;
  switch (key) {
    case KeySoundOnOff:
      Choice.On = !Choice.On;
      message = Choice.On ? "Sound on" : "Sound off";
      break;
    case KeyVolumeDown:
    case KeyVolumeUp: {
      const int32_t step = key == KeyVolumeUp ? VolumeStep : -VolumeStep;
      Choice.VolumePercent = std::clamp(Choice.VolumePercent + step, 0, 100);
      message = "Volume " + std::to_string(Choice.VolumePercent) + "%";
      break;
    }
    default:
      return;
  }
  // Whatever the frame collected before the choice went silent is dropped with it.
  if (!Audible()) {
    // Flags and size go together: a flag left set without a batch entry would block its slot in
    // later frames.
    InBatch.fill(false);
    BatchSize = 0;
  }
  SendVolume();
  Post(message, ChoiceLife);
  // Saved through the settings writer, so a replay or a network guest leaves the file alone.
  if (!WriteSoundOptions(OptionsFile, Choice)) Post("Cannot save options.txt", ProblemLife);
}
