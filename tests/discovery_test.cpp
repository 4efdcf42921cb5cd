// Finding games on this network: the datagrams, whom a host answers and how often, and the list
// a join screen keeps.
#include <gtest/gtest.h>

#include <functional>

#include "net/discovery/Discovery.h"
#include "net/discovery/FoundGames.h"
#include "net/discovery/Responder.h"

namespace {

// Packs the four parts into one number, the first in the highest byte: Ip(0, 0, 1, 2) is 1 * 256 +
// 2 = 258. The parts are unsigned, so a first part above 127 can be shifted by 24 without
// overflow.
constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }

// A well-formed answer to start from, so that each test changes only the part it is about.
TDiscoveryAnswer Card(const std::string& name = "Ann", bool full = false) {
  TDiscoveryAnswer card;
  card.GameVersion = 3;
  card.Port = 7217;
  card.Name = name;
  card.Full = full;
  return card;
}

TEST(DiscoveryDatagrams, ReadBackAndNeverOutgrowTheRequest) {
  // The four bytes of the nonce all differ, so a mix-up in byte order would show when it is read
  // back.
  const std::vector<uint8_t> request = EncodeRequest({0xA1B2C3D4});
  EXPECT_EQ(request.size(), DiscoveryRequestBytes);
  ASSERT_TRUE(DecodeRequest(request.data(), request.size()));
  EXPECT_EQ(DecodeRequest(request.data(), request.size())->Nonce, 0xA1B2C3D4u);
  // Name and token are both 10 bytes too long, which gives the largest answer the encoder can
  // produce. Even that must fit in the size of a request, so a host never sends back more bytes
  // than it was sent.
  TDiscoveryAnswer largest = Card(std::string(MaxGameNameBytes + 10, 'n'), true);
  largest.JoinToken = std::string(MaxJoinTokenBytes + 10, 'K');
  largest.Nonce = 7;
  const std::vector<uint8_t> answer = EncodeAnswer(largest);
  EXPECT_LE(answer.size(), request.size());
  const auto read = DecodeAnswer(answer.data(), answer.size());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Name, std::string(MaxGameNameBytes, 'n')) << "fields are cut to their bounds";
  EXPECT_EQ(read->JoinToken, std::string(MaxJoinTokenBytes, 'K'));
  EXPECT_TRUE(read->Full);
  EXPECT_EQ(read->Port, 7217);
  EXPECT_EQ(read->GameVersion, 3);
  EXPECT_FALSE(IsDiscoveryDatagram(nullptr, 0));
}

TEST(DiscoveryDatagrams, MalformedOnesAreRefused) {
  // Both start out valid and the cases alter copies. In an answer, byte 11 holds the flags, 12 and
  // 13 the port, 14 the length of the name, and the name starts at 15; byte 5 of a request is part
  // of its version.
  const std::vector<uint8_t> answer = EncodeAnswer(Card());
  const std::vector<uint8_t> request = EncodeRequest({1});
  using TBytes = std::vector<uint8_t>;
  const struct {
    const char* What;
    std::function<TBytes()> Make;
    // Selects the decoder under test, not the kind of datagram. The answer read as a request is
    // first resized to a request's length, so that its size alone cannot give it away.
    bool IsRequest;
  } cases[] = {
      {"a request one byte short", [&] { return TBytes(request.begin(), request.end() - 1); }, true},
      {"a request one byte long", [&] { TBytes b = request; b.push_back(0); return b; }, true},
      {"another version", [&] { TBytes b = request; b[5] = 2; return b; }, true},
      {"an answer read as a request", [&] { TBytes b = answer; b.resize(request.size()); return b; }, true},
      {"another magic", [&] { TBytes b = answer; b[0] = 'W'; return b; }, false},
      {"a request read as an answer", [&] { return request; }, false},
      {"cut in the name", [&] { return TBytes(answer.begin(), answer.end() - 3); }, false},
      {"a byte after the token", [&] { TBytes b = answer; b.push_back(0); return b; }, false},
      {"a name longer than the datagram", [&] { TBytes b = answer; b[14] = 200; return b; }, false},
      {"an unknown flag", [&] { TBytes b = answer; b[11] |= 2; return b; }, false},
      {"port 0", [&] { TBytes b = answer; b[12] = b[13] = 0; return b; }, false},
      {"an empty name", [&] { TBytes b(answer.begin(), answer.begin() + 14); b.push_back(0); b.push_back(0); return b; }, false},
      {"a control character in the name", [&] { TBytes b = answer; b[15] = '\n'; return b; }, false},
      {"longer than a request", [&] { TBytes b = answer; b.resize(DiscoveryRequestBytes + 1); return b; }, false},
  };
  for (const auto& c : cases) {
    const TBytes bytes = c.Make();
    if (c.IsRequest) EXPECT_FALSE(DecodeRequest(bytes.data(), bytes.size())) << c.What;
    else EXPECT_FALSE(DecodeAnswer(bytes.data(), bytes.size())) << c.What;
  }
}

struct ResponderTest : ::testing::Test {
  // The host is 192.168.1.20/24; loopback is its own too.
  TDiscoveryResponder Responder{[] {
    // Pairs of own address and mask. A sender belongs to a network when the bits under the mask
    // agree.
    return std::vector<TNetwork>{{Ip(127, 0, 0, 1), Ip(255, 0, 0, 0)}, {Ip(192, 168, 1, 20), Ip(255, 255, 255, 0)}};
  }};
  std::vector<uint8_t> Request = EncodeRequest({42});
  // Each call is a real request to the responder: it moves the counters and uses up the allowance,
  // so the order and number of calls matter to a test.
  bool Answers(uint32_t from, uint32_t nowMs) {
    return Responder.Answer({from, 50000}, Request.data(), Request.size(), nowMs, Card()).has_value();
  }
};

TEST_F(ResponderTest, AnswersOnlyItsOwnNetworksWithTheRequestsNonce) {
  const auto answer = Responder.Answer({Ip(192, 168, 1, 77), 50000}, Request.data(), Request.size(), 0, Card("Ann", true));
  ASSERT_TRUE(answer);
  const auto read = DecodeAnswer(answer->data(), answer->size());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Nonce, 42u);
  EXPECT_TRUE(read->Full);
  EXPECT_TRUE(Answers(Ip(127, 0, 0, 1), 0));
  EXPECT_FALSE(Answers(Ip(192, 168, 2, 77), 0)) << "the next network";
  EXPECT_FALSE(Answers(Ip(203, 0, 113, 9), 0)) << "the internet";
  // Sent from a network the host does answer, so the length is the only ground for refusal and it
  // counts as malformed, not foreign.
  const std::vector<uint8_t> shorter(Request.begin(), Request.end() - 1);
  EXPECT_FALSE(Responder.Answer({Ip(192, 168, 1, 77), 1}, shorter.data(), shorter.size(), 0, Card()));
  EXPECT_EQ(Responder.Foreign, 2u);
  EXPECT_EQ(Responder.Malformed, 1u);
  // The neighbour and the loopback sender. Each request lands in just one of the three counters.
  EXPECT_EQ(Responder.Answered, 2u);
}

TEST_F(ResponderTest, AFloodIsAnsweredAtTheBoundedRate) {
  int answered = 0;
  // 1000 requests a second for three seconds: a burst, then one answer every 100 ms.
  for (uint32_t ms = 0; ms < 3000; ++ms) answered += Answers(Ip(192, 168, 1, 77), ms);
  // Ten go out at once, then one at 100, 200 and so on up to 2900 ms, which makes 29 more. The
  // other 2961 of the 3000 count as over the rate.
  EXPECT_EQ(answered, 10 + 29);
  EXPECT_EQ(Responder.OverRate, 3000u - 39u);
  // Quiet for a while, the burst is back, and no more.
  answered = 0;
  // In 57 quiet seconds, one answer per 100 ms would add up to some 570, but the allowance stops
  // at 10, so half of these twenty get nothing.
  for (int i = 0; i < 20; ++i) answered += Answers(Ip(192, 168, 1, 77), 60000);
  EXPECT_EQ(answered, 10);
}

TEST(FoundGames, ListedByNameAndForgottenWhenQuiet) {
  TFoundGames found;
  found.Heard({Ip(10, 0, 0, 3), 7217}, Card("Zoe"), 0);
  found.Heard({Ip(10, 0, 0, 2), 7217}, Card("Ann"), 500);
  // Same address and port as the first call, so this replaces that entry instead of adding a
  // third, and moves its last-heard time from 0 to 1000.
  found.Heard({Ip(10, 0, 0, 3), 7217}, Card("Zoe", true), 1000);
  auto list = found.List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Answer.Name, "Ann");
  EXPECT_TRUE(list[1].Answer.Full) << "the latest answer stands";
  // Ann was last heard at 500, which is 2999 ms ago here and exactly 3000 at the next call: the
  // limit itself already counts as quiet. Zoe, renewed at 1000, is then only 2500 ms old and
  // stays.
  found.Forget(3499);
  EXPECT_EQ(found.List().size(), 2u);
  found.Forget(3500);
  ASSERT_EQ(found.List().size(), 1u) << "Ann not heard from for 3 s";
  EXPECT_EQ(found.List()[0].Answer.Name, "Zoe");
  // A thousand different senders, since adding to the packed address gives a new one each time.
  // The list must stop at its bound however many answer.
  for (uint32_t host = 0; host < 1000; ++host) found.Heard({Ip(10, 1, 0, 0) + host, 7217}, Card("x"), 4000);
  EXPECT_EQ(found.List().size(), TFoundGames::MostGames);
}

}  // namespace
