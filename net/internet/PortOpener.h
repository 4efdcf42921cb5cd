// Asks, beside the frame loop, for the host's port to be opened and for its public address:
// the router first, then a STUN server when one is given and needed. The STUN request leaves
// from the game's own socket, so the frame loop carries the datagrams both ways.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/internet/Endpoint.h"
#include "net/internet/Stun.h"

struct TInternetOptions {
  uint16_t Port = 0;          // the game's UDP port
  bool AskRouter = true;
  std::string StunHost;       // empty: no outside server is contacted
  uint16_t StunPort = DefaultStunPort;
  std::string JoinCode;       // in every line that says how to join
};

class TPortOpener {
 public:
  // Starts asking at once, on a thread of its own.
  explicit TPortOpener(const TInternetOptions& options);
  // Removes the mapping, waiting for the router's answer a moment at most.
  ~TPortOpener();
  TPortOpener(const TPortOpener&) = delete;
  TPortOpener& operator=(const TPortOpener&) = delete;

  // A datagram that reached the game's socket; true when it is the STUN server's, taken here.
  bool Offer(const TEndpoint& from, const uint8_t* data, std::size_t size);
  using TSend = std::function<void(const TEndpoint& to, const std::vector<uint8_t>& bytes)>;
  // From the frame loop, never blocking: sends the requests waiting to go, returns the lines
  // that are ready to show.
  std::vector<std::string> Pump(const TSend& send);

 private:
  TInternetOptions Options;
  std::mutex Lock;
  std::condition_variable Wake;
  bool Stopping = false;
  std::optional<TEndpoint> StunServer;          // set while an answer is awaited
  std::deque<std::vector<uint8_t>> Outbox;      // requests for the frame loop to send
  std::deque<std::vector<uint8_t>> Inbox;       // the server's datagrams, bounded
  std::vector<std::string> Lines;
  std::thread Worker;

  void Run();
  TStunAnswer AskStun();
  // Waits until stopping or `until`; true when stopping.
  bool WaitUntilStopping(std::chrono::steady_clock::time_point until);
};
