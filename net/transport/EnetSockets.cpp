// The transport's UDP sockets, made alike for every link.
#include "net/transport/EnetSockets.h"

#include <cstddef>

namespace {
constexpr std::size_t SocketBufferBytes = 256 * 1024;
constexpr enet_uint32 LoopbackHost = 0x7f000001;
}  // namespace

ENetSocket UdpSocket(enet_uint32 host, enet_uint16 port) {
  const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (socket == ENET_SOCKET_NULL) return socket;
  ENetAddress address{};
  address.host = host;
  address.port = port;
  if (enet_socket_bind(socket, &address) != 0) {
    enet_socket_destroy(socket);
    return ENET_SOCKET_NULL;
  }
  enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
  enet_socket_set_option(socket, ENET_SOCKOPT_RCVBUF, SocketBufferBytes);
  enet_socket_set_option(socket, ENET_SOCKOPT_SNDBUF, SocketBufferBytes);
  return socket;
}

ENetSocket LoopbackSocket() { return UdpSocket(ENET_HOST_TO_NET_32(LoopbackHost), 0); }

ENetAddress LoopbackOf(ENetSocket socket) {
  ENetAddress address{};
  enet_socket_get_address(socket, &address);
  address.host = ENET_HOST_TO_NET_32(LoopbackHost);
  return address;
}

int ReceiveDatagram(ENetSocket socket, uint8_t* data, std::size_t size, ENetAddress& from) {
  ENetBuffer buffer{};
  buffer.data = data;
  buffer.dataLength = size;
  // The library gives 0 both for an empty datagram and when none waits, and fills in the sender
  // only for a datagram: an empty one would go uncounted and end the reading of the rest. No
  // system gives the broadcast address as a sender.
  from.host = ENET_HOST_BROADCAST;
  const int got = enet_socket_receive(socket, &from, &buffer, 1);
  return got == 0 && from.host != ENET_HOST_BROADCAST ? -1 : got;
}
