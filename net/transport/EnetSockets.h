// The library's UDP sockets as the transport's links use them: the real one, and the loopback
// sockets each remote endpoint stands on before the library's own socket.
#pragma once
#include <enet/enet.h>

#include <cstddef>
#include <cstdint>

// In every version: channel 0 reliable and in order (a lost or reordered datagram is the
// library's to mend), channel 1 unreliable and unsequenced (a packet that overtook another is
// still read).
constexpr std::size_t ChannelCount = 2;
constexpr enet_uint8 ReliableChannel = 0, UnreliableChannel = 1;

// Bound, non-blocking, with room for bursts; ENET_SOCKET_NULL when the address cannot be bound.
ENetSocket UdpSocket(enet_uint32 host, enet_uint16 port);
// A loopback socket on a port the system picks; ENET_SOCKET_NULL when none can be opened.
ENetSocket LoopbackSocket();
// Where a socket bound to the loopback is reached.
ENetAddress LoopbackOf(ENetSocket socket);
// One datagram into `data` (at most `size` bytes) and its sender: its size, 0 when none waits, or
// below 0 on an error or for an empty datagram (none of ours is empty).
int ReceiveDatagram(ENetSocket socket, uint8_t* data, std::size_t size, ENetAddress& from);
inline bool SameAddress(const ENetAddress& a, const ENetAddress& b) { return a.host == b.host && a.port == b.port; }
