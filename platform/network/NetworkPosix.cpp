// The system's sockets and addresses on POSIX (see Network.h).
#include "platform/network/Network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

// Walks the list that getifaddrs allocates, turns its IPv4 entries into host-order numbers and
// frees the list before returning. An empty result can mean that the list could not be had.
// Sockets need no start here.
void StartSockets() {}

std::vector<uint32_t> InterfaceIpv4Addresses() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return {};
  std::vector<uint32_t> addresses;
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    // An interface without an address is listed with a null ifa_addr, so the pointer is tested
    // before the family.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
    const uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    if (address >> 24 == 127) continue;
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) addresses.push_back(address);
  }
  freeifaddrs(interfaces);
  return addresses;
}

std::vector<TIpv4Network> InterfaceIpv4Networks() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return {};
  std::vector<TIpv4Network> networks;
  const auto ipv4 = [](const sockaddr* address) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
  };
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_netmask) continue;
    if (entry->ifa_flags & IFF_UP) networks.push_back({ipv4(entry->ifa_addr), ipv4(entry->ifa_netmask)});
  }
  freeifaddrs(interfaces);
  return networks;
}
