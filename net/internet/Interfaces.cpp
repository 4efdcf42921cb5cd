// The interfaces' IPv4 addresses, from the system's list (platform/network).
#include "net/internet/Interfaces.h"

#include "platform/network/Network.h"

std::vector<uint32_t> InterfaceAddresses() { return InterfaceIpv4Addresses(); }
