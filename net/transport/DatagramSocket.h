// A plain UDP socket beside the transport's, for discovery: it may broadcast, and it never blocks.
// The join screen's search owns one while it looks for games.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class TDatagramSocket {
 public:
  // On a port the system chooses, every local address; raises when none can be opened.
  static std::unique_ptr<TDatagramSocket> Open();
  virtual ~TDatagramSocket() = default;
  // To an IPv4 address and port (host byte order), a broadcast address too.
  virtual void Send(uint32_t address, uint16_t port, const std::vector<uint8_t>& bytes) = 0;
  // The next datagram that has arrived, at most `most` bytes of it (none of an empty one or of one
  // longer than that); false when none is waiting.
  virtual bool Receive(uint32_t& address, uint16_t& port, std::vector<uint8_t>& bytes, std::size_t most) = 0;
};
