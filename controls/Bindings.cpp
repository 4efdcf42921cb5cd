// The ten ship controls' defaults, names and the rules for binding a key.
#include "controls/Bindings.h"

#include <algorithm>
#include <cctype>

namespace {

// Turns control numbers and key codes into text and back, and keeps the table of bindings
// consistent. A control number splits by ControlsPerPlayer: the quotient picks the player and the
// remainder the word, so 7 is player two's left turn. The reverse lookups build each candidate's
// name and compare, so reading and writing names cannot drift apart. BindKey rests on the rest: an
// empty KeyLabel marks a key that cannot be bound, and ControlHolding finds a rival control.
const char* const ControlWords[ControlsPerPlayer] = {"accelerate", "brake", "turn left", "turn right", "fire"};
const char* const FileWords[ControlsPerPlayer] = {"accelerate", "brake", "left", "right", "fire"};

struct TNamedKey {
  uint16_t Key;
  const char* Name;
};
// Keys without a letter or digit of their own; letters and digits are named by themselves.
constexpr TNamedKey NamedKeys[] = {
    {vk::Up, "Up"},         {vk::Down, "Down"},     {vk::Left, "Left"},   {vk::Right, "Right"},
    {vk::Space, "Space"},   {vk::Back, "Backspace"}, {vk::Delete, "Delete"}, {vk::Home, "Home"},
    {vk::End, "End"},       {vk::Shift, "Shift"},   {vk::Control, "Ctrl"}, {vk::Menu, "Alt"},
};

// Escape, Insert, Tab and Alt+Enter act in the form whatever is bound; Enter and X confirm on the
// menu and the end screens.
constexpr uint16_t FixedKeys[] = {vk::Escape, vk::Tab, vk::Insert, vk::Return, 'X'};

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string ControlTitle(std::size_t control) {
  return "Player " + std::to_string(control / ControlsPerPlayer + 1) + " " + ControlWords[control % ControlsPerPlayer];
}

std::string ControlName(std::size_t control) {
  return "player" + std::to_string(control / ControlsPerPlayer + 1) + "." + FileWords[control % ControlsPerPlayer];
}

std::optional<std::size_t> ControlFromName(const std::string& name) {
  const std::string lower = Lower(name);
  for (std::size_t control = 0; control < ControlCount; ++control)
    if (lower == ControlName(control)) return control;
  return std::nullopt;
}

bool IsFixedKey(uint16_t key) {
  if (key >= vk::F1 && key <= vk::F12) return true;
  return std::find(std::begin(FixedKeys), std::end(FixedKeys), key) != std::end(FixedKeys);
}

std::string KeyLabel(uint16_t key) {
  for (const TNamedKey& entry : NamedKeys)
    if (entry.Key == key) return entry.Name;
  if ((key >= vk::KeyA && key < vk::KeyA + 26) || (key >= vk::Key0 && key < vk::Key0 + 10))
    return std::string(1, static_cast<char>(key));
  if (key >= vk::Numpad0 && key < vk::Numpad0 + 10) return "Numpad" + std::to_string(key - vk::Numpad0);
  return "";
}

// Tries codes 1 to 255, keeping 0 to mean no such key. Fixed keys with a label, such as X, are
// found too, so callers test IsFixedKey themselves.
uint16_t KeyFromLabel(const std::string& name) {
  const std::string lower = Lower(name);
  if (lower.empty()) return 0;
  for (uint16_t key = 1; key < 256; ++key)
    if (const std::string known = KeyLabel(key); !known.empty() && Lower(known) == lower) return key;
  return 0;
}

std::optional<std::size_t> ControlHolding(const TBindings& bindings, uint16_t key, std::optional<std::size_t> except) {
  // 0 marks an empty place; searching for it would match the first control with room to spare.
  if (key == 0) return std::nullopt;
  for (std::size_t control = 0; control < ControlCount; ++control) {
    if (control == except) continue;
    const TControlKeys& keys = bindings[control];
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return control;
  }
  return std::nullopt;
}

TBindResult BindKey(TBindings& bindings, std::size_t control, uint16_t key) {
  // Fixed comes before the label test, since Escape has no label and would otherwise be reported
  // as Unknown.
  if (IsFixedKey(key)) return TBindResult::Fixed;
  if (KeyLabel(key).empty()) return TBindResult::Unknown;
  TControlKeys& keys = bindings[control];
  if (std::find(keys.begin(), keys.end(), key) != keys.end()) return TBindResult::AlreadyThere;
  if (ControlHolding(bindings, key, control)) return TBindResult::Taken;
  // Filling the first empty place keeps the keys ahead of the zeros.
  const auto free = std::find(keys.begin(), keys.end(), uint16_t{0});
  if (free == keys.end()) return TBindResult::Full;
  *free = key;
  return TBindResult::Added;
}
