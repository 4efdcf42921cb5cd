// Random rounds as the script driver plays them: extreme settings files and a script of about
// 2000 frames with both players' keys, control and function keys and console commands, under
// `synctest N`.
// The tests and the soak play them; a failing one is a folder `vantor-script script.txt` replays.
#pragma once
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

struct TRandomScript {
  std::vector<std::pair<std::string, std::string>> Files;  // settings file name -> bytes
  std::string Script;
};

namespace random_scripts_detail {

// Only the engine's own numbers, reduced by hand: a distribution's draws differ between libraries.
class TDraw {
 public:
  explicit TDraw(uint64_t seed) : Engine(seed) {}
  uint32_t Below(uint32_t range) { return static_cast<uint32_t>(Engine() % range); }
  template <typename T, std::size_t N>
  const T& Pick(const T (&table)[N]) {
    return table[Below(N)];
  }

 private:
  std::mt19937_64 Engine;
};

// A setting's line: small values of either sign, or the ends of what it can hold.
inline std::string SettingLine(TDraw& draw) {
  static const int64_t Ends[] = {INT32_MIN, INT32_MAX, INT32_MIN + 1, 0, 1, -1, 65535};
  if (draw.Below(5) == 0) return std::to_string(draw.Pick(Ends));
  return std::to_string(static_cast<int64_t>(draw.Below(251)) - 50);
}

inline const char* const PlayKeys[] = {"Left", "Right", "Up",      "Down",    "Space",   "Z",      "X",
                                "H",    "J",     "K",       "L",       "W",       "A",      "S",
                                "D",    "Q",     "Numpad8", "Numpad2", "Numpad4", "Numpad6"};
// Keys the game acts on beside flying: menu, pause, the overlay, the frame cap, close, the box's own.
inline const char* const OtherKeys[] = {"Escape", "F1", "F2", "F3", "Alt+F4", "Home", "Back", "Tab", "Return"};
// Rarer: colour depth, sound, the computer pilots, the controls screen, screenshots, full screen.
inline const char* const RareKeys[] = {"F4", "F5", "F6", "F8", "F9", "F10", "F12", "Alt+Return"};
inline const int FrameRuns[] = {1, 1, 1, 2, 2, 5, 20, 100, 400};
// The console's subjects as players type them, its properties, and values it must refuse too.
inline const char* const Subjects[] = {"game logic", "GAME LOGIC", "x wing", "x-wing", "asteroid", "", " "};
inline const char* const Properties[] = {"max fps", "ship size", "load",  "save",       "are",        "bounce",
                                  "max",     "max speed", "brake", "accelerate", "reload time", "turning",
                                  "nonsense"};
inline const char* const Values[] = {"1",          "-1",   "0",     "-0",  "2147483647", "2147483648", "$7FFFFFFF",
                              "0x80000000", "true", "FALSE", "nan", "1e309",      "+",          "99999999999",
                              "",           " 7"};

}  // namespace random_scripts_detail

// The same seed gives the same round everywhere.
inline TRandomScript RandomScript(uint64_t seed, int depth, int frames = 2000) {
  using namespace random_scripts_detail;
  TDraw draw(seed);
  TRandomScript round;
  for (const auto& [name, lines] : {std::pair{"gamelogic.txt", 2}, {"x_wing.txt", 6}, {"tiefig.txt", 6}, {"tiedef.txt", 6}}) {
    std::string bytes;
    for (int line = 0; line < lines; ++line) bytes += SettingLine(draw) + "\r\n";
    round.Files.emplace_back(name, bytes);
  }
  std::string& s = round.Script;
  s = "synctest " + std::to_string(depth) + "\nframes 2\n";
  const auto confirm = [&s] { s += "keydown Return\nframes 1\nkeyup Return\n"; };
  confirm();
  for (int played = 1; played < frames;) {
    const uint32_t roll = draw.Below(100);
    if (roll < 30) {
      const int run = draw.Pick(FrameRuns);
      s += "frames " + std::to_string(run) + "\n";
      played += run;
    } else if (roll < 55) {
      s += std::string(draw.Below(2) ? "keydown " : "keyup ") + draw.Pick(PlayKeys) + "\n";
    } else if (roll < 63) {
      s += std::string("key ") + (draw.Below(2) ? draw.Pick(PlayKeys) : draw.Pick(OtherKeys)) + "\n";
    } else if (roll < 65) {
      s += std::string("key ") + draw.Pick(RareKeys) + "\n";
    } else if (roll < 75) {
      // Return held for a frame: the menu's confirm, and an end screen's way back to it.
      confirm();
      ++played;
    } else {
      // Three lines typed into the box, entered with Return, or applied at once with Insert.
      s += "key Insert\nkey Tab\n";
      s += std::string("type ") + draw.Pick(Subjects) + "\nkey Return\n";
      s += std::string("type ") + draw.Pick(Properties) + "\nkey Return\n";
      s += std::string("type ") + draw.Pick(Values) + "\n";
      s += draw.Below(2) ? "key Return\nkey Return\n" : "key Insert\nkey Return\n";
    }
  }
  return round;
}
