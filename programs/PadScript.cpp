// The script driver's `pad` command over the headless game's virtual pads.
#include "programs/PadScript.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "base/PadControls.h"
#include "programs/Headless.h"

namespace {

// A whole decimal number within [low, high].
int Number(const std::string& text, int low, int high, const char* what) {
  int value = 0;
  // from_chars skips no blanks and accepts no plus sign, and the check on `end` refuses trailing
  // text such as "12x". Empty text and overflow come back as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    throw std::runtime_error(std::string("not ") + what + ": '" + text + "'");
  return value;
}

template <std::size_t N>
int Control(const std::array<std::string_view, N>& names, const std::string& name, const char* what) {
  const int control = PadControlFromName(names, name);
  if (control < 0) throw std::runtime_error(std::string("unknown ") + what + " '" + name + "'");
  return control;
}

}  // namespace

void RunPadCommand(THeadless& game, const std::string& argument) {
  std::istringstream words(argument);
  std::string number, verb, name, value, extra;
  // Words that are missing leave their strings empty, and `extra` catches a fifth one, so the form
  // can be checked by emptiness alone.
  words >> number >> verb >> name >> value >> extra;
  // Scripts count pads from 1, the virtual pads from 0.
  const int pad = Number(number, 1, TVirtualPads::Count, "a pad number") - 1;
  const bool takesControl = verb == "button" || verb == "axis";
  // Words fill in order, so a value implies a name. "1 connect now" fails here, while "1 fly"
  // passes and is refused by the last branch.
  if (!extra.empty() || (takesControl ? value.empty() : !name.empty()))
    throw std::runtime_error("usage: pad N connect|disconnect|button NAME down|up|axis NAME VALUE");
  if (verb == "connect") {
    game.VirtualPads.Connect(pad);
  } else if (verb == "disconnect") {
    game.VirtualPads.Disconnect(pad);
  } else if (verb == "button") {
    if (value != "down" && value != "up") throw std::runtime_error("a button goes down or up, not '" + value + "'");
    game.VirtualPads.Button(pad, Control(PadButtonNames, name, "button"), value == "down");
  } else if (verb == "axis") {
    // The bounds are those of int16_t, so the cast below loses nothing.
    const int position = Number(value, -32768, 32767, "an axis value");
    game.VirtualPads.Axis(pad, Control(PadAxisNames, name, "axis"), static_cast<int16_t>(position));
  } else {
    throw std::runtime_error("unknown pad command '" + verb + "'");
  }
  // Reached only by accepted commands; their events are in the hub before the next script line
  // runs.
  game.PumpPads();
}
