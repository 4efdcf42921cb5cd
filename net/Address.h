// The network options' values as the command line gives them: ports, hosts, delays, names.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

constexpr uint16_t DefaultPort = 7217;

// "PORT" -> 1..65535; raises std::invalid_argument naming what is wrong.
uint16_t ParsePort(const std::string& text);
// "HOST" or "HOST:PORT" (`defaultPort` when left out); raises std::invalid_argument.
std::pair<std::string, uint16_t> ParseHostPort(const std::string& text, uint16_t defaultPort = DefaultPort);
// A guest's target, "HOST[:PORT][/CODE]"; raises std::invalid_argument.
struct TJoinTarget {
  std::string Host;
  uint16_t Port = DefaultPort;
  std::optional<std::string> Code;
};
TJoinTarget ParseJoinTarget(const std::string& text);
// "N" -> an input delay in steps, MinDelay..MaxDelay; raises std::invalid_argument.
int ParseDelay(const std::string& text);
// The login name, as a player's name may travel.
std::string DefaultPlayerName();
