// The soak: thousands of random games played headless with extreme settings, random keys, pads,
// clicks, focus changes, console commands and display switches, until a frame budget is spent.
// Some games are random scripts played by the script driver under synctest, which runs every
// frame again from a snapshot. Built with the sanitizers, the first report stops it; the seed it
// prints replays the same run. `--synctest N` checks every game at depth N, scripts and the
// others in turn, counting every failure; `--failures DIR` keeps each failing script with its
// settings in a folder there.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/ScratchFolder.h"
#include "shell/GameForm.h"
#include "base/PadControls.h"
#include "platform/VirtualPads.h"
#include "programs/Headless.h"
#include "programs/PadScript.h"
#include "programs/Script.h"
#include "programs/SyncTest.h"
#include "tests/support/RandomScripts.h"
#include "tuning/Convert.h"

namespace {

using Random = std::mt19937_64;

// Values at the edges of what a setting can hold; a draw from here is sometimes replaced by a
// random 32-bit value.
constexpr int32_t EdgeValues[] = {0, 1, -1, 2, INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1, 100, 1000};

int64_t Uniform(Random& random, int64_t low, int64_t high) {
  return std::uniform_int_distribution<int64_t>(low, high)(random);
}

template <typename T, std::size_t N>
const T& Pick(Random& random, const T (&table)[N]) {
  return table[Uniform(random, 0, N - 1)];
}

int32_t ExtremeValue(Random& random) {
  if (Uniform(random, 0, 3) == 0) return static_cast<int32_t>(static_cast<uint32_t>(random()));
  return Pick(random, EdgeValues);
}

// A setting's line: mostly a number, sometimes text the game must refuse.
std::string SettingLine(Random& random) {
  static const char* const Refused[] = {"", "abc", "1.5", " ", "$", "0x", "99999999999", "-"};
  if (Uniform(random, 0, 9) == 0) return Pick(random, Refused);
  return IntToStr(ExtremeValue(random));
}

// Four settings files of extreme lines; now and then a file is short or the game asks for full screen.
void WriteExtremeSettings(Random& random, const TScratchFolder& folder) {
  const std::pair<const char*, int> files[] = {
      {"gamelogic.txt", 2}, {"x_wing.txt", 6}, {"tiefig.txt", 6}, {"tiedef.txt", 6}};
  for (const auto& [name, lineCount] : files) {
    std::string bytes;
    const int64_t lines = Uniform(random, 0, 5) == 0 ? Uniform(random, 0, lineCount) : lineCount;
    for (int64_t line = 0; line < lines; ++line) bytes += SettingLine(random) + "\r\n";
    if (std::strcmp(name, "gamelogic.txt") == 0 && Uniform(random, 0, 7) == 0) bytes += "yes\r\n";
    folder.Write(name, bytes);
  }
}

// The game's own keys: players' flight and fire, and the menu's.
constexpr uint16_t PlayKeys[] = {vk::Left, vk::Right, vk::Up,   vk::Down, vk::Space, 'Z', 'X', 'H', 'J',
                                 'K',      'L',       'W',      'A',      'S',       'D', 'Q', vk::Return,
                                 vk::Numpad0 + 8,     vk::Numpad0 + 2,    vk::Numpad0 + 4, vk::Numpad0 + 6};
// Control keys: menu, pause, statistics, frame-rate cap, colour depth, console.
constexpr uint16_t ControlKeys[] = {vk::Escape, vk::F1, vk::F2, vk::F3, vk::F4, vk::Insert};

// The console's subjects and properties, with a few it does not know.
constexpr std::pair<const char*, const char*> ConsoleLines[] = {
    {"game logic", "max fps"}, {"game logic", "ship size"}, {"game logic", "load"}, {"game logic", "save"},
    {"asteroid", "are"},       {"asteroid", "bounce"},      {"asteroid", "max"},    {"x wing", "max speed"},
    {"x wing", "accelerate"},  {"x wing", "brake"},         {"x wing", "turning"},  {"x wing", "reload time"},
    {"X Wing", "Max Speed"},   {"x wing", "hit points"},    {"", ""},               {"nothing", "max"}};
constexpr const char* ConsoleTexts[] = {"true", "false", "yes", "1e10", "$FFFFFFFF", "0x80000000", "", "-0"};

// Settings the game takes as they come, set straight on the form; the divisors keep the floor of
// 1 the game holds them to.
struct FormSetting {
  int32_t TGameForm::*Field;
  int32_t Minimum;
};
constexpr FormSetting FormSettings[] = {
    {&TGameForm::ShipSize, 1}, {&TGameForm::MaxFps, 1}, {&TGameForm::AsteroidMax, INT32_MIN}};
struct ParamSetting {
  ShipParams TGameForm::*Params;
  int32_t ShipParams::*Field;
  int32_t Minimum;
};
constexpr ParamSetting ParamSettings[] = {
    {&TGameForm::XWingParams, &ShipParams::MaxSpeed, INT32_MIN},
    {&TGameForm::XWingParams, &ShipParams::Accelerate, INT32_MIN},
    {&TGameForm::XWingParams, &ShipParams::Brake, INT32_MIN},
    {&TGameForm::XWingParams, &ShipParams::TurnStep, 1},
    {&TGameForm::XWingParams, &ShipParams::ReloadTime, INT32_MIN},
    {&TGameForm::XWingParams, &ShipParams::HitPoints, INT32_MIN},
    {&TGameForm::TieFigParams, &ShipParams::MaxSpeed, INT32_MIN},
    {&TGameForm::TieFigParams, &ShipParams::ReloadTime, INT32_MIN},
    {&TGameForm::TieFigParams, &ShipParams::HitPoints, INT32_MIN},
    {&TGameForm::TieDefParams, &ShipParams::TurnStep, 1},
    {&TGameForm::TieDefParams, &ShipParams::Accelerate, INT32_MIN},
    {&TGameForm::TieDefParams, &ShipParams::HitPoints, INT32_MIN}};

int32_t AtLeast(int32_t value, int32_t minimum) { return value < minimum ? minimum : value; }

constexpr int64_t AxisEnds[] = {-32768, -1, 0, 1, 32767};

// A pad command as a script would give it; the game refusing it is part of the game.
void Pad(THeadless& game, const std::string& command) {
  try {
    RunPadCommand(game, command);
  } catch (const std::exception&) {
  }
}

struct Soak {
  Random Generator;
  int64_t Frames = 0;
  int64_t Games = 0;
  int64_t ErrorBoxes = 0;
  // Games under synctest: the depth of every game's check (0: only some scripts are checked),
  // where failing scripts are kept, how many were checked and how many failed.
  int SyncDepth = 0;
  std::string FailuresFolder{};
  int64_t Checked = 0;
  int64_t CheckFailed = 0;
};

// One random action; its weight is how often it is drawn. A setting changed straight on the form
// is no event, so frames kept from before it cannot be run again to the same state.
struct SoakAction {
  int Weight;
  void (*Run)(Soak& soak, THeadless& game);
  bool NoEvent = false;
};

const SoakAction Actions[] = {
    // Frames count only while the timer runs: paused or with the console open, none happen.
    {40, [](Soak& soak, THeadless& game) {
       const int count = static_cast<int>(Uniform(soak.Generator, 1, 40));
       if (game.Form->DXTimer->Enabled()) soak.Frames += count;
       game.Frames(count);
     }},
    {12, [](Soak& soak, THeadless& game) { game.KeyDown(Pick(soak.Generator, PlayKeys)); }},
    {12, [](Soak& soak, THeadless& game) { game.KeyUp(Pick(soak.Generator, PlayKeys)); }},
    {4, [](Soak& soak, THeadless& game) { game.Key(Pick(soak.Generator, ControlKeys)); }},
    // Display switches: full screen and back.
    {1, [](Soak&, THeadless& game) { game.Key(vk::Return, ssAlt); }},
    {4, [](Soak& soak, THeadless& game) {
       const auto& [subject, property] = Pick(soak.Generator, ConsoleLines);
       const std::string value = Uniform(soak.Generator, 0, 3) == 0 ? Pick(soak.Generator, ConsoleTexts)
                                                                  : IntToStr(ExtremeValue(soak.Generator));
       game.Key(vk::Insert);
       game.Key(vk::Tab);
       for (const std::string& line : {std::string(subject), std::string(property), value}) {
         game.Type(line);
         game.Key(vk::Return);
       }
       // Insert applies the command at once with the box's text as the value.
       if (Uniform(soak.Generator, 0, 3) == 0) {
         game.Type(value);
         game.Key(vk::Insert);
       }
     }},
    {1, [](Soak& soak, THeadless& game) {
       const FormSetting& setting = Pick(soak.Generator, FormSettings);
       game.Form.get()->*setting.Field = AtLeast(ExtremeValue(soak.Generator), setting.Minimum);
     }, true},
    {2, [](Soak& soak, THeadless& game) {
       const ParamSetting& setting = Pick(soak.Generator, ParamSettings);
       (game.Form.get()->*setting.Params).*setting.Field = AtLeast(ExtremeValue(soak.Generator), setting.Minimum);
     }, true},
    {1, [](Soak& soak, THeadless& game) {
       game.Form->AsteroidsOn = Uniform(soak.Generator, 0, 1) == 1;
       game.Form->AsteroidBounce = Uniform(soak.Generator, 0, 1) == 1;
     }, true},
    // The window losing or gaining the keyboard focus; clicks on the picture (the console's box
    // among it) and far outside it.
    {2, [](Soak& soak, THeadless& game) { game.Focus(Uniform(soak.Generator, 0, 3) != 0); }},
    {2, [](Soak& soak, THeadless& game) {
       // Drawn one after the other: the order of a call's arguments is not fixed, a replay's must be.
       const bool inside = Uniform(soak.Generator, 0, 3) != 0;
       const int x = inside ? static_cast<int>(Uniform(soak.Generator, 0, 639)) : ExtremeValue(soak.Generator);
       const int y = inside ? static_cast<int>(Uniform(soak.Generator, 0, 479)) : ExtremeValue(soak.Generator);
       game.Click(x, y);
     }},
    // Pads through the script driver's pad command: plugged in and out, buttons, sticks and
    // triggers at their ends. Commands on a pad that is not plugged in are refused; that is fine.
    {2, [](Soak& soak, THeadless& game) {
       const std::string pad = std::to_string(Uniform(soak.Generator, 1, TVirtualPads::Count));
       Pad(game, pad + (Uniform(soak.Generator, 0, 2) == 0 ? " disconnect" : " connect"));
     }},
    {6, [](Soak& soak, THeadless& game) {
       const std::string pad = std::to_string(Uniform(soak.Generator, 1, TVirtualPads::Count));
       const std::string_view button = PadButtonNames[Uniform(soak.Generator, 0, PadButtonCount - 1)];
       Pad(game, pad + " button " + std::string(button) + (Uniform(soak.Generator, 0, 1) == 0 ? " down" : " up"));
     }},
    {4, [](Soak& soak, THeadless& game) {
       const std::string pad = std::to_string(Uniform(soak.Generator, 1, TVirtualPads::Count));
       const std::string_view axis = PadAxisNames[Uniform(soak.Generator, 0, PadAxisCount - 1)];
       const int64_t value = Uniform(soak.Generator, 0, 1) == 0 ? Pick(soak.Generator, AxisEnds)
                                                                : Uniform(soak.Generator, -32768, 32767);
       Pad(game, pad + " axis " + std::string(axis) + " " + std::to_string(value));
     }},
};

const SoakAction& DrawAction(Random& random) {
  static const int totalWeight = [] {
    int total = 0;
    for (const SoakAction& action : Actions) total += action.Weight;
    return total;
  }();
  int64_t draw = Uniform(random, 0, totalWeight - 1);
  for (const SoakAction& action : Actions) {
    if (draw < action.Weight) return action;
    draw -= action.Weight;
  }
  return Actions[0];
}

// One game from start to its frame budget or its closing: extreme settings, a round started, then
// random actions, checked by synctest when the soak asks. False when the game could not start at
// all.
bool PlayGame(Soak& soak, int64_t frameBudget) {
  const TScratchFolder& folder = TScratchFolder::Get();
  folder.Reset();
  if (Uniform(soak.Generator, 0, 3) != 0) WriteExtremeSettings(soak.Generator, folder);
  THeadless game;
  if (!game.Form) {
    for (const std::string& error : game.Errors) std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  ++soak.Games;
  game.Clock.TimeOfDay = static_cast<uint32_t>(soak.Generator());
  const int64_t end = soak.Frames + frameBudget;
  game.Frames(1);
  game.KeyDown(vk::Return);
  game.Frames(1);
  game.KeyUp(vk::Return);
  soak.Frames += 2;
  TSyncTest sync(game);
  sync.SetDepth(soak.SyncDepth);
  // Actions are bounded too, in case the draws keep the timer stopped.
  const int64_t maxActions = frameBudget * 10;
  for (int64_t actions = 0; actions < maxActions && soak.Frames < end && !game.Form->IsClosed() && sync.Failure().empty();
       ++actions) {
    const SoakAction& action = DrawAction(soak.Generator);
    action.Run(soak, game);
    if (action.NoEvent) sync.SetDepth(soak.SyncDepth);
  }
  soak.ErrorBoxes += static_cast<int64_t>(game.Errors.size());
  if (soak.SyncDepth == 0) return true;
  ++soak.Checked;
  if (!sync.Failure().empty()) {
    ++soak.CheckFailed;
    std::fprintf(stderr, "vantor-soak: game %lld: %s\n", static_cast<long long>(soak.Games), sync.Failure().c_str());
  }
  return true;
}

// One game in ScriptEvery is a random script under synctest, at one of these depths; under
// --synctest every other game is a script of ScriptFrames frames.
constexpr int64_t ScriptEvery = 5;
constexpr int64_t SyncDepths[] = {1, 2, 8};
constexpr int64_t ScriptFrames = 2000;
constexpr uint64_t MostSyncDepth = 600;  // as deep as the script driver goes

// A random script of `frames` frames under synctest, played by the script driver. False when it
// failed; the failure is printed, and the script kept when a folder is named.
bool PlayScript(Soak& soak, int depth, int64_t frames) {
  const TScratchFolder& folder = TScratchFolder::Get();
  folder.Reset();
  const uint64_t seed = soak.Generator();
  const TRandomScript round = RandomScript(seed, depth, static_cast<int>(frames));
  for (const auto& [name, bytes] : round.Files) folder.Write(name, bytes);
  std::istringstream in(round.Script);
  std::ostringstream out, err;
  ++soak.Checked;
  soak.Frames += frames;
  if (RunScript(in, out, err) == 0) return true;
  ++soak.CheckFailed;
  std::fprintf(stderr, "vantor-soak: script %llu: %s", static_cast<unsigned long long>(seed), err.str().c_str());
  if (!soak.FailuresFolder.empty()) {
    const std::filesystem::path kept = std::filesystem::path(soak.FailuresFolder) / std::to_string(seed);
    std::filesystem::create_directories(kept);
    for (const auto& [name, bytes] : round.Files) std::ofstream(kept / name, std::ios::binary) << bytes;
    std::ofstream(kept / "script.txt", std::ios::binary) << round.Script;
  }
  return false;
}

bool ReadNumber(const char* text, uint64_t& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  uint64_t frames = 100000, depth = 0;
  std::string failures;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool number = option == "--seed" || option == "--frames" || option == "--synctest";
    if (option == "--failures" && i + 1 < argc) {
      failures = argv[++i];
      continue;
    }
    if (!number || i + 1 >= argc || !ReadNumber(argv[++i], option == "--seed" ? seed : option == "--frames" ? frames : depth) ||
        frames > uint64_t{INT64_MAX} || depth > MostSyncDepth) {
      std::fprintf(stderr, "usage: vantor-soak [--seed N] [--frames N] [--synctest DEPTH] [--failures DIR]\n");
      return 2;
    }
  }
  std::printf("vantor-soak --seed %llu --frames %llu", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(frames));
  if (depth > 0) std::printf(" --synctest %llu", static_cast<unsigned long long>(depth));
  std::printf("\n");
  std::fflush(stdout);

  Soak soak{Random(seed)};
  soak.SyncDepth = static_cast<int>(depth);
  soak.FailuresFolder = failures;
  const auto start = std::chrono::steady_clock::now();
  while (soak.Frames < static_cast<int64_t>(frames)) {
    const int64_t left = static_cast<int64_t>(frames) - soak.Frames;
    const int64_t budget = std::min<int64_t>(Uniform(soak.Generator, 20, 1000), left);
    if (soak.SyncDepth > 0 && soak.Checked % 2 == 0) {
      PlayScript(soak, soak.SyncDepth, std::min<int64_t>(ScriptFrames, left));
    } else if (soak.SyncDepth == 0 && Uniform(soak.Generator, 0, ScriptEvery - 1) == 0) {
      if (!PlayScript(soak, static_cast<int>(Pick(soak.Generator, SyncDepths)), budget)) return 1;
    } else if (!PlayGame(soak, budget)) {
      std::fprintf(stderr, "vantor-soak: the game did not start\n");
      return 1;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%lld frames in %lld games (%lld error boxes), %lld games and scripts checked by synctest (%lld failed), %.0f s, %.0f frames a second, %s\n",
              static_cast<long long>(soak.Frames), static_cast<long long>(soak.Games),
              static_cast<long long>(soak.ErrorBoxes), static_cast<long long>(soak.Checked),
              static_cast<long long>(soak.CheckFailed), seconds,
              seconds > 0 ? static_cast<double>(soak.Frames) / seconds : 0.0,
              soak.CheckFailed > 0 ? "failures above" : "no report");
  return soak.CheckFailed > 0 ? 1 : 0;
}
