// This machine's own IPv4 addresses, as players on the same network reach the game at them.
#pragma once
#include <cstdint>
#include <vector>

// Every IPv4 address of an interface that is up and not loopback (outside 127/8), each once, in
// the system's order; empty when the system cannot say.
std::vector<uint32_t> InterfaceAddresses();
