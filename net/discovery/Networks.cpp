// This machine's networks, as the system lists them.
#include "net/discovery/Networks.h"

#include <algorithm>

#include "platform/network/Network.h"

// Copies the platform's interface list into TNetwork values, whose masks OnNetworks then tests a
// sender against.
std::vector<TNetwork> LocalNetworks() {
  std::vector<TNetwork> networks;
  for (const TIpv4Network& network : InterfaceIpv4Networks()) networks.push_back({network.Address, network.Mask});
  return networks;
}

// False for an empty list: with no networks known, no sender counts as local.
bool OnNetworks(const std::vector<TNetwork>& networks, uint32_t address) {
  return std::any_of(networks.begin(), networks.end(), [address](const TNetwork& network) { return network.Holds(address); });
}
