// The system's sockets and addresses on Windows: Winsock and the adapters' list (see Network.h).
#include "platform/network/Network.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <algorithm>
#include <mutex>

void StartSockets() {
  static std::once_flag started;
  std::call_once(started, [] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}

namespace {

// The adapters' IPv4 addresses as Windows lists them: an IP_ADAPTER_ADDRESSES chain at the
// buffer's start, or an empty buffer when the list cannot be had.
std::vector<unsigned char> AdapterList() {
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  // The list may grow between asking for its size and reading it.
  for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.resize(size);
    result = GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
                                  nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (result != NO_ERROR) buffer.clear();
  return buffer;
}

IP_ADAPTER_ADDRESSES* FirstAdapter(std::vector<unsigned char>& list) {
  return list.empty() ? nullptr : reinterpret_cast<IP_ADAPTER_ADDRESSES*>(list.data());
}

}  // namespace

std::vector<uint32_t> InterfaceIpv4Addresses() {
  std::vector<unsigned char> list = AdapterList();
  std::vector<uint32_t> addresses;
  for (auto* adapter = FirstAdapter(list); adapter; adapter = adapter->Next) {
    if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
      const sockaddr* address = unicast->Address.lpSockaddr;
      if (!address || address->sa_family != AF_INET) continue;
      const uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
      if (ip >> 24 == 127) continue;
      if (std::find(addresses.begin(), addresses.end(), ip) == addresses.end()) addresses.push_back(ip);
    }
  }
  return addresses;
}

std::vector<TIpv4Network> InterfaceIpv4Networks() {
  std::vector<unsigned char> list = AdapterList();
  std::vector<TIpv4Network> networks;
  for (auto* adapter = FirstAdapter(list); adapter; adapter = adapter->Next) {
    if (adapter->OperStatus != IfOperStatusUp) continue;
    for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
      const sockaddr* address = unicast->Address.lpSockaddr;
      if (!address || address->sa_family != AF_INET || unicast->OnLinkPrefixLength > 32) continue;
      const uint32_t mask = unicast->OnLinkPrefixLength == 0 ? 0 : ~uint32_t{0} << (32 - unicast->OnLinkPrefixLength);
      networks.push_back({ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr), mask});
    }
  }
  return networks;
}
