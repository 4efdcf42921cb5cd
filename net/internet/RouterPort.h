// The home router's side: a UDP port mapping asked for through UPnP IGD, else NAT-PMP, each
// given a couple of seconds; renewed and removed on request. Blocks: it runs off the frame loop.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

struct TRouterAnswer {
  bool Mapped = false;
  std::string ExternalAddress;  // as the router wrote it, unchecked
  uint16_t ExternalPort = 0;
};

class TRouterPort {
 public:
  // A router that has not answered within `budget` counts as none; each protocol gets its own.
  TRouterPort(uint16_t port, std::chrono::milliseconds budget);
  ~TRouterPort();
  TRouterPort(const TRouterPort&) = delete;
  TRouterPort& operator=(const TRouterPort&) = delete;

  TRouterAnswer Open(uint32_t leaseSeconds);
  // Asks again for the mapping `Open` made, so its lease starts afresh.
  void Renew(uint32_t leaseSeconds);
  // Removes the mapping `Open` made, if any.
  void Close();

 private:
  struct TState;
  std::unique_ptr<TState> State;
};
