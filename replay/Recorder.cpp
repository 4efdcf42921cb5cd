// The recorder: a hub tap that writes each round as a replay, flushed at least once a second.
#include "replay/Recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/StorageHook.h"
#include "controls/ControlsFile.h"
#include "replay/FileNames.h"
#include "replay/ReplayLines.h"
#include "replay/RoundState.h"
#include "replay/Screenshots.h"
#include "shell/GameForm.h"

namespace {
constexpr uint32_t FlushEveryMs = 1000;
const std::string Folder = "replays";
// Replays kept in the folder; older ones go when a new round starts.
constexpr std::size_t KeepNewest = 50;
constexpr int32_t MessageLifeFrames = 300;
}  // namespace

TRecorder::TRecorder(TGameForm& form, TInputHub& hub, TClock& pacing, const TScreenshots& screenshots,
                     TRoundDevices devices)
    : TRecorder(form, pacing) {
  Screenshots = &screenshots;
  hub.Taps.push_back([this, devices](const TInputEvent& event) {
    // A network game begun from the network screen is recorded by its session instead.
    if (Form.NetworkPlayer != 0) {
      Finish();
      LastScreen = Form.ScreenState;
      return;
    }
    // The network screen's keys and typing are no part of the round.
    const bool typed = event.Kind == TInputEvent::KeyDown || event.Kind == TInputEvent::KeyUp || event.Kind == TInputEvent::Text;
    if (typed && Form.NetworkScreenTook) return;
    Record(event, Form.ScreenState, [&]() -> std::optional<TRoundStart> {
      return TRoundStart{RoundState(Form), devices.State(Form)};
    });
  });
}

TRecorder::TRecorder(TGameForm& form, TClock& pacing) : Form(form), Pacing(pacing), LastScreen(form.ScreenState) {}

TRecorder::~TRecorder() { Finish(); }

void TRecorder::Record(const TInputEvent& event, uint8_t screen,
                       const std::function<std::optional<TRoundStart>()>& start) {
  if (!Recording) {
    // The frame in which the menu's confirm started the round: the round begins after it.
    if (event.Kind == TInputEvent::Frame && LastScreen != ssPlaying && screen == ssPlaying)
      if (const std::optional<TRoundStart> round = start()) Begin(*round);
  } else {
    Write(event);
    if (screen != ssPlaying) Finish();
  }
  LastScreen = screen;
}

void TRecorder::Begin(const TRoundStart& start) {
  std::error_code error;
  std::filesystem::create_directories(Folder, error);
  std::string fileName;
  if (!error) fileName = CreateTimeStampedFile(Folder, ".vantor", error);
  if (error) {
    Report("cannot write in " + Folder + ": " + error.message());
    return;
  }
  Path = Folder + "/" + fileName;
  errno = 0;
  File.open(Path, std::ios::binary | std::ios::trunc);
  if (!File) {
    Abandon(errno != 0 ? std::generic_category().message(errno) : "cannot open");
    return;
  }
  Recording = true;
  Held.reset();
  Foreground = true;
  Fps.reset();
  PlayerTwo.reset();
  TimeOfDay.reset();
  PendingFrames = 0;
  LastFlushMs = Pacing.Milliseconds();
  File << "# Vantor replay: vantor --replay FILE shows it, vantor-script FILE plays it without a window\n";
  for (const auto& [name, value] : start.Fields) File << "set " << name << " " << value << "\n";
  const TDeviceStart& devices = start.Devices;
  for (std::size_t seat = 0; seat < devices.PadSeats.size(); ++seat)
    if (devices.PadSeats[seat])
      File << "padseat " << PadSeatText(static_cast<int>(seat + 1), *devices.PadSeats[seat]) << "\n";
  if (devices.Sound) File << "sound " << SoundChoiceText(*devices.Sound) << "\n";
  // Only the controls bound otherwise than by default; a replay without them plays on the defaults.
  const std::vector<std::string> controls = ControlsLines(devices.Controls);
  for (std::size_t control = 0; control < ControlCount; ++control)
    if (devices.Controls[control] != DefaultBindings[control]) File << "controls " << controls[control] << "\n";
  // Rounds flown by people alone read as they always did.
  if (std::any_of(devices.Pilots.begin(), devices.Pilots.end(),
                  [](const TPilotChoice& pilot) { return pilot.Level != TPilotLevel::Person; }))
    for (int player = 1; player <= PilotPlayerCount; ++player) {
      const TPilotChoice& pilot = devices.Pilots[static_cast<std::size_t>(player - 1)];
      File << "pilotseat " << PilotSeatText(player, pilot) << "\n";
    }
  File << "start\n";
  // Old replays make room only for a new one that is on the disk: a full disk keeps them all.
  if (Flush()) RemoveOldReplays();
}

// A reader gives an event between frames the keys of the frame before, with the keys pressed and
// let go since, its own among them. Where the event held others (a network game's keys follow its
// shared frames; keys pressed together arrive together), they are written before it.
void TRecorder::WriteHeldFor(const TInputEvent& event) {
  std::bitset<256> read = Held, afterHeldLine = event.Held;
  HeldAfter(event, read);
  // A key line sets its own key whatever a held line before it says.
  HeldAfter(event, afterHeldLine);
  if (read != event.Held && afterHeldLine == event.Held) WriteHeld(event.Held);
}

void TRecorder::WriteHeld(const std::bitset<256>& held) {
  const std::string keys = HeldKeysText(held);
  File << "held" << (keys.empty() ? "" : " ") << keys << "\n";
  Held = held;
}

void TRecorder::Write(const TInputEvent& event) {
  if (event.Kind != TInputEvent::Frame) {
    WritePendingFrames();
    // An event between frames that read the time (the console's Return redraws the sprites, and a
    // ship's draw step may start an asteroid) reads the clock line before it.
    if (event.TimeOfDayRead && TimeOfDay != event.TimeOfDayMs) {
      File << "clock " << event.TimeOfDayMs << "\n";
      TimeOfDay = event.TimeOfDayMs;
    }
  }
  if (event.Kind != TInputEvent::Frame) WriteHeldFor(event);
  switch (event.Kind) {
    case TInputEvent::KeyDown:
      if (event.Key == TScreenshots::Key && Screenshots) File << "screenshot " << Screenshots->LastName << "\n";
      File << "keydown " << ReplayKeyText(event.Key, event.Shift) << "\n";
      HeldAfter(event, Held);
      break;
    case TInputEvent::KeyUp:
      File << "keyup " << ReplayKeyText(event.Key, event.Shift) << "\n";
      HeldAfter(event, Held);
      break;
    case TInputEvent::Text: {
      // A line holds no line break; typed text never carries one.
      std::string typed = event.Typed;
      std::erase_if(typed, [](char c) { return c == '\n' || c == '\r'; });
      File << "type " << typed << "\n";
      break;
    }
    case TInputEvent::Click: File << "click " << event.X << " " << event.Y << "\n"; break;
    case TInputEvent::Focus:
      File << "focus " << event.X << "\n";
      Foreground = event.X != 0;
      break;
    case TInputEvent::Pad: File << "padevent " << PadEventText(event.PadEvent) << "\n"; break;
    case TInputEvent::Frame: {
      // Only what differs from the frames before is written; the time of day only when read.
      const bool readsNewTime = event.TimeOfDayRead && TimeOfDay != event.TimeOfDayMs;
      // Player two's controls stand until they change, as held keys do.
      const bool newPlayerTwo = event.PlayerTwo && event.PlayerTwo != PlayerTwo;
      if (event.Held != Held || event.Foreground != Foreground || Fps != event.MeasuredFps || readsNewTime || newPlayerTwo)
        WritePendingFrames();
      if (event.Held != Held) WriteHeld(event.Held);
      if (event.Foreground != Foreground) File << "foreground " << (event.Foreground ? 1 : 0) << "\n";
      if (Fps != event.MeasuredFps) File << "fps " << event.MeasuredFps << "\n";
      if (readsNewTime) File << "clock " << event.TimeOfDayMs << "\n";
      if (newPlayerTwo) File << "playertwo " << int{*event.PlayerTwo} << "\n";
      Held = event.Held;
      Foreground = event.Foreground;
      Fps = event.MeasuredFps;
      if (event.PlayerTwo) PlayerTwo = event.PlayerTwo;
      if (event.TimeOfDayRead) TimeOfDay = event.TimeOfDayMs;
      ++PendingFrames;
      break;
    }
  }
  // A crash loses at most the last second.
  if (Pacing.Milliseconds() - LastFlushMs >= FlushEveryMs) {
    WritePendingFrames();
    if (Flush()) LastFlushMs = Pacing.Milliseconds();
  }
}

bool TRecorder::Flush() {
  errno = 0;
  File.flush();
  if (File) {
    StorageChanged(Path);
    return true;
  }
  const int failure = errno;
  Abandon(failure != 0 ? std::generic_category().message(failure) : "cannot write");
  return false;
}

void TRecorder::Abandon(const std::string& why) {
  File.close();
  Recording = false;
  std::error_code ignored;
  std::filesystem::remove(Path, ignored);
  StorageChanged(Path);
  Report(Path + ": " + why);
}

void TRecorder::Report(const std::string& why) const {
  std::fprintf(stderr, "vantor: the round is not recorded: %s\n", why.c_str());
  Form.PostLocalLine("Replay not saved: " + why, MessageLifeFrames);
}

void TRecorder::WritePendingFrames() {
  if (PendingFrames > 0) File << "frames " << PendingFrames << "\n";
  PendingFrames = 0;
}

void TRecorder::Finish() {
  if (!Recording) return;
  WritePendingFrames();
  if (!Flush()) return;
  File.close();
  if (!File) Abandon("cannot write");
  Recording = false;
}

void TRecorder::RemoveOldReplays() const {
  struct TReplayFile {
    std::filesystem::file_time_type Written;
    std::filesystem::path Path;
  };
  std::vector<TReplayFile> replays;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Folder, error))
    if (entry.is_regular_file(error) && entry.path().extension() == ".vantor")
      replays.push_back({entry.last_write_time(error), entry.path()});
  if (replays.size() <= KeepNewest) return;
  // Newest first; names order the files written within the same clock tick.
  std::sort(replays.begin(), replays.end(), [](const TReplayFile& a, const TReplayFile& b) {
    return a.Written != b.Written ? a.Written > b.Written : a.Path > b.Path;
  });
  for (std::size_t i = KeepNewest; i < replays.size(); ++i)
    if (replays[i].Path != Path) std::filesystem::remove(replays[i].Path, error);
  StorageChanged(Folder);
}
