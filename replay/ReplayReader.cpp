// The replay reader: the script driver's replay lines, checked, turned into hub events the way the
// script driver would deliver them.
#include "replay/ReplayReader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "replay/ReplayLines.h"
#include "replay/ScriptLine.h"

namespace {

// Hours of play; the bound keeps a hostile file from filling the memory with events.
constexpr std::size_t LargestReplayBytes = 4u << 20;
constexpr int64_t LargestFrameRun = 1'000'000;

// What the script driver's held keys, focus, clock and rate would be at this point.
struct TReading {
  TReplay Replay;
  int Line = 0;
  bool Started = false;
  TInputEvent NextFrame;
  std::optional<std::string> ScreenshotName;

  void Add(TInputEvent event, int32_t frames = 1) {
    if (!Started) throw TReplayError("input before 'start'");
    TReplayStep step{std::move(event), frames, std::nullopt};
    if (step.Event.Kind == TInputEvent::KeyDown) std::swap(step.ScreenshotName, ScreenshotName);
    Replay.Steps.push_back(std::move(step));
  }
  // `word` sets up the round's start and may not come after it.
  void BeforeStart(const char* word) const {
    if (Started) throw TReplayError(std::string("'") + word + "' after 'start'");
  }
  void KeyEvent(TInputEvent::TKind kind, const std::string& argument) {
    TInputEvent event;
    event.Kind = kind;
    std::tie(event.Key, event.Shift) = ParseReplayKey(argument);
    if (event.Key < 256) NextFrame.Held.set(event.Key, kind == TInputEvent::KeyDown);
    Add(std::move(event));
  }
};

using TLineReader = std::function<void(TReading& reading, const std::string& argument)>;

const std::map<std::string, TLineReader>& LineReaders() {
  static const std::map<std::string, TLineReader> readers = {
      {"set", [](TReading& r, const std::string& a) {
         r.BeforeStart("set");
         auto [name, value] = ParseFieldSetting(a);
         r.Replay.RoundFields.push_back({std::move(name), std::move(value), r.Line});
       }},
      {"padseat", [](TReading& r, const std::string& a) {
         r.BeforeStart("padseat");
         AddPadSeat(r.Replay.Devices.PadSeats, a);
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
      {"held", [](TReading& r, const std::string& a) { r.NextFrame.Held = ParseHeldKeys(a); }},
      {"foreground", [](TReading& r, const std::string& a) { r.NextFrame.Foreground = ParseReplayFlag(a); }},
      {"frames", [](TReading& r, const std::string& a) {
         const auto count = static_cast<int32_t>(ParseReplayNumber(a, 0, LargestFrameRun));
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

TReplay ReadReplay(const std::string& bytes, const std::string& name) {
  TReading reading;
  std::size_t lineStart = 0;
  int number = 1;
  try {
    for (; lineStart < bytes.size(); ++number) {
      const std::size_t lineEnd = bytes.find('\n', lineStart);
      if (lineEnd == std::string::npos) throw TReplayError("the file ends inside this line (truncated)");
      std::string line = bytes.substr(lineStart, lineEnd - lineStart);
      lineStart = lineEnd + 1;
      const std::optional<TScriptLine> parts = SplitScriptLine(std::move(line));
      if (!parts) continue;
      const auto reader = LineReaders().find(parts->Word);
      if (reader == LineReaders().end()) throw TReplayError("not a replay command: '" + parts->Word + "'");
      reading.Line = number;
      reader->second(reading, parts->Argument);
    }
    if (!reading.Started) throw TReplayError("the file ends before 'start' (truncated)");
  } catch (const TReplayError& error) {
    throw TReplayError(name + ", line " + std::to_string(number) + ": " + error.what());
  }
  reading.Replay.Name = name;
  return std::move(reading.Replay);
}

TReplay ReadReplayFile(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) throw TReplayError(path + ": " + error.message());
  if (size > LargestReplayBytes) throw TReplayError(path + ": larger than a replay can be");
  std::ifstream file(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw TReplayError(path + ": cannot be read");
  return ReadReplay(bytes, path);
}
