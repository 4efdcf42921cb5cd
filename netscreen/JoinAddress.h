// What a player types or pastes into the join field: "HOST", "HOST:PORT", either with "/CODE" (the
// host's join code), or a whole "vantor --join HOST:PORT/CODE" line as the host's screen and
// standard output give it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The game's port when none is typed (net/Address.h's DefaultPort: this view knows no network).
constexpr uint16_t JoinDefaultPort = 7217;

struct TJoinAddress {
  std::string Host;
  uint16_t Port = JoinDefaultPort;
  std::optional<std::string> Code;  // as typed: the network play checks it
};

// Raises std::invalid_argument with a line the screen shows ("Not an address: ...").
TJoinAddress ParseJoinAddress(const std::string& text);
// The text a paste puts into the field: its first line, without surrounding blanks or control
// characters, at most MaxFieldBytes.
constexpr std::size_t MaxFieldBytes = 200;
std::string PastedText(const std::string& clipboard);
