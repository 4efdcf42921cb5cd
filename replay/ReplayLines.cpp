// Parsing and writing the words of replay lines.
#include "replay/ReplayLines.h"

#include <optional>
#include <sstream>

#include "controls/ControlsFile.h"
#include "replay/FileNames.h"
#include "shell/FormState.h"
#include "shell/PlayerKeys.h"

namespace {

// One modifier as a replay line writes it, plus sign included, and the bit it stands for.
struct TModifier {
  const char* Prefix;
  TShiftState Bit;
};
// ReplayKeyText writes the prefixes in this order, so a key with all three begins
// "Shift+Ctrl+Alt+"; ParseReplayKey takes them in any order.
constexpr TModifier Modifiers[] = {{"Shift+", ssShift}, {"Ctrl+", ssCtrl}, {"Alt+", ssAlt}};

// Indexed by TPadEvent::TKind: ParsePadEvent casts a position in this list to the kind and
// PadEventText looks the word up by kind, so the order must stay that of the enum.
const char* const PadKinds[] = {"connected", "disconnected", "button", "axis"};

struct TKeyName {
  uint16_t Key;
  const char* Name;
};
constexpr TKeyName KeyNames[] = {
    {vk::Left, "Left"},     {vk::Right, "Right"},   {vk::Up, "Up"},         {vk::Down, "Down"},
    {vk::Space, "Space"},   {vk::Return, "Return"}, {vk::Escape, "Escape"}, {vk::Insert, "Insert"},
    {vk::Tab, "Tab"},       {vk::Back, "Back"},     {vk::Delete, "Delete"}, {vk::Home, "Home"},
    {vk::End, "End"},
};

// The script driver's name of a key, or its code.
std::string KeyName(uint16_t key) {
  for (const TKeyName& entry : KeyNames)
    if (entry.Key == key) return entry.Name;
  // The ten keypad digits follow one another, so Numpad0 + 7 gives "Numpad7".
  if (key >= vk::Numpad0 && key < vk::Numpad0 + 10) return "Numpad" + std::to_string(key - vk::Numpad0);
  // The code itself is the character here, which needs vk::Key0 to equal '0'.
  if (key >= vk::Key0 && key < vk::Key0 + 10) return std::string(1, static_cast<char>(key));
  if (key >= vk::KeyA && key < vk::KeyA + 26) return std::string(1, static_cast<char>('A' + key - vk::KeyA));
  if (key >= vk::F1 && key <= vk::F12) return "F" + std::to_string(key - vk::F1 + 1);
  // A single digit names the digit key, so codes below 10 take a leading zero.
  return (key < 10 ? "0" : "") + std::to_string(key);
}

}  // namespace

// The keys replace those the control had, so the last line for a control wins. A line that doesn't
// parse throws before `bindings` is touched.
void SetControlLine(TBindings& bindings, const std::string& text) {
  const std::optional<TControlLine> line = ParseControlsLine(text);
  if (!line) throw TReplayError("not a control and its keys: '" + text + "'");
  bindings[line->Control] = line->Keys;
}

// Turns a field error into a TReplayError, the type the replay reader catches to put the file name
// and line number before the message.
int64_t ParseReplayNumber(const std::string& text, int64_t lowest, int64_t highest) {
  try {
    return ParseFieldNumber(text, lowest, highest);
  } catch (const TFieldError& error) {
    throw TReplayError(error.what());
  }
}

bool ParseReplayFlag(const std::string& text) { return ParseReplayNumber(text, 0, 1) != 0; }

// Splits at the first blank, so the value may hold blanks itself: "Name a b" gives "Name" and "a
// b". With the blank there but nothing after it, the value is empty.
std::pair<std::string, std::string> ParseFieldSetting(const std::string& text) {
  const auto space = text.find(' ');
  if (space == std::string::npos) throw TReplayError("'set' needs a name and a value");
  return {text.substr(0, space), text.substr(space + 1)};
}

uint32_t ParseReplayClock(const std::string& text) { return static_cast<uint32_t>(ParseReplayNumber(text, 0, UINT32_MAX)); }

// One bit for each ship control, so the highest value has them all set: five controls give (1 <<
// 5) - 1 = 31.
uint8_t ParsePlayerTwo(const std::string& text) {
  return static_cast<uint8_t>(ParseReplayNumber(text, 0, (1 << ShipControlCount) - 1));
}

int32_t ParseReplayFps(const std::string& text) { return static_cast<int32_t>(ParseReplayNumber(text, 0, INT32_MAX)); }

std::string ParseScreenshotName(const std::string& text) {
  if (!IsPlainFileName(text, ".png")) throw TReplayError("not a screenshot name: '" + text + "'");
  return text;
}

// Takes prefixes off the front until a whole pass finds none, so their order doesn't matter.
// "Alt+Ctrl+F4" loses "Alt+" in the first pass and "Ctrl+" in the second; the third finds nothing
// and leaves "F4" for the key lookup.
std::pair<uint16_t, TShiftState> ParseReplayKey(const std::string& text) {
  std::string name = text;
  TShiftState shift = 0;
  for (bool found = true; found;) {
    found = false;
    for (const TModifier& modifier : Modifiers)
      if (name.rfind(modifier.Prefix, 0) == 0) {
        shift |= modifier.Bit;
        name.erase(0, std::char_traits<char>::length(modifier.Prefix));
        found = true;
      }
  }
  const uint16_t key = KeyCodeFromName(name);
  if (key == 0) throw TReplayError("unknown key '" + name + "'");
  return {key, shift};
}

// Bits of `shift` that have no entry in Modifiers are left out of the text.
std::string ReplayKeyText(uint16_t key, TShiftState shift) {
  std::string text;
  for (const TModifier& modifier : Modifiers)
    if (shift & modifier.Bit) text += modifier.Prefix;
  return text + KeyName(key);
}

TPadEvent ParsePadEvent(const std::string& text) {
  std::istringstream words(text);
  std::string kind, device, control, value;
  words >> kind >> device >> control >> value;
  TPadEvent event;
  bool known = false;
  for (std::size_t i = 0; i < std::size(PadKinds); ++i)
    if (kind == PadKinds[i]) {
      // The position is the kind. `known` is kept apart because position 0 is a kind too and
      // couldn't mean "not found".
      event.Kind = static_cast<TPadEvent::TKind>(i);
      known = true;
    }
  if (!known) throw TReplayError("unknown pad event '" + kind + "'");
  event.Device = static_cast<int32_t>(ParseReplayNumber(device, INT32_MIN, INT32_MAX));
  event.Control = static_cast<uint8_t>(ParseReplayNumber(control, 0, UINT8_MAX));
  event.Value = static_cast<int16_t>(ParseReplayNumber(value, INT16_MIN, INT16_MAX));
  // The name is the rest of the line after the blanks, so it may hold blanks itself; without one
  // it stays empty.
  std::getline(words >> std::ws, event.Name);
  return event;
}

std::string PadEventText(const TPadEvent& event) {
  std::string text = std::string(PadKinds[event.Kind]) + " " + std::to_string(event.Device) + " " +
                     std::to_string(event.Control) + " " + std::to_string(event.Value);
  // A name is the device's to choose: a line break in it would end the line. The message log
  // shows control characters as '?' anyway, so the replay shows the same name.
  std::string name = event.Name;
  // The cast matters where char is signed: bytes from 0x80 up would count as negative, fall below
  // 0x20 and turn a UTF-8 name into question marks.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return name.empty() ? text : text + " " + name;
}

// Builds the seat in a local state and stores it last, so a refused line leaves `seats` as it was.
void AddPadSeat(TGamepads::TSeatStates& seats, const std::string& text) {
  std::istringstream words(text);
  std::string player, device, controls, more;
  words >> player >> device >> controls >> more;
  // The trailing comma needs its own check: std::getline gives no empty name after the last comma,
  // so the loop below would take "A," as "A". `more` catches a fourth word.
  if (controls.empty() || controls.back() == ',' || !more.empty()) throw TReplayError("a pad seat needs PLAYER DEVICE CONTROLS: '" + text + "'");
  // Lines count players from 1 and the array from 0. The range is checked before the subtraction,
  // so the index stays inside.
  auto& seat = seats[static_cast<std::size_t>(ParseReplayNumber(player, 1, TGamepads::PlayerCount) - 1)];
  if (seat) throw TReplayError("player " + player + " is seated twice");
  TGamepads::TSeatState state;
  state.Device = static_cast<int32_t>(ParseReplayNumber(device, INT32_MIN, INT32_MAX));
  // The player's own seat is still empty here, so this compares with the other players' pads.
  for (const auto& other : seats)
    if (other && other->Device == state.Device) throw TReplayError("pad " + device + " is seated twice");
  // An axis may be given as 0, which its value can't tell from one not given, so the axes seen are
  // kept here. For buttons the state's own bits are enough.
  std::bitset<PadAxisCount> axesSeen;
  // "-" becomes an empty list, and the loop doesn't run.
  std::istringstream names(controls == "-" ? "" : controls);
  for (std::string name; std::getline(names, name, ',');) {
    const auto equals = name.find('=');
    const int button = PadControlFromName(PadButtonNames, name);
    // Without '=' `equals` is npos and substr takes the whole name; the branches below then turn a
    // bare axis name down.
    const int axis = PadControlFromName(PadAxisNames, name.substr(0, equals));
    if (equals == std::string::npos && button >= 0 && !state.Controls.Buttons.test(static_cast<std::size_t>(button))) {
      state.Controls.Buttons.set(static_cast<std::size_t>(button));
    } else if (equals != std::string::npos && axis >= 0 && !axesSeen.test(static_cast<std::size_t>(axis))) {
      axesSeen.set(static_cast<std::size_t>(axis));
      state.Controls.Axes[static_cast<std::size_t>(axis)] =
          static_cast<int16_t>(ParseReplayNumber(name.substr(equals + 1), INT16_MIN, INT16_MAX));
    } else {
      throw TReplayError("not a pad button or NAME=VALUE of an axis, or given twice: '" + name + "'");
    }
  }
  seat = state;
}

// "on 80" gives sound on at 80 percent. The volume must be there even when the sound is off, and
// `more` catches a third word.
TSoundOptions ParseSoundChoice(const std::string& text) {
  std::istringstream words(text);
  std::string onOff, volume, more;
  words >> onOff >> volume >> more;
  if ((onOff != "on" && onOff != "off") || volume.empty() || !more.empty())
    throw TReplayError("a sound choice is 'on' or 'off' and a volume: '" + text + "'");
  return {onOff == "on", static_cast<int32_t>(ParseReplayNumber(volume, 0, 100))};
}

std::string SoundChoiceText(const TSoundOptions& choice) {
  return std::string(choice.On ? "on " : "off ") + std::to_string(choice.VolumePercent);
}

void AddPilotSeat(TPilotChoices& pilots, const std::string& text) {
  TPilotSeat seat;
  try {
    seat = ParsePilotSeat(text, false);
  } catch (const std::invalid_argument& error) {
    throw TReplayError(error.what());
  }
  // The seed may be missing from what ParsePilotSeat returns, but a replay needs the one the
  // recorded pilot started from.
  if (!seat.Choice.Seed) throw TReplayError("a pilot seat needs its seed: '" + text + "'");
  // Lines from before the rules were written down were flown by the first.
  if (!seat.RulesGiven) seat.Choice.Rules = TPilotRules::First;
  // Lines count players from 1, slots from 0. A later line for the same player replaces the
  // earlier one.
  pilots[static_cast<std::size_t>(seat.Player - 1)] = seat.Choice;
}

// Lists the buttons, then the axes that aren't 0, joined by commas. Player 1 with pad 3 and
// nothing held gives "1 3 -"; the dash is needed because AddPadSeat refuses a seat without a
// controls word.
std::string PadSeatText(int player, const TGamepads::TSeatState& seat) {
  std::string controls;
  for (std::size_t button = 0; button < PadButtonNames.size(); ++button)
    if (seat.Controls.Buttons.test(button)) controls += (controls.empty() ? "" : ",") + std::string(PadButtonNames[button]);
  for (std::size_t axis = 0; axis < PadAxisNames.size(); ++axis)
    if (seat.Controls.Axes[axis] != 0)
      controls += (controls.empty() ? "" : ",") + std::string(PadAxisNames[axis]) + "=" + std::to_string(seat.Controls.Axes[axis]);
  return std::to_string(player) + " " + std::to_string(seat.Device) + " " + (controls.empty() ? "-" : controls);
}

// An empty text gives an empty set, which is how a line says that nothing is held any more. Naming
// a key twice changes nothing.
std::bitset<256> ParseHeldKeys(const std::string& text) {
  std::bitset<256> held;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    const uint16_t key = KeyCodeFromName(word);
    // Code 0 means the name is unknown. The upper bound keeps std::bitset::set from throwing
    // std::out_of_range, which isn't a TReplayError.
    if (key == 0 || key > 255) throw TReplayError("not a key that can be held: '" + word + "'");
    held.set(key);
  }
  return held;
}

std::string HeldKeysText(const std::bitset<256>& held) {
  std::string text;
  // Starts at 1 because ParseHeldKeys refuses code 0. The counter is wider than a byte, as a
  // uint8_t would wrap from 255 to 0 and never end the loop.
  for (uint16_t key = 1; key < 256; ++key)
    if (held.test(key)) text += (text.empty() ? "" : " ") + KeyName(key);
  return text;
}

// "120 -5" gives X 120 and Y -5. Negative values are allowed, and the bound also keeps both casts
// within int32_t.
std::pair<int32_t, int32_t> ParseReplayPoint(const std::string& text) {
  constexpr int64_t Farthest = 100000;  // pixels; far beyond any window
  const auto space = text.find(' ');
  if (space == std::string::npos) throw TReplayError("a point needs X and Y: '" + text + "'");
  return {static_cast<int32_t>(ParseReplayNumber(text.substr(0, space), -Farthest, Farthest)),
          static_cast<int32_t>(ParseReplayNumber(text.substr(space + 1), -Farthest, Farthest))};
}
