// What the host tells its player: at once, how players on the same network join; once the router
// and the STUN server have answered, the line others type to join, or why there is none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/internet/RouterPort.h"
#include "net/internet/Stun.h"

struct TReachReport {
  uint16_t Port = 0;        // the game's own UDP port
  bool RouterAsked = false;
  TRouterAnswer Router;
  std::string StunServer;   // as given; empty when none was asked
  TStunAnswer Stun;         // Refusal says why there is no address
  std::string JoinCode;     // part of every line that says how to join
};

// What a player types to join the game at `address` ("A.B.C.D") and `port` with `code`: one token
// a player can paste.
std::string JoinCommand(const std::string& address, uint16_t port, const std::string& code);
// "Players on this network join with: ..." for each of this machine's addresses (InterfaceAddresses);
// with none, the code alone.
std::vector<std::string> LocalNetworkLines(const std::vector<uint32_t>& addresses, uint16_t port, const std::string& code);
// A "join with" line only for an address that is public, well formed and whose port is open.
std::vector<std::string> InternetLines(const TReachReport& report);
// Whether the STUN server is needed: the router's own address is not public, or no router opened
// the port.
bool NeedsStun(const TRouterAnswer& router);
