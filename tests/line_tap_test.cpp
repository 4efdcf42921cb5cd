// The line tap's packets: what it builds, a receiver's kernel takes; what it captures, it reads
// only when whole; what it forges, the receiver can never take for the guest's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include "LineTap.h"

namespace {

using linetap::TUdpDatagram;

TUdpDatagram Datagram(std::size_t payloadBytes) {
  TUdpDatagram datagram{0x0A430202, 0x0A430102, 40000, 7217, {}};
  for (std::size_t i = 0; i < payloadBytes; ++i) datagram.Payload.push_back(static_cast<uint8_t>(i * 7 + 1));
  return datagram;
}

TEST(LineTap, BuiltPacketsCarryTheirChecksumsAndReadBack) {
  // Worked out by hand for a five-byte payload: the odd byte padded, the pseudo-header counted.
  TUdpDatagram known = Datagram(0);
  known.Payload = {'V', 'S', 1, 2, 3};
  const std::vector<uint8_t> packet = linetap::BuildIpv4Udp(known, 0x1234);
  EXPECT_EQ(packet[10] << 8 | packet[11], 0x510F);
  EXPECT_EQ(packet[26] << 8 | packet[27], 0xD583);
  for (const std::size_t bytes : {0u, 1u, 26u, 27u, 1400u}) {
    const TUdpDatagram sent = Datagram(bytes);
    const std::vector<uint8_t> built = linetap::BuildIpv4Udp(sent, 7);
    EXPECT_EQ(linetap::UdpChecksum(sent.Source, sent.Destination, built.data() + 20, built.size() - 20), 0) << bytes;
    const auto read = linetap::ParseIpv4Udp(built.data(), built.size());
    ASSERT_TRUE(read) << bytes;
    EXPECT_EQ(std::tie(read->Source, read->Destination, read->SourcePort, read->DestinationPort, read->Payload),
              std::tie(sent.Source, sent.Destination, sent.SourcePort, sent.DestinationPort, sent.Payload));
  }
}

TEST(LineTap, OnlyWholeUdpPacketsAreRead) {
  const std::vector<uint8_t> good = linetap::BuildIpv4Udp(Datagram(10), 1);
  const std::vector<std::pair<const char*, std::function<void(std::vector<uint8_t>&)>>> odd = {
      {"empty", [](auto& p) { p.clear(); }},
      {"shorter than a header", [](auto& p) { p.resize(19); }},
      {"IPv6", [](auto& p) { p[0] = 0x65; }},
      {"header under 20 bytes", [](auto& p) { p[0] = 0x44; }},
      {"header past the end", [](auto& p) { p[0] = 0x4F; }},
      {"cut short", [](auto& p) { p.resize(p.size() - 1); }},
      {"total too small for UDP", [](auto& p) { p[2] = 0, p[3] = 27; }},
      {"more fragments", [](auto& p) { p[6] = 0x20; }},
      {"a later fragment", [](auto& p) { p[7] = 1; }},
      {"TCP", [](auto& p) { p[9] = 6; }},
      {"UDP length under its header", [](auto& p) { p[24] = 0, p[25] = 7; }},
      {"UDP length past the packet", [](auto& p) { p[24] = 0, p[25] = 19; }},
  };
  for (const auto& [name, spoil] : odd) {
    std::vector<uint8_t> packet = good;
    spoil(packet);
    EXPECT_FALSE(linetap::ParseIpv4Udp(packet.data(), packet.size())) << name;
  }
  // Padding past the IP length (a short Ethernet frame's) is not payload.
  std::vector<uint8_t> padded = good;
  padded.resize(good.size() + 6);
  const auto read = linetap::ParseIpv4Udp(padded.data(), padded.size());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Payload.size(), 10u);
}

uint64_t CounterOf(const std::vector<uint8_t>& sealed) {
  uint64_t counter = 0;
  for (std::size_t i = 0; i < 8; ++i) counter |= uint64_t{sealed[2 + i]} << (8 * i);
  return counter;
}

TEST(LineTap, ForgeriesAreNeverTheNewestAndTakeEveryKind) {
  linetap::TForger forger(3);
  std::vector<std::vector<uint8_t>> seen;
  for (std::size_t i = 0; i < linetap::TForger::Kept + 5; ++i) {
    EXPECT_EQ(forger.Ready(), i >= linetap::TForger::Kept);
    // "VS", the counter i, its ciphertext and tag.
    std::vector<uint8_t> sealed(26 + i % 3, static_cast<uint8_t>(i * 31));
    std::fill(sealed.begin(), sealed.begin() + 10, 0);
    sealed[0] = 'V', sealed[1] = 'S', sealed[2] = static_cast<uint8_t>(i);
    forger.See(sealed);
    seen.push_back(sealed);
  }
  ASSERT_TRUE(forger.Ready());
  const std::vector<uint8_t>& newest = seen.back();
  const std::set<std::vector<uint8_t>> older(seen.end() - linetap::TForger::Kept, seen.end() - 1);
  std::set<std::size_t> kinds;
  for (int i = 0; i < 300; ++i) {
    std::size_t kind = 0;
    const std::vector<uint8_t> forged = forger.Forge(kind);
    kinds.insert(kind);
    ASSERT_NE(forged, newest) << linetap::Forgeries[kind].Name;
    const linetap::TForgery type = linetap::Forgeries[kind].Kind;
    EXPECT_EQ(older.count(forged), type == linetap::TForgery::Replayed ? 1u : 0u) << linetap::Forgeries[kind].Name;
    switch (type) {
      case linetap::TForgery::CutShort: EXPECT_TRUE(!forged.empty() && forged.size() < newest.size()); break;
      case linetap::TForgery::Empty: EXPECT_TRUE(forged.empty()); break;
      case linetap::TForgery::CounterAhead:
        // Past the window, and the rest the newest's.
        EXPECT_GE(CounterOf(forged), CounterOf(newest) + 1024);
        EXPECT_TRUE(std::equal(forged.begin() + 10, forged.end(), newest.begin() + 10));
        break;
      case linetap::TForgery::FlippedBit: EXPECT_EQ(forged.size(), newest.size()); break;
      case linetap::TForgery::ReplacedBytes:
        // Still read as sealed, so that it reaches the seal's check.
        EXPECT_TRUE(forged.size() == newest.size() && forged[0] == 'V' && forged[1] == 'S');
        break;
      case linetap::TForgery::Spliced:
      case linetap::TForgery::Replayed: break;
    }
  }
  EXPECT_EQ(kinds.size(), std::size(linetap::Forgeries));
}

}  // namespace
