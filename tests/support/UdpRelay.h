// A small UDP relay for network tests: stands between a guest and a host on 127.0.0.1 and loses,
// duplicates, delays and so reorders datagrams on the way, in both directions (the first one to the
// host longer, if asked), can cut the line
// for a while, and can forge datagrams to the host from the guest's address, as a third party on
// the line could.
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

class TUdpRelay {
 public:
  struct TFaults {
    int LossPercent = 0;
    int DuplicatePercent = 0;
    int MinDelayMs = 0, MaxDelayMs = 0;  // each way, drawn per datagram
    // The first datagram to the host waits this much longer: a line waking up, an address being
    // resolved across it.
    int FirstDelayMs = 0;
    // Everything both ways is lost for OutageMs once this many datagrams have come, whatever
    // pace the two sides keep.
    int OutageAfterDatagrams = 0, OutageMs = 0;
    // Of the datagrams to the host numbered from ForgeFrom up to ForgeUntil, each sealed one (its
    // first bytes "VS") is followed by four forgeries: itself with a bit flipped, with bytes
    // replaced, spliced with the one before it, and one from 30 before sent again.
    int ForgeFrom = 0, ForgeUntil = 0;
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
  uint64_t Forged() const { return ForgedCount; }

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
  std::atomic<uint64_t> ForgedCount{0};
  int ToHost = 0;
  bool WokenUp = false;
  std::vector<std::vector<uint8_t>> Captured;  // the sealed datagrams to the host so far
  std::thread Worker;

  int Percent() { return std::uniform_int_distribution<int>(0, 99)(Random); }
  bool InOutage() {
    if (Faults.OutageMs == 0 || ++Datagrams <= Faults.OutageAfterDatagrams) return false;
    const auto now = TClock::now();
    if (!OutageStart) OutageStart = now;
    return now - *OutageStart < std::chrono::milliseconds(Faults.OutageMs);
  }
  void Schedule(bool toHost, const std::vector<uint8_t>& bytes) {
    if (InOutage() || Percent() < Faults.LossPercent) {
      ++LostCount;
      return;
    }
    const int copies = Percent() < Faults.DuplicatePercent ? 2 : 1;
    const int wakeUp = toHost && !WokenUp ? Faults.FirstDelayMs : 0;
    WokenUp = WokenUp || toHost;
    for (int copy = 0; copy < copies; ++copy) {
      const int delay = wakeUp + std::uniform_int_distribution<int>(Faults.MinDelayMs, Faults.MaxDelayMs)(Random);
      Queue.push_back({TClock::now() + std::chrono::milliseconds(delay), toHost, bytes});
    }
  }
  void SendToHost(const std::vector<uint8_t>& bytes) {
    ::sendto(Back, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&HostAddress), sizeof HostAddress);
  }
  void Forge(const std::vector<uint8_t>& bytes) {
    ++ToHost;
    if (bytes.size() < 16 || bytes[0] != 'V' || bytes[1] != 'S') return;
    Captured.push_back(bytes);
    if (ToHost < Faults.ForgeFrom || ToHost >= Faults.ForgeUntil || Captured.size() < 31) return;
    std::vector<uint8_t> flipped = bytes, replaced = bytes, spliced = Captured[Captured.size() - 2];
    flipped[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(Random)] ^= 1 << (Random() % 8);
    const std::size_t at = std::uniform_int_distribution<std::size_t>(2, bytes.size() - 4)(Random);
    for (std::size_t i = at; i < at + 4; ++i) replaced[i] = static_cast<uint8_t>(~replaced[i]);
    spliced.resize(std::min(spliced.size(), bytes.size()) / 2);
    spliced.insert(spliced.end(), bytes.begin() + static_cast<std::ptrdiff_t>(spliced.size()), bytes.end());
    for (const auto& forged : {flipped, replaced, spliced, Captured[Captured.size() - 31]}) SendToHost(forged);
    ForgedCount += 4;
  }
  void Receive(int fd, bool toHost) {
    uint8_t buffer[65536];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) return;
    if (toHost) {
      GuestAddress = from;
      GuestKnown = true;
    }
    Schedule(toHost, std::vector<uint8_t>(buffer, buffer + got));
    if (toHost && Faults.ForgeUntil > 0) Forge(std::vector<uint8_t>(buffer, buffer + got));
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
        if (it->ToHost)
          SendToHost(it->Bytes);
        else if (GuestKnown)
          ::sendto(Front, it->Bytes.data(), it->Bytes.size(), 0, reinterpret_cast<const sockaddr*>(&GuestAddress), sizeof GuestAddress);
        it = Queue.erase(it);
      }
    }
  }
};

}  // namespace nettest
