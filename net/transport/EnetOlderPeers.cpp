// Refusing guests of an older version with the reason, in words their own version reads.
#include "net/transport/EnetOlderPeers.h"

#include <enet/protocol.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "net/transport/EnetSockets.h"
#include "net/transport/Link.h"

namespace {

// Two at once, each for a few seconds: a flood of requests from forged addresses gets a handful
// of datagrams a second back, none larger than a request.
constexpr std::size_t MaxOlderPeers = 2;
constexpr enet_uint32 OlderPeerTimeoutMs = 5000;
// Counted from the tunnel's creation, not from the last datagram, so a guest that keeps sending
// still gives up its place.
constexpr enet_uint32 TunnelLifeMs = 10000;
constexpr int MaxEventsPerTurn = 16;
// A request as the library sends one: its header with the time sent, and the command alone.
constexpr std::size_t ConnectBytes = sizeof(ENetProtocolHeader) + sizeof(ENetProtocolConnect);

// The intercept callback receives only the host, so Service leaves the object here while it runs
// the library.
thread_local TOlderPeers* Servicing = nullptr;

}  // namespace

std::optional<uint8_t> OlderConnectVersion(const uint8_t* data, std::size_t size) {
  if (size != ConnectBytes) return std::nullopt;
  ENetProtocolHeader header;
  ENetProtocolConnect connect;
  std::memcpy(&header, data, sizeof header);
  std::memcpy(&connect, data + sizeof header, sizeof connect);
  const enet_uint16 peerId = ENET_NET_TO_HOST_16(header.peerID);
  // A peer with no number yet sends all ones in the low bits. With 0x8FFF those bits are 0xFFF and
  // the flags are 0x8000, time sent and nothing else, so it passes; 0xCFFF also has the compressed
  // flag and does not.
  const bool fromNoPeer = (peerId & ENET_PROTOCOL_MAXIMUM_PEER_ID) == ENET_PROTOCOL_MAXIMUM_PEER_ID;
  const bool plain = (peerId & ENET_PROTOCOL_HEADER_FLAG_MASK) == ENET_PROTOCOL_HEADER_FLAG_SENT_TIME;
  constexpr int ConnectCommand = ENET_PROTOCOL_COMMAND_CONNECT | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
  if (!fromNoPeer || !plain || connect.header.command != ConnectCommand) return std::nullopt;
  // Every version asks with its number as the request's data.
  const enet_uint32 version = ENET_NET_TO_HOST_32(connect.data);
  // With ProtocolVersion 5 only 1 to 4 pass, which also makes the narrowing to one byte lossless.
  if (version == 0 || version >= ProtocolVersion) return std::nullopt;
  return static_cast<uint8_t>(version);
}

TOlderPeers::TOlderPeers(TRefusal refusal, TSend send)
    : Refusal(std::move(refusal)), SendOuter(std::move(send)), Buffer(ENET_PROTOCOL_MAXIMUM_MTU + 256) {
  ENetAddress loopback{};
  loopback.host = ENET_HOST_TO_NET_32(0x7f000001);
  Host = enet_host_create(&loopback, MaxOlderPeers, ChannelCount, 0, 0);
  if (!Host) throw std::runtime_error("Cannot open a network socket");
  // The port was left 0 for the system to choose, so the real one has to be read back before
  // anything can be sent to the host.
  HostAddress = LoopbackOf(Host->socket);
  Host->maximumPacketSize = MaxPacketBytes;
  Host->intercept = Intercept;
}

TOlderPeers::~TOlderPeers() {
  enet_host_destroy(Host);
  for (const TTunnel& tunnel : Tunnels) enet_socket_destroy(tunnel.Local);
}

bool TOlderPeers::Offer(const ENetAddress& from, const uint8_t* data, std::size_t size) {
  auto tunnel = std::find_if(Tunnels.begin(), Tunnels.end(), [&](const TTunnel& t) { return SameAddress(t.Remote, from); });
  if (tunnel == Tunnels.end()) {
    // Only an unknown endpoint has to open with a request; what follows from it, such as
    // acknowledgements, is passed on whatever its form. With two tunnels open, a third guest gets
    // false until one closes.
    if (!OlderConnectVersion(data, size) || Tunnels.size() >= MaxOlderPeers) return false;
    const ENetSocket local = LoopbackSocket();
    if (local == ENET_SOCKET_NULL) return false;
    Tunnels.push_back({from, local, LoopbackOf(local), enet_time_get()});
    tunnel = Tunnels.end() - 1;
  }
  ENetBuffer buffer{};
  buffer.data = const_cast<uint8_t*>(data);
  buffer.dataLength = size;
  // Sending from the tunnel's own socket gives each guest a distinct loopback address, by which
  // the library tells them apart.
  enet_socket_send(tunnel->Local, &HostAddress, &buffer, 1);
  return true;
}

void TOlderPeers::Service() {
  // The library sets a peer's timeouts back to its own when it frees the peer.
  for (std::size_t i = 0; i < Host->peerCount; ++i) enet_peer_timeout(&Host->peers[i], 0, OlderPeerTimeoutMs, OlderPeerTimeoutMs);
  ENetEvent event;
  Servicing = this;
  for (int turn = 0; turn < MaxEventsPerTurn && enet_host_service(Host, &event, 0) > 0; ++turn) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        // The library knows the guest by its loopback address; the tunnel gives back the real one
        // for Refusal.
        const auto tunnel = std::find_if(Tunnels.begin(), Tunnels.end(),
                                         [&](const TTunnel& t) { return SameAddress(t.LocalAddress, event.peer->address); });
        // Checked again because Offer looks at the version only when it makes the tunnel, and the
        // cast below needs a value that fits a byte.
        const bool older = event.data > 0 && event.data < ProtocolVersion;
        const std::vector<uint8_t> bytes = tunnel == Tunnels.end() || !older
                                               ? std::vector<uint8_t>{}
                                               : Refusal(tunnel->Remote, static_cast<uint8_t>(event.data));
        ENetPacket* packet = bytes.empty() ? nullptr : enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        // A successful send hands the packet to the library; after a failed one it is still ours
        // to free.
        if (packet && enet_peer_send(event.peer, ReliableChannel, packet) != 0) enet_packet_destroy(packet);
        // Waits for the queued refusal to be acknowledged before disconnecting; an immediate
        // disconnect would discard it.
        enet_peer_disconnect_later(event.peer, 0);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: enet_packet_destroy(event.packet); break;
      case ENET_EVENT_TYPE_DISCONNECT: Forget(event.peer->address); break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  Servicing = nullptr;
  // Runs after the library's turn, so replies it has just written to the loopback sockets leave in
  // the same call. Datagrams from a sender other than the host's socket are read and discarded,
  // and what exceeds the limit waits for the next turn.
  for (const TTunnel& tunnel : Tunnels)
    for (int i = 0; i < MaxEventsPerTurn; ++i) {
      ENetAddress from{};
      const int got = ReceiveDatagram(tunnel.Local, Buffer.data(), Buffer.size(), from);
      if (got == 0) break;
      if (got > 0 && SameAddress(from, HostAddress)) SendOuter(tunnel.Remote, Buffer.data(), static_cast<std::size_t>(got));
    }
  const enet_uint32 now = enet_time_get();
  std::erase_if(Tunnels, [&](const TTunnel& tunnel) {
    // The signed difference holds when the millisecond clock wraps: made at 0xFFFFFF00 and checked
    // at 500, a tunnel is 756 ms old and stays.
    if (static_cast<int32_t>(now - tunnel.Since) < static_cast<int32_t>(TunnelLifeMs)) return false;
    enet_socket_destroy(tunnel.Local);
    return true;
  });
}

void TOlderPeers::Forget(const ENetAddress& local) {
  std::erase_if(Tunnels, [&](const TTunnel& tunnel) {
    if (!SameAddress(tunnel.LocalAddress, local)) return false;
    enet_socket_destroy(tunnel.Local);
    return true;
  });
}

// Only the loopback sockets of older guests speak to this host.
int ENET_CALLBACK TOlderPeers::Intercept(ENetHost* host, ENetEvent*) {
  const TOlderPeers* older = Servicing;
  // Returning 1 tells the library the datagram is dealt with, so it is dropped; 0 lets it be read
  // as usual.
  if (!older || older->Host != host) return 1;
  for (const TTunnel& tunnel : older->Tunnels)
    if (SameAddress(tunnel.LocalAddress, host->receivedAddress)) return 0;
  return 1;
}
