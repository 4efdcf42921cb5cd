// Key names of the script driver to virtual-key codes.
#include "base/KeyCodes.h"

#include <cctype>

namespace {

struct TNamedKey {
  const char* Name;
  uint16_t Key;
};

constexpr TNamedKey NamedKeys[] = {
    {"left", vk::Left},     {"right", vk::Right},   {"up", vk::Up},       {"down", vk::Down},
    {"space", vk::Space},   {"return", vk::Return}, {"escape", vk::Escape},
    {"insert", vk::Insert}, {"tab", vk::Tab},       {"back", vk::Back},   {"delete", vk::Delete},
    {"home", vk::Home},     {"end", vk::End},
};

std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A number of 1 to 2 digits after a prefix ("f12", "numpad7"); -1 when the name is not of that form.
int NumberAfter(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 2) return -1;
  if (name.compare(0, prefix.size(), prefix) != 0) return -1;
  const std::string digits = name.substr(prefix.size());
  if (!AllDigits(digits) || (digits.size() == 2 && digits[0] == '0')) return -1;
  return std::stoi(digits);
}

}  // namespace

uint16_t KeyCodeFromName(const std::string& name) {
  const std::string lower = Lower(name);
  for (const TNamedKey& entry : NamedKeys)
    if (lower == entry.Name) return entry.Key;
  if (lower.size() == 1) {
    const char c = lower[0];
    if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(vk::KeyA + (c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<uint16_t>(vk::Key0 + (c - '0'));
  }
  if (int n = NumberAfter(lower, "f"); n >= 1 && n <= 12) return static_cast<uint16_t>(vk::F1 + n - 1);
  if (int n = NumberAfter(lower, "numpad"); n >= 0 && n <= 9) return static_cast<uint16_t>(vk::Numpad0 + n);
  // Longer numbers are codes; a single digit was the digit key above.
  if (AllDigits(lower) && lower.size() <= 5) {
    const long code = std::stol(lower);
    if (code <= 0xFFFF) return static_cast<uint16_t>(code);
  }
  return 0;
}
