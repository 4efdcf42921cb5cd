// The discovery socket over ENet's portable socket calls.
#include <enet/enet.h>

#include <mutex>
#include <stdexcept>

#include "net/transport/DatagramSocket.h"
#include "net/transport/EnetSockets.h"
#include "platform/network/Network.h"

namespace {

// Moves single UDP datagrams between the caller and an ENet socket, turning the caller's
// host-order IPv4 addresses into ENet's network order and back; ports stay in host order on both
// sides. Open starts the library, prepares the socket and hands it to the object, which owns it
// and closes it when destroyed. Receive is to be called until it returns false: true with no bytes
// still means something was read.
class TEnetDatagramSocket : public TDatagramSocket {
 public:
  explicit TEnetDatagramSocket(ENetSocket socket) : Socket(socket) {}
  ~TEnetDatagramSocket() override { enet_socket_destroy(Socket); }

  void Send(uint32_t address, uint16_t port, const std::vector<uint8_t>& bytes) override {
    ENetAddress to{};
    to.host = ENET_HOST_TO_NET_32(address);
    to.port = port;
    ENetBuffer buffer{};
    buffer.data = const_cast<uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    enet_socket_send(Socket, &to, &buffer, 1);
  }

  bool Receive(uint32_t& address, uint16_t& port, std::vector<uint8_t>& bytes, std::size_t most) override {
    bytes.resize(most);
    ENetAddress from{};
    const int got = ReceiveDatagram(Socket, bytes.data(), bytes.size(), from);
    if (got == 0) return false;
    // An empty datagram, or one too big: read all the same, for the caller to drop and count,
    // so that what came after it is still read this turn.
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    address = ENET_NET_TO_HOST_32(from.host);
    port = from.port;
    return true;
  }

 private:
  ENetSocket Socket;
};

}  // namespace

std::unique_ptr<TDatagramSocket> TDatagramSocket::Open() {
  static std::once_flag started;
  // If the start throws, the flag stays unset and the next Open tries again.
  std::call_once(started, [] {
    StartSockets();
    if (enet_initialize() != 0) throw std::runtime_error("The network library cannot start");
  });
  const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (socket == ENET_SOCKET_NULL) throw std::runtime_error("Cannot open a network socket");
  ENetAddress any{};
  any.host = ENET_HOST_ANY;
  any.port = 0;
  // Non-blocking mode lets Receive report that nothing waits, and sending to a broadcast address
  // needs the option. No object owns the socket yet, so a failure has to close it here.
  if (enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1) != 0 ||
      enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1) != 0 || enet_socket_bind(socket, &any) != 0) {
    enet_socket_destroy(socket);
    throw std::runtime_error("Cannot open a network socket");
  }
  return std::make_unique<TEnetDatagramSocket>(socket);
}
