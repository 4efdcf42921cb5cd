// The replay reader: the script driver's replay lines, checked, turned into hub events the way the
// script driver would deliver them.
#include "replay/ReplayReader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "platform/system/Files.h"
#include "replay/ReplayLines.h"
#include "replay/ScriptLine.h"

namespace {

// Hours of play; the bound keeps a hostile file from filling the memory with events.
constexpr std::size_t LargestReplayBytes = 4u << 20;
// Bounds the count of one `frames` line, which also lets it fit the step's int32_t.
constexpr int64_t LargestFrameRun = 1'000'000;

// What the script driver's held keys, focus, clock and rate would be at this point.
struct TReading {
  // The readers fill its round fields and devices; ReadReplay moves those out and sets the bytes
  // and name in a replay of its own.
  TReplay Replay;
  // Stored with each round field, so that an error in setting it later can still name the line.
  int Line = 0;
  bool Started = false;
  // The state lines change this event and each `frames` line copies it, so a setting lasts until
  // another line changes it. No line sets its kind: it relies on a new TInputEvent being a Frame.
  TInputEvent NextFrame;
  // Waits here from a `screenshot` line to the next key down; a second such line before that
  // replaces it.
  std::optional<std::string> ScreenshotName;
  // The step the line just read made, if any: a line makes at most one.
  std::optional<TReplayStep> Step;

  void Add(TInputEvent event, int32_t frames = 1) {
    // Lines that just change NextFrame don't come through here, so `held` or `clock` may stand
    // before `start`.
    if (!Started) throw TReplayError("input before 'start'");
    // Events between frames read the time of day the `clock` line gave and the keys held, as
    // frames do and as the script driver's events would.
    if (event.Kind != TInputEvent::Frame) {
      event.TimeOfDayMs = NextFrame.TimeOfDayMs;
      event.Held = NextFrame.Held;
      event.Foreground = NextFrame.Foreground;
    }
    TReplayStep step{std::move(event), frames, std::nullopt};
    // The swap leaves no name behind, so one `screenshot` line names the picture of one key press:
    // the next, whichever key it is.
    if (step.Event.Kind == TInputEvent::KeyDown) std::swap(step.ScreenshotName, ScreenshotName);
    Step = std::move(step);
  }
  // `word` sets up the round's start and may not come after it.
  void BeforeStart(const char* word) const {
    if (Started) throw TReplayError(std::string("'") + word + "' after 'start'");
  }
  // HeldAfter runs before Add because Add copies NextFrame.Held into the event.
  void KeyEvent(TInputEvent::TKind kind, const std::string& argument) {
    TInputEvent event;
    event.Kind = kind;
    std::tie(event.Key, event.Shift) = ParseReplayKey(argument);
    HeldAfter(event, NextFrame.Held);
    Add(std::move(event));
  }
};

using TLineReader = std::function<void(TReading& reading, const std::string& argument)>;

// Finds the reader of a line by its first word. The table is built at the first call and shared by
// all readings; the readers keep what they learn in the TReading they are handed, so readings
// don't disturb each other. Setup words are refused after `start`, state words change NextFrame,
// and event words make a step through Add.
const std::map<std::string, TLineReader>& LineReaders() {
  static const std::map<std::string, TLineReader> readers = {
      {"set", [](TReading& r, const std::string& a) {
         r.BeforeStart("set");
         auto [name, value] = ParseFieldSetting(a);
         // Kept in file order and not applied yet: TReplayPlayer::Begin sets the fields in the
         // form.
         r.Replay.RoundFields.push_back({std::move(name), std::move(value), r.Line});
       }},
      {"padseat", [](TReading& r, const std::string& a) {
         r.BeforeStart("padseat");
         AddPadSeat(r.Replay.Devices.PadSeats, a);
       }},
      {"controls", [](TReading& r, const std::string& a) {
         r.BeforeStart("controls");
         SetControlLine(r.Replay.Devices.Controls, a);
       }},
      {"pilotseat", [](TReading& r, const std::string& a) {
         r.BeforeStart("pilotseat");
         AddPilotSeat(r.Replay.Devices.Pilots, a);
       }},
      {"sound", [](TReading& r, const std::string& a) {
         r.BeforeStart("sound");
         if (r.Replay.Devices.Sound) throw TReplayError("a second 'sound'");
         r.Replay.Devices.Sound = ParseSoundChoice(a);
       }},
      {"start", [](TReading& r, const std::string&) {
         if (r.Started) throw TReplayError("a second 'start'");
         r.Started = true;
       }},
      {"clock", [](TReading& r, const std::string& a) { r.NextFrame.TimeOfDayMs = ParseReplayClock(a); }},
      {"fps", [](TReading& r, const std::string& a) { r.NextFrame.MeasuredFps = ParseReplayFps(a); }},
      {"playertwo", [](TReading& r, const std::string& a) { r.NextFrame.PlayerTwo = ParsePlayerTwo(a); }},
      {"held", [](TReading& r, const std::string& a) { r.NextFrame.Held = ParseHeldKeys(a); }},
      {"foreground", [](TReading& r, const std::string& a) { r.NextFrame.Foreground = ParseReplayFlag(a); }},
      {"frames", [](TReading& r, const std::string& a) {
         const auto count = static_cast<int32_t>(ParseReplayNumber(a, 0, LargestFrameRun));
         // A count of 0 makes no step: TReplayPlayer::Play delivers a frame step before it
         // compares the count, so a step of 0 frames would still run one.
         if (count > 0) r.Add(r.NextFrame, count);
       }},
      {"keydown", [](TReading& r, const std::string& a) { r.KeyEvent(TInputEvent::KeyDown, a); }},
      {"keyup", [](TReading& r, const std::string& a) { r.KeyEvent(TInputEvent::KeyUp, a); }},
      {"type", [](TReading& r, const std::string& a) {
         TInputEvent event;
         event.Kind = TInputEvent::Text;
         event.Typed = a;
         r.Add(std::move(event));
       }},
      {"click", [](TReading& r, const std::string& a) {
         TInputEvent event;
         event.Kind = TInputEvent::Click;
         std::tie(event.X, event.Y) = ParseReplayPoint(a);
         r.Add(std::move(event));
       }},
      {"focus", [](TReading& r, const std::string& a) {
         TInputEvent event;
         event.Kind = TInputEvent::Focus;
         event.X = ParseReplayFlag(a) ? 1 : 0;
         // Set before Add, which copies the foreground state into the event; the frames that
         // follow keep it.
         r.NextFrame.Foreground = event.X != 0;
         r.Add(std::move(event));
       }},
      {"padevent", [](TReading& r, const std::string& a) {
         TInputEvent event;
         event.Kind = TInputEvent::Pad;
         event.PadEvent = ParsePadEvent(a);
         r.Add(std::move(event));
       }},
      {"screenshot", [](TReading& r, const std::string& a) { r.ScreenshotName = ParseScreenshotName(a); }},
  };
  return readers;
}

}  // namespace

// Reads a replay's lines in order, each checked, stopping after each that makes a step.
struct TReplaySteps::TState {
  // These two refer to the TReplay's strings, so the replay must outlive every TReplaySteps made
  // from it and stay where it is. Copying a state shares the text and copies the place and the
  // reading, which is how a mark of the player can go on from its frame.
  const std::string& Bytes;
  const std::string& Name;
  TReading Reading;
  std::size_t LineStart = 0;
  int Number = 0;

  TState(const std::string& bytes, const std::string& name) : Bytes(bytes), Name(name) {}

  // Reads on from where the last call stopped until a line makes a step. No step means the end of
  // the replay.
  std::optional<TReplayStep> Next() {
    try {
      while (LineStart < Bytes.size()) {
        ++Number;
        const std::size_t lineEnd = Bytes.find('\n', LineStart);
        // The last line needs its line break too; otherwise "frames 120" cut to "frames 12" would
        // pass as a whole line.
        if (lineEnd == std::string::npos) throw TReplayError("the file ends inside this line (truncated)");
        const std::optional<TScriptLine> parts = SplitScriptLine(Bytes.substr(LineStart, lineEnd - LineStart));
        // Moved on before the line is read, so the next call starts after it, also when this line
        // makes a step.
        LineStart = lineEnd + 1;
        if (!parts) continue;
        const auto reader = LineReaders().find(parts->Word);
        if (reader == LineReaders().end()) throw TReplayError("not a replay command: '" + parts->Word + "'");
        Reading.Line = Number;
        reader->second(Reading, parts->Argument);
        if (Reading.Step) {
          std::optional<TReplayStep> step = std::move(Reading.Step);
          // A moved-from optional still holds a value; without the reset, the next line that makes
          // no step would hand out an empty one.
          Reading.Step.reset();
          return step;
        }
      }
      if (!Reading.Started) {
        ++Number;
        throw TReplayError("the file ends before 'start' (truncated)");
      }
    } catch (const TReplayError& error) {
      throw TReplayError(Name + ", line " + std::to_string(Number) + ": " + error.what());
    }
    return std::nullopt;
  }
};

TReplaySteps::TReplaySteps(const TReplay& replay) : State(std::make_unique<TState>(replay.Bytes, replay.Name)) {}

// Defined here, where TState is complete, as std::unique_ptr needs that to delete it.
TReplaySteps::~TReplaySteps() = default;

// Copies the whole reading state, so the two go on from the same place independently.
TReplaySteps::TReplaySteps(const TReplaySteps& other) : State(std::make_unique<TState>(*other.State)) {}

TReplaySteps& TReplaySteps::operator=(const TReplaySteps& other) {
  // Builds a new state, since TState's reference members rule out assigning to the old one.
  if (this != &other) State = std::make_unique<TState>(*other.State);
  return *this;
}

std::optional<TReplayStep> TReplaySteps::Next() { return State->Next(); }

TReplay ReadReplay(const std::string& bytes, const std::string& name) {
  // Every line is checked now, so a refused replay never starts; the steps are let go at once.
  TReplay replay;
  // The text is kept because TReplaySteps reads the steps from it again during playback; memory
  // grows with the file's size, not with the number of events.
  replay.Bytes = bytes;
  replay.Name = name;
  TReplaySteps::TState reading(replay.Bytes, replay.Name);
  while (reading.Next()) {
  }
  // Taken after the loop, when every setup line has been read.
  replay.RoundFields = std::move(reading.Reading.Replay.RoundFields);
  replay.Devices = std::move(reading.Reading.Replay.Devices);
  return replay;
}

TReplay ReadReplayFile(const std::string& path) {
  std::error_code error;
  // With the error code a missing file becomes a TReplayError instead of a filesystem exception.
  const auto size = std::filesystem::file_size(FilePath(path), error);
  if (error) throw TReplayError(path + ": " + error.message());
  // Checked before the buffer is allocated; a file of exactly 4194304 bytes still passes.
  if (size > LargestReplayBytes) throw TReplayError(path + ": larger than a replay can be");
  // Binary mode keeps the bytes as they are, so their number matches the size asked for above.
  std::ifstream file(FilePath(path), std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // Fails as well when fewer bytes arrive than the size promised. An empty file gets through and
  // is refused by ReadReplay for lacking `start`.
  if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw TReplayError(path + ": cannot be read");
  return ReadReplay(bytes, path);
}
