// A small UDP relay for network tests: stands between a guest and a host on 127.0.0.1 and loses,
// duplicates, delays and so reorders datagrams on the way, in both directions, and can cut the
// line for a while.
#pragma once
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "NetTesting.h"

namespace nettest {

// Receives datagrams on two loopback sockets and passes them on through a queue of due times. What
// arrives on Front comes from the guest and leaves from Back to the host; what arrives on Back
// leaves from Front to the guest, so each side sees the relay as its peer. One worker thread does
// this: Receive hands a datagram to Schedule, which drops it or queues one or two copies, and Run
// sends those that are due. While it runs, only the stop flag and the loss count are shared with
// the test's thread.
class TUdpRelay {
 public:
  struct TFaults {
    int LossPercent = 0;
    int DuplicatePercent = 0;
    int MinDelayMs = 0, MaxDelayMs = 0;  // each way, drawn per datagram
    // Everything both ways is lost for OutageMs once this many datagrams have come, whatever
    // pace the two sides keep.
    int OutageAfterDatagrams = 0, OutageMs = 0;
  };

  TUdpRelay(uint16_t hostPort, TFaults faults, uint32_t seed = 1) : Faults(faults), Random(seed) {
    Front = BoundUdpSocket();
    Back = BoundUdpSocket();
    HostAddress = Loopback(hostPort);
    FrontPort = PortOf(Front);
    Worker = std::thread([this] { Run(); });
  }
  ~TUdpRelay() {
    Stopping = true;
    // The worker uses both sockets until it ends, so they are closed only after the join.
    Worker.join();
    ::close(Front);
    ::close(Back);
  }
  TUdpRelay(const TUdpRelay&) = delete;
  TUdpRelay& operator=(const TUdpRelay&) = delete;

  // Where the guest joins.
  uint16_t Port() const { return FrontPort; }
  uint64_t Lost() const { return LostCount; }

 private:
  using TClock = std::chrono::steady_clock;
  struct TDatagram {
    TClock::time_point Due;
    bool ToHost;
    std::vector<uint8_t> Bytes;
  };
  TFaults Faults;
  std::mt19937 Random;
  int Front = -1, Back = -1;
  uint16_t FrontPort = 0;
  sockaddr_in HostAddress{}, GuestAddress{};
  bool GuestKnown = false;
  int Datagrams = 0;
  std::optional<TClock::time_point> OutageStart;
  std::vector<TDatagram> Queue;
  std::atomic<bool> Stopping{false};
  std::atomic<uint64_t> LostCount{0};
  std::thread Worker;

  int Percent() { return std::uniform_int_distribution<int>(0, 99)(Random); }
  bool InOutage() {
    // With OutageAfterDatagrams at 10, the eleventh datagram starts the outage and is itself lost.
    // OutageStart then stays set, so there is just one outage.
    if (Faults.OutageMs == 0 || ++Datagrams <= Faults.OutageAfterDatagrams) return false;
    const auto now = TClock::now();
    if (!OutageStart) OutageStart = now;
    return now - *OutageStart < std::chrono::milliseconds(Faults.OutageMs);
  }
  void Schedule(bool toHost, const std::vector<uint8_t>& bytes) {
    // Percent gives 0 to 99, so a LossPercent of 0 loses nothing and 100 everything. A datagram
    // counts as lost once, before any doubling.
    if (InOutage() || Percent() < Faults.LossPercent) {
      ++LostCount;
      return;
    }
    const int copies = Percent() < Faults.DuplicatePercent ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      // Each copy draws its own delay, so the two can arrive apart. MinDelayMs must not exceed
      // MaxDelayMs.
      const int delay = std::uniform_int_distribution<int>(Faults.MinDelayMs, Faults.MaxDelayMs)(Random);
      Queue.push_back({TClock::now() + std::chrono::milliseconds(delay), toHost, bytes});
    }
  }
  void Receive(int fd, bool toHost) {
    uint8_t buffer[65536];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) return;
    if (toHost) {
      // Taken anew from each datagram, so replies follow a guest that changes its port.
      GuestAddress = from;
      GuestKnown = true;
    }
    Schedule(toHost, std::vector<uint8_t>(buffer, buffer + got));
  }
  void Run() {
    while (!Stopping) {
      pollfd fds[2] = {{Front, POLLIN, 0}, {Back, POLLIN, 0}};
      ::poll(fds, 2, 1);
      if (fds[0].revents & POLLIN) Receive(Front, true);
      if (fds[1].revents & POLLIN) Receive(Back, false);
      const auto now = TClock::now();
      for (auto it = Queue.begin(); it != Queue.end();) {
        if (it->Due > now) {
          ++it;
          continue;
        }
        // A host datagram that falls due before any guest has sent is dropped here without
        // counting as lost.
        if (it->ToHost)
          ::sendto(Back, it->Bytes.data(), it->Bytes.size(), 0, reinterpret_cast<const sockaddr*>(&HostAddress), sizeof HostAddress);
        else if (GuestKnown)
          ::sendto(Front, it->Bytes.data(), it->Bytes.size(), 0, reinterpret_cast<const sockaddr*>(&GuestAddress), sizeof GuestAddress);
        it = Queue.erase(it);
      }
    }
  }
};

}  // namespace nettest
