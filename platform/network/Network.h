// The system's sockets and the network's addresses, the same on every desktop system, for the
// network's folders (net/transport, net/internet). NetworkPosix.cpp on Linux, NetworkWindows.cpp
// on Windows, Network.cpp for what both do alike.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Starts the system's sockets for the rest of the program, before the first socket is made
// (ENet's link, the router's port, STUN). Windows counts its starts, and ENet's deinitialize
// takes one back: this one keeps sockets working for the router's library after a link closed.
// Nothing to do on POSIX.
void StartSockets();
// The IPv4 addresses (host order) of the interfaces that are up, loopback left out, each once.
std::vector<uint32_t> InterfaceIpv4Addresses();
// The IPv4 networks of the interfaces that are up, loopback included (host order): whom a host
// answers when asked for games, and where the join view asks.
struct TIpv4Network {
  uint32_t Address = 0;
  uint32_t Mask = 0;
};
std::vector<TIpv4Network> InterfaceIpv4Networks();
// The host name's first IPv4 address (host order); nullopt when it does not resolve.
std::optional<uint32_t> ResolveIpv4(const std::string& host);
