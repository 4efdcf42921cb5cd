// Reading the join field's text strictly: a host name or IPv4 address and a port.
#include "netscreen/JoinAddress.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Turns what a player typed or pasted into a host, a port and an optional join code, or raises
// std::invalid_argument. ParseJoinAddress reduces the text to one word, cuts the code off at the
// slash and leaves the rest to HostAndPort. PastedText works earlier, tidying clipboard text
// before it enters the field, and judges nothing about its meaning.
bool HostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// "HOST" or "HOST:PORT", the port 1 to 65535; raises std::invalid_argument.
TJoinAddress HostAndPort(const std::string& text) {
  // Without a colon this is npos and substr takes the whole text. With several, the last one
  // splits, and the others fail the host check.
  const auto colon = text.rfind(':');
  TJoinAddress address{text.substr(0, colon), JoinDefaultPort, std::nullopt};
  if (colon != std::string::npos) {
    const std::string port = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The wide type lets 65536 be read and refused rather than wrap to 0. "70x" stops at the x, so
    // end falls short of the text and it is refused too.
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
      throw std::invalid_argument("bad port");
    address.Port = static_cast<uint16_t>(value);
  }
  if (address.Host.empty() || !std::all_of(address.Host.begin(), address.Host.end(), HostCharacter))
    throw std::invalid_argument("bad host");
  return address;
}

}  // namespace

TJoinAddress ParseJoinAddress(const std::string& text) {
  std::istringstream words(text);
  std::vector<std::string> parts;
  for (std::string word; words >> word;) parts.push_back(word);
  // A pasted command line: the program's name, --join and the address.
  if (parts.size() == 3 && parts[0] == "vantor" && parts[1] == "--join") parts.erase(parts.begin(), parts.begin() + 2);
  // Only a truly empty field gets the hint to type; blanks alone also leave no parts but are
  // reported as not an address.
  if (parts.size() != 1) throw std::invalid_argument(text.empty() ? "Type the host's address first" : "Not an address: " + text);
  try {
    const auto slash = parts[0].find('/');
    TJoinAddress address = HostAndPort(parts[0].substr(0, slash));
    // "host:7000/AB12" gives the code "AB12". A second slash stays in the code and fails the check
    // below, as does the empty code of "host/".
    if (slash != std::string::npos) address.Code = parts[0].substr(slash + 1);
    const auto codeCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    if (address.Code && (address.Code->empty() || !std::all_of(address.Code->begin(), address.Code->end(), codeCharacter)))
      throw std::invalid_argument("bad code");
    return address;
  } catch (const std::invalid_argument&) {
    // Replaces the short inner reasons with one line fit for the screen.
    throw std::invalid_argument("Not an address: " + parts[0]);
  }
}

std::string PastedText(const std::string& clipboard) {
  // For text of blanks only the search gives npos; the minimum turns it into the size, where
  // substr yields an empty string instead of raising.
  const auto start = std::min(clipboard.size(), clipboard.find_first_not_of(" \t\r\n"));
  std::string line = clipboard.substr(start, clipboard.find_first_of("\r\n", start) - start);
  // Done before trimming, so control characters at either end become blanks and are trimmed as
  // well.
  std::replace_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }, ' ');
  const auto first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  return line.substr(0, MaxFieldBytes);
}
