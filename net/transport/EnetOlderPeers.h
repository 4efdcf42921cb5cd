// Guests of an older protocol version, which connect with the library's own handshake, unsealed:
// a host of their own, apart from the session's, hears them out only to tell them why they are
// refused. Nothing it reads reaches the session's host, and it answers few at a time, briefly.
#pragma once
#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The version a datagram asks for when it is an older guest's connection request, exactly as the
// library sends one; nullopt for anything else (the current version's peers never send one).
std::optional<uint8_t> OlderConnectVersion(const uint8_t* data, std::size_t size);

class TOlderPeers {
 public:
  // The packet, in that version's own format, that tells a guest of `version` why it is refused.
  using TRefusal = std::function<std::vector<uint8_t>(const ENetAddress& from, uint8_t version)>;
  // Puts one datagram on the link's real socket.
  using TSend = std::function<void(const ENetAddress& to, const uint8_t* data, std::size_t size)>;
  // Raises when its loopback host cannot be made.
  TOlderPeers(TRefusal refusal, TSend send);
  ~TOlderPeers();
  TOlderPeers(const TOlderPeers&) = delete;
  TOlderPeers& operator=(const TOlderPeers&) = delete;

  // Called by the link for a datagram from an endpoint no seal covers: true when it was an older
  // guest's and is taken.
  bool Offer(const ENetAddress& from, const uint8_t* data, std::size_t size);
  // Called on each of the link's turns: runs the handshakes, refuses whoever connected and sends
  // what the library queued for them.
  void Service();

 private:
  struct TTunnel {
    ENetAddress Remote;
    ENetSocket Local;
    ENetAddress LocalAddress;
    enet_uint32 Since;
  };
  TRefusal Refusal;
  TSend SendOuter;
  ENetHost* Host = nullptr;
  ENetAddress HostAddress{};
  std::vector<TTunnel> Tunnels;
  std::vector<uint8_t> Buffer;

  void Forget(const ENetAddress& local);
  static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent* event);
};
