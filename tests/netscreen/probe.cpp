// The LAN test's discovery probe: sends COUNT requests as fast as it can to ADDRESS:PORT (a
// broadcast address too), then listens for a second more, and prints what came back:
//   vantor-discovery-probe ADDRESS PORT COUNT
//   -> "sent=COUNT answers=N span_ms=MS" (MS: from the first request to the last answer)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "net/discovery/Discovery.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vantor-discovery-probe ADDRESS PORT COUNT\n");
    return 2;
  }
  const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[2])));
  if (inet_pton(AF_INET, argv[1], &to.sin_addr) != 1) return 2;
  const int count = std::atoi(argv[3]);
  const uint32_t nonce = 0x5EED0000u + static_cast<uint32_t>(getpid());
  const auto request = EncodeRequest({nonce});
  using Clock = std::chrono::steady_clock;
  const auto first = Clock::now();
  auto last = first;
  int answers = 0;
  auto drain = [&](int waitMs) {
    pollfd ready{socket, POLLIN, 0};
    while (poll(&ready, 1, waitMs) > 0) {
      unsigned char bytes[DiscoveryRequestBytes + 1];
      const ssize_t got = recv(socket, bytes, sizeof bytes, 0);
      const auto answer = got > 0 ? DecodeAnswer(bytes, static_cast<std::size_t>(got)) : std::nullopt;
      if (answer && answer->Nonce == nonce) {
        ++answers;
        last = Clock::now();
      }
      waitMs = 0;
    }
  };
  for (int sent = 0; sent < count; ++sent) {
    sendto(socket, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    drain(0);
  }
  const auto until = Clock::now() + std::chrono::seconds(1);
  while (Clock::now() < until) drain(50);
  std::printf("sent=%d answers=%d span_ms=%lld\n", count, answers,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(last - first).count()));
  close(socket);
  return 0;
}
