// The transport over ENet: the only place that speaks to the library. The library's own socket
// talks only to the loopback, where each remote endpoint stands as a socket of its own; every
// datagram between that socket and the remote passes through here, sealed on the real socket.
// So whatever the library reads came from the holder of the session's keys, exactly once.
#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>

#include "net/transport/EnetOlderPeers.h"
#include "net/transport/EnetSockets.h"
#include "net/transport/Link.h"
#include "platform/network/Network.h"

namespace {

// Milliseconds a reliable packet may go unacknowledged before the library gives a peer up. The
// session judges silence itself, sooner, from pings that do not queue behind a packet being
// sent again after losses.
constexpr enet_uint32 PeerTimeoutMs = 30000;
constexpr enet_uint32 ConnectTimeoutMs = 5000;
// Sealed endpoints at once: the guest, and a few who joined and have not connected yet. One not
// heard from for longer than the library waits for a peer is forgotten.
constexpr size_t MaxTunnels = 8;
constexpr enet_uint32 TunnelIdleMs = PeerTimeoutMs + 5000;
constexpr int MaxDatagramsPerTurn = 256;

void StartLibrary() {
  static std::once_flag started;
  std::call_once(started, [] {
    StartSockets();
    if (enet_initialize() != 0) throw std::runtime_error("The network library cannot start");
    std::atexit(enet_deinitialize);
  });
}

class TEnetLink;
// The link whose Poll is running: the library's intercept has no room for it.
thread_local TEnetLink* Polling = nullptr;

class TEnetLink : public TLink {
 public:
  TEnetLink(ENetSocket outer, size_t maxPeers) : Outer(outer) {
    ENetAddress loopback{};
    loopback.host = ENET_HOST_TO_NET_32(0x7f000001);
    Host = enet_host_create(&loopback, maxPeers, ChannelCount, 0, 0);
    if (!Host) {
      enet_socket_destroy(Outer);
      throw std::runtime_error("Cannot open a network socket");
    }
    HostAddress = LoopbackOf(Host->socket);
    // Refused by the library before the game sees it, and before it is reassembled.
    Host->maximumPacketSize = MaxPacketBytes;
    Host->intercept = Intercept;
  }
  ~TEnetLink() override {
    Older.reset();
    for (size_t i = 0; i < Host->peerCount; ++i)
      if (Host->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(&Host->peers[i], 0);
    enet_host_flush(Host);
    SendOut();
    enet_host_destroy(Host);
    for (TTunnel& tunnel : Tunnels) enet_socket_destroy(tunnel.Local);
    enet_socket_destroy(Outer);
  }

  TEvent Poll(uint32_t timeoutMs) override {
    const enet_uint32 deadline = enet_time_get() + timeoutMs;
    for (;;) {
      TakeIn();
      ENetEvent event;
      Polling = this;
      const int got = enet_host_service(Host, &event, 0);
      Polling = nullptr;
      SendOut();
      if (Older) Older->Service();
      if (got > 0) return Convert(event);
      const enet_uint32 now = enet_time_get();
      if (static_cast<int32_t>(deadline - now) <= 0) return {};
      Wait(deadline - now);
    }
  }

  void Send(int peer, const std::vector<uint8_t>& bytes, bool reliable) override {
    ENetPeer* target = PeerAt(peer);
    if (!target || target->state != ENET_PEER_STATE_CONNECTED) return;
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(target, reliable ? ReliableChannel : UnreliableChannel, packet) != 0)
      enet_packet_destroy(packet);
  }

  void Flush() override {
    enet_host_flush(Host);
    SendOut();
  }

  void Disconnect(int peer) override {
    if (ENetPeer* target = PeerAt(peer)) enet_peer_disconnect_later(target, 0);
  }

  uint32_t RoundTripMs(int peer) const override {
    const ENetPeer* target = PeerAt(peer);
    return target ? target->roundTripTime : 0;
  }

  uint64_t BytesSent() const override { return Sent; }

  void SendDatagram(uint32_t address, uint16_t port, const std::vector<uint8_t>& bytes) override {
    ENetAddress to{};
    to.host = ENET_HOST_TO_NET_32(address);
    to.port = port;
    SendOuter(to, bytes.data(), bytes.size());
  }

  void Seal(uint32_t address, uint16_t port, std::unique_ptr<TDatagramSeal> seal) override {
    ENetAddress remote{};
    remote.host = ENET_HOST_TO_NET_32(address);
    remote.port = port;
    if (TTunnel* tunnel = Find(remote)) {
      tunnel->Seal = std::move(seal);
      tunnel->LastHeard = enet_time_get();
      return;
    }
    if (Tunnels.size() >= MaxTunnels) {
      // The one heard from longest ago makes room.
      const auto oldest = std::min_element(Tunnels.begin(), Tunnels.end(), [](const TTunnel& a, const TTunnel& b) {
        return static_cast<int32_t>(a.LastHeard - b.LastHeard) < 0;
      });
      enet_socket_destroy(oldest->Local);
      Tunnels.erase(oldest);
    }
    const ENetSocket local = LoopbackSocket();
    if (local == ENET_SOCKET_NULL) throw std::runtime_error("Cannot open a network socket");
    Tunnels.push_back({remote, local, LoopbackOf(local), std::move(seal), enet_time_get()});
  }

  void Connect(uint32_t address, uint16_t port) override {
    ENetAddress remote{};
    remote.host = ENET_HOST_TO_NET_32(address);
    remote.port = port;
    const TTunnel* tunnel = Find(remote);
    ENetPeer* peer = tunnel ? enet_host_connect(Host, &tunnel->LocalAddress, ChannelCount, ProtocolVersion) : nullptr;
    if (!peer) throw std::runtime_error("Cannot connect to the host");
    enet_peer_timeout(peer, 0, ConnectTimeoutMs, ConnectTimeoutMs);
  }

  std::pair<uint32_t, uint16_t> Endpoint(int peer) const override {
    const ENetPeer* target = PeerAt(peer);
    for (const TTunnel& tunnel : Tunnels)
      if (target && SameAddress(tunnel.LocalAddress, target->address))
        return {ENET_NET_TO_HOST_32(tunnel.Remote.host), tunnel.Remote.port};
    return {0, 0};
  }

  uint32_t Dropped() const override { return DroppedCount; }

 private:
  struct TTunnel {
    ENetAddress Remote;        // where the peer really is
    ENetSocket Local;          // the peer as the library sees it
    ENetAddress LocalAddress;
    std::unique_ptr<TDatagramSeal> Seal;
    enet_uint32 LastHeard;
  };
  ENetSocket Outer;
  ENetHost* Host = nullptr;
  ENetAddress HostAddress{};
  std::vector<TTunnel> Tunnels;
  std::unique_ptr<TOlderPeers> Older;
  std::array<uint8_t, ENET_PROTOCOL_MAXIMUM_MTU + 256> Buffer{};
  std::vector<uint8_t> Opened, Sealed;
  uint64_t Sent = 0;
  uint32_t DroppedCount = 0;

  TTunnel* Find(const ENetAddress& remote) {
    for (TTunnel& tunnel : Tunnels)
      if (SameAddress(tunnel.Remote, remote)) return &tunnel;
    return nullptr;
  }

  void SendOuter(const ENetAddress& to, const uint8_t* data, size_t size) {
    ENetBuffer buffer{};
    buffer.data = const_cast<uint8_t*>(data);
    buffer.dataLength = size;
    if (enet_socket_send(Outer, &to, &buffer, 1) > 0) Sent += size;
  }

  // The real socket's datagrams: offered to the session, else opened and handed to the library
  // from the sender's loopback socket.
  void TakeIn() {
    const enet_uint32 now = enet_time_get();
    for (int i = 0; i < MaxDatagramsPerTurn; ++i) {
      ENetAddress from{};
      const int got = ReceiveDatagram(Outer, Buffer.data(), Buffer.size(), from);
      if (got == 0) break;
      if (got < 0) {  // too big for any of ours, or an error the system reported for one
        ++DroppedCount;
        continue;
      }
      const size_t size = static_cast<size_t>(got);
      if (OnDatagram && OnDatagram(ENET_NET_TO_HOST_32(from.host), from.port, Buffer.data(), size)) continue;
      TTunnel* tunnel = Find(from);
      if (!tunnel && TakenByOlder(from, size)) continue;
      if (!tunnel || !tunnel->Seal || !tunnel->Seal->Open(Buffer.data(), size, Opened)) {
        ++DroppedCount;
        continue;
      }
      tunnel->LastHeard = now;
      ENetBuffer opened{};
      opened.data = Opened.data();
      opened.dataLength = Opened.size();
      enet_socket_send(tunnel->Local, &HostAddress, &opened, 1);
    }
    std::erase_if(Tunnels, [&](const TTunnel& tunnel) {
      if (static_cast<int32_t>(now - tunnel.LastHeard) < static_cast<int32_t>(TunnelIdleMs)) return false;
      enet_socket_destroy(tunnel.Local);
      return true;
    });
  }

  // A guest of an older version speaks the library's protocol unsealed, to a host of its own that
  // only tells it why it is refused; made when the first one comes.
  bool TakenByOlder(const ENetAddress& from, size_t size) {
    if (!RefuseOlder) return false;
    if (!Older) {
      if (!OlderConnectVersion(Buffer.data(), size)) return false;
      try {
        Older = std::make_unique<TOlderPeers>(
            [this](const ENetAddress& remote, uint8_t version) {
              return RefuseOlder(ENET_NET_TO_HOST_32(remote.host), remote.port, version);
            },
            [this](const ENetAddress& to, const uint8_t* data, size_t bytes) { SendOuter(to, data, bytes); });
      } catch (const std::runtime_error&) {
        // No host of their own to be had: the older guest goes unanswered, as a stranger does, and
        // the session plays on.
        return false;
      }
    }
    return Older->Offer(from, Buffer.data(), size);
  }

  // What the library sent to each loopback socket goes out sealed to its remote.
  void SendOut() {
    for (TTunnel& tunnel : Tunnels)
      for (int i = 0; i < MaxDatagramsPerTurn; ++i) {
        ENetAddress from{};
        const int got = ReceiveDatagram(tunnel.Local, Buffer.data(), Buffer.size(), from);
        if (got == 0) break;
        if (got < 0 || !SameAddress(from, HostAddress) || !tunnel.Seal) continue;
        tunnel.Seal->Seal(Buffer.data(), static_cast<size_t>(got), Sealed);
        SendOuter(tunnel.Remote, Sealed.data(), Sealed.size());
      }
  }

  void Wait(enet_uint32 ms) {
    ENetSocketSet readable;
    ENET_SOCKETSET_EMPTY(readable);
    ENetSocket highest = Outer;
    ENET_SOCKETSET_ADD(readable, Outer);
    for (const TTunnel& tunnel : Tunnels) {
      ENET_SOCKETSET_ADD(readable, tunnel.Local);
      highest = std::max(highest, tunnel.Local);
    }
    enet_socketset_select(highest, &readable, nullptr, ms);
  }

  TEvent Convert(ENetEvent& event) {
    TEvent result;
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
      case ENET_EVENT_TYPE_DISCONNECT: {
        result.Kind = TEvent::Disconnected;
        // The endpoint joins afresh if it comes back.
        std::erase_if(Tunnels, [&](const TTunnel& tunnel) {
          if (!SameAddress(tunnel.LocalAddress, event.peer->address)) return false;
          enet_socket_destroy(tunnel.Local);
          return true;
        });
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
    return result;
  }

  // Only the loopback sockets of sealed endpoints speak to the library's socket.
  static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
    TEnetLink* link = Polling;
    if (!link || link->Host != host) return 0;
    for (const TTunnel& tunnel : link->Tunnels)
      if (SameAddress(tunnel.LocalAddress, host->receivedAddress)) return 0;
    ++link->DroppedCount;
    return 1;
  }
  ENetPeer* PeerAt(int peer) const {
    if (peer < 0 || static_cast<size_t>(peer) >= Host->peerCount) return nullptr;
    return &Host->peers[peer];
  }
};

}  // namespace

std::unique_ptr<TLink> TLink::Listen(uint16_t port, int maxPeers) {
  StartLibrary();
  const ENetSocket outer = UdpSocket(ENET_HOST_ANY, port);
  if (outer == ENET_SOCKET_NULL) throw std::runtime_error("Cannot listen on port " + std::to_string(port));
  // Players on this network look for games by broadcast; the answer leaves from here.
  enet_socket_set_option(outer, ENET_SOCKOPT_BROADCAST, 1);
  return std::make_unique<TEnetLink>(outer, static_cast<size_t>(maxPeers));
}

std::unique_ptr<TLink> TLink::Open() {
  StartLibrary();
  const ENetSocket outer = UdpSocket(ENET_HOST_ANY, 0);
  if (outer == ENET_SOCKET_NULL) throw std::runtime_error("Cannot open a network socket");
  enet_socket_set_option(outer, ENET_SOCKOPT_BROADCAST, 1);
  return std::make_unique<TEnetLink>(outer, 1);
}

uint32_t TLink::Resolve(const std::string& hostName) {
  StartLibrary();
  ENetAddress address{};
  if (enet_address_set_host(&address, hostName.c_str()) != 0) throw std::runtime_error("Cannot find host " + hostName);
  return ENET_NET_TO_HOST_32(address.host);
}
