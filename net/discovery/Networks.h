// This machine's IPv4 networks: who a host answers (senders on them) and where a join screen
// broadcasts (each one's broadcast address).
#pragma once
#include <cstdint>
#include <vector>

struct TNetwork {
  uint32_t Address = 0;  // host byte order
  uint32_t Mask = 0;
  uint32_t Broadcast() const { return (Address & Mask) | ~Mask; }
  bool Holds(uint32_t address) const { return (address & Mask) == (Address & Mask); }
};

// Every IPv4 network of an interface that is up, loopback included (a game on the same machine);
// empty when the system cannot say.
std::vector<TNetwork> LocalNetworks();
bool OnNetworks(const std::vector<TNetwork>& networks, uint32_t address);
