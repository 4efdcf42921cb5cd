// The transport: packets between this machine and its peers over UDP (ENet), reliable and in
// order, or unreliable and as they come.
// The session owns one; it is serviced from the application's idle turns, never blocking there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Raised on any change of the packets or of what the simulation makes of them; the transport
// sends it with its connection request.
constexpr uint8_t ProtocolVersion = 3;
// Nothing legitimate comes near it; anything bigger is refused before it is read.
constexpr std::size_t MaxPacketBytes = 1200;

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
  // Starts connecting to host:port; raises when the address cannot be resolved. The outcome is a
  // Connected or Disconnected event.
  static std::unique_ptr<TLink> Connect(const std::string& host, uint16_t port);
  virtual ~TLink() = default;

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
  // UDP payload bytes sent so far, the transport's own headers and acknowledgements included.
  virtual uint64_t BytesSent() const = 0;

  // One datagram outside the transport's protocol, from the same socket, to an IPv4 address and
  // port (host byte order): what a STUN server sees is the game's own port.
  virtual void SendDatagram(uint32_t address, uint16_t port, const std::vector<uint8_t>& bytes) = 0;
  // Shown every datagram that arrives, while Poll runs, before the transport reads it; a true
  // answer takes it away from the transport.
  std::function<bool(uint32_t address, uint16_t port, const uint8_t* data, std::size_t size)> OnDatagram;
};
