// The transport: packets between this machine and its peers over UDP (ENet), reliable and in
// order, or unreliable and as they come, every datagram sealed under the keys the join agreed.
// The session owns one; it is serviced from the application's idle turns, never blocking there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Raised on any change of the packets or of what the simulation makes of them; the transport
// sends it with its connection request.
constexpr uint8_t ProtocolVersion = 5;
// Nothing legitimate comes near it; anything bigger is refused before it is read.
constexpr std::size_t MaxPacketBytes = 1200;

// What a session seals its datagrams with (net/Crypto.h makes them): the transport reads nothing
// from a remote endpoint that its seal does not open.
class TDatagramSeal {
 public:
  virtual ~TDatagramSeal() = default;
  virtual void Seal(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out) = 0;
  // False for a datagram forged, altered, replayed, or of another session.
  virtual bool Open(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out) = 0;
};

class TLink {
 public:
  struct TEvent {
    enum TKind : uint8_t { None, Connected, Received, Disconnected };
    TKind Kind = None;
    int Peer = -1;
    std::vector<uint8_t> Bytes;  // Received
  };

  // Waits for peers on the port of every local address; `maxPeers` connections at once (one more
  // than the game takes, so a second guest can be told why it is refused). Raises when the port
  // cannot be bound.
  static std::unique_ptr<TLink> Listen(uint16_t port, int maxPeers);
  // A link on a port the system picks, for a guest: it joins by datagrams, then connects.
  static std::unique_ptr<TLink> Open();
  // A host name's IPv4 address (host byte order); raises when it cannot be resolved.
  static uint32_t Resolve(const std::string& host);
  virtual ~TLink() = default;

  // From now on every datagram to and from this endpoint is sealed with `seal`, in place of any
  // earlier one; nothing unsealed from it reaches the transport.
  virtual void Seal(uint32_t address, uint16_t port, std::unique_ptr<TDatagramSeal> seal) = 0;
  // Starts connecting to a sealed endpoint. The outcome is a Connected or Disconnected event.
  virtual void Connect(uint32_t address, uint16_t port) = 0;
  // The remote endpoint a peer speaks from, and the datagrams dropped unread so far: from no
  // sealed endpoint, forged, replayed, or of another session.
  virtual std::pair<uint32_t, uint16_t> Endpoint(int peer) const = 0;
  virtual uint32_t Dropped() const = 0;

  // The next event, waiting at most `timeoutMs` for one (0: only what has already arrived).
  // Sends what is queued on the way.
  virtual TEvent Poll(uint32_t timeoutMs) = 0;
  // Reliable packets arrive once and in order. An unreliable one may be lost or overtaken, never
  // waits behind a reliable one that is being sent again, and is never dropped by the transport
  // on purpose (the session's inputs and pings, which must get through as soon as the line lets
  // them).
  virtual void Send(int peer, const std::vector<uint8_t>& bytes, bool reliable) = 0;
  // Sends what is queued now.
  virtual void Flush() = 0;
  // Ends the connection once what is queued for it has gone.
  virtual void Disconnect(int peer) = 0;
  // The transport's smoothed round trip to a connected peer, in milliseconds.
  virtual uint32_t RoundTripMs(int peer) const = 0;
  // UDP payload bytes sent so far, the transport's own headers and acknowledgements included.
  virtual uint64_t BytesSent() const = 0;

  // One datagram outside the transport's protocol, from the same socket, to an IPv4 address and
  // port (host byte order): what a STUN server sees is the game's own port.
  virtual void SendDatagram(uint32_t address, uint16_t port, const std::vector<uint8_t>& bytes) = 0;
  // Shown every datagram that arrives, while Poll runs, before the transport reads it; a true
  // answer takes it away from the transport. It may seal the endpoint it came from.
  std::function<bool(uint32_t address, uint16_t port, const uint8_t* data, std::size_t size)> OnDatagram;
  // Set by a host: asked, while Poll runs, for the packet in that version's own format that tells
  // a guest of an older version (which connects unsealed) why it is refused. Unset, such a guest
  // is dropped unread like any stranger.
  std::function<std::vector<uint8_t>(uint32_t address, uint16_t port, uint8_t version)> RefuseOlder;
};
