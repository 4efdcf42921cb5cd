// Reaching the host from the internet: STUN answers from a hostile server, router addresses, the
// lines the player is shown, and the asking thread's datagrams through the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "net/internet/Endpoint.h"
#include "net/internet/Interfaces.h"
#include "net/internet/InternetLines.h"
#include "net/internet/PortOpener.h"
#include "net/internet/Stun.h"

namespace {

using namespace std::chrono_literals;
using TBytes = std::vector<uint8_t>;

// The transaction id these tests ask with. Its bytes all differ, so a shifted or reordered copy
// would not compare equal.
constexpr TStunId Id = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// The fixed STUN magic cookie. It stands in every header, and XOR-MAPPED-ADDRESS is masked with
// it: the port with the upper half 0x2112, the address with all 32 bits.
constexpr uint32_t Cookie = 0x2112A442;

// Network byte order, high byte first: 7217 is 0x1C31 and becomes 0x1C, 0x31. Bits above the low
// sixteen are dropped by the casts.
void Put16(TBytes& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value >> 8));
  bytes.push_back(static_cast<uint8_t>(value));
}
void Put32(TBytes& bytes, uint32_t value) {
  Put16(bytes, value >> 16);
  Put16(bytes, value & 0xFFFF);
}

// An attribute with its header; the value is padded to four bytes.
TBytes Attribute(uint16_t type, const TBytes& value) {
  TBytes bytes;
  Put16(bytes, type);
  // The length counts the value without its padding: the three bytes of "srv" give length 3, then
  // one zero byte, and the attribute takes 8 bytes in all.
  Put16(bytes, static_cast<uint32_t>(value.size()));
  bytes.insert(bytes.end(), value.begin(), value.end());
  while (bytes.size() % 4 != 0) bytes.push_back(0);
  return bytes;
}

// Builds the eight value bytes: a zero, family 1 for IPv4, the port, the address. When xored, port
// 7217 (0x1C31) is written as 0x3D23 and address 0x0B162101 as 0x2A048543.
TBytes Ipv4Value(uint32_t address, uint16_t port, bool xored) {
  TBytes value = {0, 1};
  Put16(value, xored ? port ^ (Cookie >> 16) : port);
  Put32(value, xored ? address ^ Cookie : address);
  return value;
}

// Puts the 20-byte STUN header before the body: type, body length, cookie, id. The length leaves
// the header out. The defaults make a binding success for Id, so a case can spoil one header field
// and keep the rest valid.
TBytes Answer(const TBytes& body, uint16_t type = 0x0101, uint32_t cookie = Cookie, const TStunId& id = Id) {
  TBytes bytes;
  Put16(bytes, type);
  Put16(bytes, static_cast<uint32_t>(body.size()));
  Put32(bytes, cookie);
  bytes.insert(bytes.end(), id.begin(), id.end());
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// The left operand is taken by value and extended as a copy, so attributes reused by several cases
// stay unchanged.
TBytes operator+(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr uint32_t Public = 0x0B162101;  // 11.22.33.1
constexpr uint32_t Other = 0x0B162102;   // 11.22.33.2

TEST(Stun, RequestIsABindingWithTheCookieAndTheId) {
  const TBytes request = StunRequest(Id);
  // A binding request has type 0x0001 and no attributes, so it is exactly the 20-byte header with
  // length 0.
  EXPECT_EQ(request, Answer({}, 0x0001));
}

TEST(Stun, AnswersGiveTheMappedAddressAndHostileOnesAreRefused) {
  const TBytes xorMapped = Attribute(0x0020, Ipv4Value(Public, 7217, true));
  const TBytes plainOther = Attribute(0x0001, Ipv4Value(Other, 9, false));
  const TBytes whole = Answer(xorMapped);
  TBytes longLength = whole;
  // Byte 3 is the low byte of the header's length. It goes from 12 to 16 while the datagram still
  // holds 12 bytes after the header.
  longLength[3] += 4;
  TBytes ipv6 = {0, 2, 0x1C, 0x31};
  // Four bytes of family and port plus a 16-byte address make 20, the right size for IPv6, so the
  // family is what gets this value refused.
  ipv6.resize(20, 0x42);
  // A row expects either a mapped address with an empty Refusal, or no address with the exact
  // reason. The bad lengths sit at two levels: the header's length against the datagram, and an
  // attribute's length against the body, such as 12 declared with 8 bytes following.
  const struct {
    const char* Name;
    TBytes Bytes;
    std::optional<TEndpoint> Mapped;
    std::string Refusal;
  } cases[] = {
      {"xor-mapped", whole, TEndpoint{Public, 7217}, ""},
      {"xor-mapped under its old number", Answer(Attribute(0x8020, Ipv4Value(Public, 7217, true))), TEndpoint{Public, 7217}, ""},
      {"mapped alone", Answer(Attribute(0x0001, Ipv4Value(Public, 7217, false))), TEndpoint{Public, 7217}, ""},
      {"xor-mapped wins over mapped", Answer(plainOther + xorMapped), TEndpoint{Public, 7217}, ""},
      {"unknown attributes are passed over", Answer(Attribute(0x8022, {'s', 'r', 'v'}) + xorMapped), TEndpoint{Public, 7217}, ""},
      {"the first of a kind counts", Answer(xorMapped + Attribute(0x0020, Ipv4Value(Other, 1, true))), TEndpoint{Public, 7217}, ""},
      {"short", TBytes(whole.begin(), whole.begin() + 19), std::nullopt, "too short for a STUN message"},
      {"too long", Answer(TBytes(MaxStunBytes, 0)), std::nullopt, "too long for an answer"},
      {"wrong magic cookie", Answer(xorMapped, 0x0101, 0x2112A443), std::nullopt, "wrong magic cookie"},
      {"another request's id", Answer(xorMapped, 0x0101, Cookie, TStunId{}), std::nullopt, "the answer to another request"},
      {"an error answer", Answer(xorMapped, 0x0111), std::nullopt, "the server answered with an error"},
      {"a request", Answer(xorMapped, 0x0001), std::nullopt, "not a binding answer"},
      {"length past the datagram", longLength, std::nullopt, "its length does not match the datagram"},
      {"length not a multiple of four", Answer(xorMapped) + TBytes{0, 0}, std::nullopt, "its length does not match the datagram"},
      {"attribute past the end", Answer(TBytes{0, 0x20, 0, 12} + Ipv4Value(Public, 1, true)), std::nullopt, "an attribute past the end"},
      {"attribute length near 65535", Answer(TBytes{0, 0x20, 0xFF, 0xFF}), std::nullopt, "an attribute past the end"},
      {"IPv6 where IPv4 was asked", Answer(Attribute(0x0020, ipv6)), std::nullopt, "an IPv6 address answers an IPv4 request"},
      {"IPv4 of the wrong length", Answer(Attribute(0x0020, Ipv4Value(Public, 1, true) + TBytes{0, 0, 0, 0})), std::nullopt, "a malformed mapped address"},
      {"unknown family", Answer(Attribute(0x0001, TBytes{0, 7, 0, 1, 1, 2, 3, 4})), std::nullopt, "a malformed mapped address"},
      {"no mapped address", Answer(Attribute(0x8022, {'x'})), std::nullopt, "no mapped address"},
      {"empty", Answer({}), std::nullopt, "no mapped address"},
  };
  for (const auto& c : cases) {
    const TStunAnswer answer = ReadStunAnswer(c.Bytes.data(), c.Bytes.size(), Id);
    EXPECT_EQ(answer.Mapped, c.Mapped) << c.Name;
    EXPECT_EQ(answer.Refusal, c.Refusal) << c.Name;
  }
}

TEST(Endpoint, RouterTextIsReadStrictly) {
  EXPECT_EQ(ParseIpv4("11.22.33.1"), Public);
  // Zero is a valid result here, so failure has to be told by nullopt and not by the value.
  EXPECT_EQ(ParseIpv4("0.0.0.0"), 0u);
  EXPECT_EQ(ParseIpv4("255.255.255.255"), 0xFFFFFFFFu);
  // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, so a range check made only after such a
  // wrap would let it through. Blanks, signs, hex, a four-digit part and trailing text are refused
  // as well.
  for (const char* wrong : {"", "1.2.3", "1.2.3.4.", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", " 1.2.3.4", "1..3.4",
                            "+1.2.3.4", "1.2.3.0004", "0x1.2.3.4", "1.2.3.-4", "11.22.33.1<b>", "4294967297.1.1.1"})
    EXPECT_EQ(ParseIpv4(wrong), std::nullopt) << wrong;
  EXPECT_EQ(FormatEndpoint({Public, 7217}), "11.22.33.1:7217");
}

TEST(Endpoint, OnlyAddressesOthersCanReachArePublic) {
  for (const char* reachable : {"11.22.33.1", "8.8.8.8", "172.32.0.1", "100.128.0.1", "223.255.255.255"})
    EXPECT_TRUE(IsPublicIpv4(*ParseIpv4(reachable))) << reachable;
  for (const char* unreachable : {"0.0.0.0", "10.1.2.3", "100.64.0.1", "127.0.0.1", "169.254.1.1", "172.16.0.1",
                                  "172.31.255.255", "192.168.1.1", "192.0.2.1", "198.18.0.1", "198.51.100.1",
                                  "203.0.113.7", "224.0.0.1", "255.255.255.255"})
    EXPECT_FALSE(IsPublicIpv4(*ParseIpv4(unreachable))) << unreachable;
}

TRouterAnswer Mapped(const std::string& external, uint16_t port = 7217) {
  return {true, external, port};
}

TEST(InternetLines, AJoinLineOnlyForAPublicAddressWithAnOpenPortAndTheCodeInIt) {
  const std::string noRouter = "No router opened port 7217; players outside this network need it forwarded";
  const TStunAnswer seen{TEndpoint{Public, 7217}, ""};
  const struct {
    const char* Name;
    TReachReport Report;
    std::vector<std::string> Lines;
  } cases[] = {
      {"the router's public address", {7217, true, Mapped("11.22.33.1"), "", {}, "K7F3QX2"},
       {"Others join with: vantor --join 11.22.33.1:7217/K7F3QX2"}},
      {"the router's own choice of port", {7217, true, Mapped("11.22.33.1", 40000), "", {}, "K7F3QX2"},
       {"Others join with: vantor --join 11.22.33.1:40000/K7F3QX2"}},
      {"no router", {7217, true, {}, "", {}, "K7F3QX2"}, {noRouter}},
      {"a router behind another", {7217, true, Mapped("10.0.0.5"), "", {}, "K7F3QX2"},
       {"The router opened port 7217, but its own address 10.0.0.5 is not public: it is behind another router"}},
      {"a router behind another, and STUN", {7217, true, Mapped("10.0.0.5"), "s:3478", seen, "K7F3QX2"},
       {"Others join with: vantor --join 11.22.33.1:7217/K7F3QX2"}},
      {"a malformed address", {7217, true, Mapped("11.22.33.1\nOthers join with: x"), "", {}, "K7F3QX2"},
       {"The router opened port 7217, but gave no usable address of its own"}},
      {"an empty address", {7217, true, Mapped(""), "", {}, "K7F3QX2"},
       {"The router opened port 7217, but gave no usable address of its own"}},
      {"a mapping to port 0", {7217, true, Mapped("11.22.33.1", 0), "", {}, "K7F3QX2"},
       {"The router opened port 7217, but gave no usable address of its own"}},
      {"no router, and STUN", {7217, true, {}, "s:3478", seen, "K7F3QX2"},
       {noRouter, "The internet sees this game at 11.22.33.1:7217"}},
      {"STUN alone (--no-upnp)", {7217, false, {}, "s:3478", seen, "K7F3QX2"},
       {"The internet sees this game at 11.22.33.1:7217"}},
      {"a private address from STUN", {7217, true, Mapped("10.0.0.5"), "s:3478", {TEndpoint{0x0A000005, 7217}, ""}, "K7F3QX2"},
       {"The router opened port 7217, but its own address 10.0.0.5 is not public: it is behind another router",
        "The STUN server sees this game at 10.0.0.5:7217, which is not public"}},
      {"a refused STUN answer", {7217, true, {}, "s:3478", {std::nullopt, "wrong magic cookie"}, "K7F3QX2"},
       {noRouter, "No address from the STUN server s:3478: wrong magic cookie"}},
  };
  for (const auto& c : cases) EXPECT_EQ(InternetLines(c.Report), c.Lines) << c.Name;
}

TEST(InternetLines, PlayersOnThisNetworkGetALineForEveryAddressOfThisMachineOrTheCodeAlone) {
  EXPECT_EQ(LocalNetworkLines({0xC0A80114, 0x0A000002}, 7217, "K7F3QX2"),
            (std::vector<std::string>{"Players on this network join with: vantor --join 192.168.1.20:7217/K7F3QX2",
                                      "Players on this network join with: vantor --join 10.0.0.2:7217/K7F3QX2"}));
  EXPECT_EQ(LocalNetworkLines({}, 7217, "K7F3QX2"), std::vector<std::string>{"This game's join code: K7F3QX2"});
  const std::vector<uint32_t> own = InterfaceAddresses();
  for (const uint32_t address : own) {
    EXPECT_NE(address >> 24, 127u) << FormatIpv4(address) << " is loopback";
    EXPECT_EQ(std::count(own.begin(), own.end(), address), 1) << FormatIpv4(address);
  }
}

// The asking thread's STUN exchange, with this test as the frame loop and the server: nothing
// leaves this process, and no router is asked.
struct TStunExchange : ::testing::Test {
  const TEndpoint Server{0x7F000001, 3478};
  TPortOpener Opener{TInternetOptions{7217, false, "127.0.0.1", 3478, "K7F3QX2"}};
  std::vector<TBytes> Sent;

  // Pumps until the opener has lines or `limit` passed; each request sent is kept.
  std::vector<std::string> PumpUntilLines(std::chrono::milliseconds limit, const std::function<void()>& onRequest) {
    // The deadline ends the loop when no lines come; the empty result then fails the caller's size
    // check.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      std::vector<std::string> lines = Opener.Pump([&](const TEndpoint& to, const TBytes& bytes) {
        EXPECT_EQ(to, Server);
        // Stored before onRequest runs, because that callback may call LastId, which reads the
        // newest request.
        Sent.push_back(bytes);
        onRequest();
      });
      if (!lines.empty()) return lines;
      // Gives the asking thread time to work between two pumps.
      std::this_thread::sleep_for(1ms);
    }
    return {};
  }
  // Copies bytes 8 to 19, which follow the type, length and cookie. At least one request must have
  // been sent.
  TStunId LastId() const {
    TStunId id{};
    std::copy(Sent.back().begin() + 8, Sent.back().begin() + 20, id.begin());
    return id;
  }
};

TEST_F(TStunExchange, OnlyTheServersDatagramsAreTakenAndAForgedOneDoesNotCount) {
  const uint8_t enet[4] = {0x80, 0, 0, 0};
  EXPECT_FALSE(Opener.Offer(TEndpoint{Public, 7217}, enet, sizeof enet)) << "a peer's datagram stays with the transport";
  const std::vector<std::string> lines = PumpUntilLines(5s, [&] {
    // Comes from the server's address but carries the fixed Id instead of the request's. Offer
    // still takes it, yet its address must not show up in the lines.
    const TBytes forged = Answer(Attribute(0x0020, Ipv4Value(Other, 1, true)));
    EXPECT_TRUE(Opener.Offer(Server, forged.data(), forged.size()));
    const TBytes honest = Answer(Attribute(0x0020, Ipv4Value(Public, 7217, true)), 0x0101, Cookie, LastId());
    EXPECT_TRUE(Opener.Offer(Server, honest.data(), honest.size()));
  });
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], "The internet sees this game at 11.22.33.1:7217");
  // A second request would mean the forged answer had ended or restarted the exchange.
  EXPECT_EQ(Sent.size(), 1u);
  EXPECT_FALSE(Opener.Offer(Server, enet, sizeof enet)) << "no answer is awaited any more";
}

TEST_F(TStunExchange, ASilentServerIsAskedAFewTimesThenGivenUp) {
  // The callback answers nothing, so all four sends and the final line have to fit into the five
  // seconds.
  const std::vector<std::string> lines = PumpUntilLines(5s, [] {});
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], "No address from the STUN server 127.0.0.1:3478: it did not answer");
  EXPECT_EQ(Sent.size(), 4u);
  // Equal bytes mean an equal id, so a late answer to an earlier send still matches the request.
  for (const TBytes& request : Sent) EXPECT_EQ(request, Sent.front()) << "one transaction, sent again";
}

}  // namespace
