// Reading the network options' values, and the login name.
#include "net/Address.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <tuple>

#include "net/Crypto.h"
#include "net/Packet.h"
#include "platform/system/System.h"

uint16_t ParsePort(const std::string& text) {
  unsigned port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The whole text must be digits: from_chars takes no leading space or sign here and stops at the
  // first other character, so "80x" leaves end short of the text's end. Parsing into a wider type
  // lets "70000" reach the range check instead of wrapping in the cast.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
    throw std::invalid_argument("not a port number: '" + text + "'");
  return static_cast<uint16_t>(port);
}

std::pair<std::string, uint16_t> ParseHostPort(const std::string& text, uint16_t defaultPort) {
  const auto colon = text.rfind(':');
  const std::string host = colon == std::string::npos ? text : text.substr(0, colon);
  if (host.empty()) throw std::invalid_argument("no host in '" + text + "'");
  // A colon with nothing after it, as in "host:", raises in ParsePort and does not fall back to
  // the default.
  return {host, colon == std::string::npos ? defaultPort : ParsePort(text.substr(colon + 1))};
}

TJoinTarget ParseJoinTarget(const std::string& text) {
  TJoinTarget target;
  const auto slash = text.rfind('/');
  // Without a slash, npos makes substr take the whole text, so this can run before the check
  // below.
  std::tie(target.Host, target.Port) = ParseHostPort(text.substr(0, slash));
  if (slash == std::string::npos) return target;
  // The code is kept in upper case, and "host/" raises, since an empty code has the wrong length.
  target.Code = ParseJoinCode(text.substr(slash + 1));
  if (!target.Code) throw std::invalid_argument("not a join code: '" + text.substr(slash + 1) + "'");
  return target;
}

int ParseDelay(const std::string& text) {
  int delay = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), delay);
  // Unlike a port, a minus sign parses here, so the range check has to judge negative values.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || delay < MinDelay || delay > MaxDelay)
    throw std::invalid_argument("the delay must be " + std::to_string(MinDelay) + " to " + std::to_string(MaxDelay) +
                                " frames: '" + text + "'");
  return delay;
}

std::string DefaultPlayerName() {
  return CleanName(LoginName());
}
