// The transport over ENet: the only place that speaks to the library.
#include <enet/enet.h>

#include <mutex>
#include <stdexcept>

#include "net/transport/Link.h"

namespace {

// Channel 0 reliable and in order (a lost or reordered datagram is the library's to mend),
// channel 1 unreliable and unsequenced: a packet that overtook another is still read.
constexpr size_t ChannelCount = 2;
constexpr enet_uint8 ReliableChannel = 0, UnreliableChannel = 1;
// Milliseconds a reliable packet may go unacknowledged before the library gives a peer up. The
// session judges silence itself, sooner, from pings that do not queue behind a packet being
// sent again after losses.
constexpr enet_uint32 PeerTimeoutMs = 30000;
constexpr enet_uint32 ConnectTimeoutMs = 5000;

void StartLibrary() {
  static std::once_flag started;
  std::call_once(started, [] {
    if (enet_initialize() != 0) throw std::runtime_error("The network library cannot start");
    std::atexit(enet_deinitialize);
  });
}

class TEnetLink;
// The link whose Poll is running: the library's intercept has no room for it.
thread_local TEnetLink* Polling = nullptr;

class TEnetLink : public TLink {
 public:
  explicit TEnetLink(ENetHost* host) : Host(host) {
    // Refused by the library before the game sees it, and before it is reassembled.
    Host->maximumPacketSize = MaxPacketBytes;
    Host->intercept = Intercept;
  }
  ~TEnetLink() override {
    for (size_t i = 0; i < Host->peerCount; ++i)
      if (Host->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(&Host->peers[i], 0);
    enet_host_flush(Host);
    enet_host_destroy(Host);
  }

  TEvent Poll(uint32_t timeoutMs) override {
    ENetEvent event;
    TEvent result;
    Polling = this;
    const int got = enet_host_service(Host, &event, timeoutMs);
    Polling = nullptr;
    if (got <= 0) return result;
    result.Peer = static_cast<int>(event.peer - Host->peers);
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        enet_peer_timeout(event.peer, 0, PeerTimeoutMs, PeerTimeoutMs);
        // The library drops unreliable packets on purpose while round trips come in above their
        // mean, which a jittery line does all the time, down to every one of them: the inputs and
        // pings that show the game going on would vanish. Without deceleration the throttle only
        // climbs back to full. Both sides set it (the library tells the peer too).
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
        result.Kind = TEvent::Connected;
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        result.Kind = TEvent::Received;
        result.Bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: result.Kind = TEvent::Disconnected; break;
      case ENET_EVENT_TYPE_NONE: break;
    }
    return result;
  }

  void Send(int peer, const std::vector<uint8_t>& bytes, bool reliable) override {
    ENetPeer* target = PeerAt(peer);
    if (!target || target->state != ENET_PEER_STATE_CONNECTED) return;
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(target, reliable ? ReliableChannel : UnreliableChannel, packet) != 0)
      enet_packet_destroy(packet);
  }

  void Flush() override { enet_host_flush(Host); }

  void Disconnect(int peer) override {
    if (ENetPeer* target = PeerAt(peer)) enet_peer_disconnect_later(target, 0);
  }

  uint64_t BytesSent() const override { return Host->totalSentData; }

  void SendDatagram(uint32_t address, uint16_t port, const std::vector<uint8_t>& bytes) override {
    ENetAddress to{};
    to.host = ENET_HOST_TO_NET_32(address);
    to.port = port;
    ENetBuffer buffer{};
    buffer.data = const_cast<uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    enet_socket_send(Host->socket, &to, &buffer, 1);
  }

 private:
  ENetHost* Host;
  static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
    TEnetLink* link = Polling;
    if (!link || link->Host != host || !link->OnDatagram) return 0;
    return link->OnDatagram(ENET_NET_TO_HOST_32(host->receivedAddress.host), host->receivedAddress.port, host->receivedData,
                            host->receivedDataLength)
               ? 1
               : 0;
  }
  ENetPeer* PeerAt(int peer) const {
    if (peer < 0 || static_cast<size_t>(peer) >= Host->peerCount) return nullptr;
    return &Host->peers[peer];
  }
};

}  // namespace

std::unique_ptr<TLink> TLink::Listen(uint16_t port, int maxPeers) {
  StartLibrary();
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  ENetHost* host = enet_host_create(&address, static_cast<size_t>(maxPeers), ChannelCount, 0, 0);
  if (!host) throw std::runtime_error("Cannot listen on port " + std::to_string(port));
  return std::make_unique<TEnetLink>(host);
}

std::unique_ptr<TLink> TLink::Connect(const std::string& hostName, uint16_t port) {
  StartLibrary();
  ENetAddress address{};
  if (enet_address_set_host(&address, hostName.c_str()) != 0)
    throw std::runtime_error("Cannot find host " + hostName);
  address.port = port;
  ENetHost* host = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
  if (!host) throw std::runtime_error("Cannot open a network socket");
  auto link = std::make_unique<TEnetLink>(host);
  ENetPeer* peer = enet_host_connect(host, &address, ChannelCount, ProtocolVersion);
  if (!peer) throw std::runtime_error("Cannot connect to " + hostName + ":" + std::to_string(port));
  enet_peer_timeout(peer, 0, ConnectTimeoutMs, ConnectTimeoutMs);
  return link;
}
