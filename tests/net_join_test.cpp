// Joining by code and the sealed datagrams of a session: what the codes look like, what a host
// answers to each kind of request, the shutting out of a guessing address, and what a seal opens.
#include <gtest/gtest.h>

#include <set>

#include "net/Address.h"
#include "net/Join.h"

namespace {

using namespace std::chrono_literals;

TEST(JoinCodes, AreSevenUnambiguousSymbolsDrawnAtRandomAndReadInEitherCase) {
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) {
    const std::string code = NewJoinCode();
    ASSERT_EQ(code.size(), JoinCodeLength);
    EXPECT_EQ(code.find_first_of("01OIL"), std::string::npos) << code;
    EXPECT_EQ(ParseJoinCode(code), code);
    drawn.insert(code);
  }
  EXPECT_EQ(drawn.size(), 200u);
  EXPECT_EQ(ParseJoinCode("k7f3qx2"), "K7F3QX2");
  for (const char* refused : {"", "K7F3QX", "K7F3QX22", "K7F3QX0", "K7F3QXO", "K7F3QX1", "K7F3QXI", "K7F3QXL", "K7F3 X2", "K7F3QX\xc3"})
    EXPECT_FALSE(ParseJoinCode(refused)) << refused;
}

TEST(JoinCodes, TheJoinTargetIsOneTokenWithTheCodeAfterTheAddress) {
  const TJoinTarget full = ParseJoinTarget("203.0.113.7:7217/k7f3qx2");
  EXPECT_EQ(full.Host, "203.0.113.7");
  EXPECT_EQ(full.Port, 7217);
  EXPECT_EQ(full.Code, "K7F3QX2");
  const TJoinTarget bare = ParseJoinTarget("example.org");
  EXPECT_EQ(bare.Port, DefaultPort);
  EXPECT_FALSE(bare.Code);
  EXPECT_EQ(ParseJoinTarget("h/K7F3QX2").Port, DefaultPort);
  for (const char* refused : {"h:7217/", "h:7217/K7F3", "h:7217/K7F3QX2/K7F3QX2", ":7217/K7F3QX2", "h:x/K7F3QX2"})
    EXPECT_THROW(ParseJoinTarget(refused), std::invalid_argument) << refused;
}

struct TGateFixture : ::testing::Test {
  TJoinGate Gate{"K7F3QX2"};
  TJoinClock::time_point Now = TJoinClock::now();
  TJoinGate::TReply Offer(const std::vector<uint8_t>& bytes, uint32_t address = 0x0A000002, bool seatTaken = false) {
    return Gate.Offer({address, 40000}, bytes.data(), bytes.size(), seatTaken, Now);
  }
  // The reason a guest reads from the reply, or "answered".
  static std::string Heard(const TJoinAsk& ask, const TJoinGate::TReply& reply) {
    const auto outcome = ask.Read(reply.Datagram.data(), reply.Datagram.size());
    if (!outcome) return "nothing";
    return outcome->Seal ? "answered" : outcome->Refusal;
  }
};

TEST_F(TGateFixture, OnlyARequestWithTheCodeIsAnsweredAndEveryOtherHearsWhy) {
  const TJoinAsk right(std::string("k7f3qx2")), wrong(std::string("K7F3QX3")), none(std::nullopt);
  std::vector<uint8_t> oldVersion = right.Request();
  oldVersion[2] = 4;
  std::vector<uint8_t> truncated = right.Request();
  truncated.pop_back();
  const struct {
    const char* Name;
    const TJoinAsk& Ask;
    std::vector<uint8_t> Request;
    bool SeatTaken;
    std::string Heard;
  } cases[] = {
      {"no code", none, none.Request(), false, "This game needs its join code"},
      {"a wrong code", wrong, wrong.Request(), false, "Wrong join code"},
      {"another version", right, oldVersion, false, "Version mismatch: the host plays version 5, the guest version 4"},
      {"a truncated request", right, truncated, false, "nothing"},
      {"a second guest", right, right.Request(), true, "This game already has a guest"},
      {"the code", right, right.Request(), false, "answered"},
  };
  for (const auto& c : cases) {
    const TJoinGate::TReply reply = Offer(c.Request, 0x0A000002, c.SeatTaken);
    EXPECT_EQ(Heard(c.Ask, reply), c.Heard) << c.Name;
    EXPECT_EQ(reply.Seal != nullptr, c.Heard == "answered") << c.Name;
  }
  // The same request again (its answer was lost) has the same answer, and no new seal; the answer
  // gives back the number of the try it answers, so that the guest times that one.
  const TJoinGate::TReply again = Offer(right.Request(3), 0x0A000002, true);
  EXPECT_EQ(Heard(right, again), "answered");
  EXPECT_FALSE(again.Seal);
  const auto outcome = right.Read(again.Datagram.data(), again.Datagram.size());
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->Ask, 3);
  // Another guest's answer is nothing to this one.
  const TJoinAsk other(std::string("K7F3QX2"));
  EXPECT_EQ(Heard(other, again), "nothing");
}

TEST_F(TGateFixture, AnAddressThatTriesFiveWrongCodesWithinAMinuteIsIgnoredForAMinute) {
  const TJoinAsk right(std::string("K7F3QX2"));
  for (int attempt = 1; attempt <= 4; ++attempt) {
    EXPECT_EQ(Heard(right, Offer(TJoinAsk(std::string("K7F3QX3")).Request())), "Wrong join code");
    Now += 14s;
  }
  // Four in 56 seconds, the first of them now over a minute ago: not yet five.
  Now += 5s;
  EXPECT_EQ(Heard(right, Offer(TJoinAsk(std::string("K7F3QX3")).Request())), "Wrong join code");
  const TJoinGate::TReply fifth = Offer(TJoinAsk(std::string("K7F3QX4")).Request());
  EXPECT_EQ(fifth.Line, "A player at 10.0.0.2 tried 5 wrong join codes and is ignored for a minute");
  Now += 59s;
  const TJoinGate::TReply shutOut = Offer(right.Request());
  EXPECT_TRUE(shutOut.Datagram.empty());
  EXPECT_FALSE(shutOut.Seal);
  EXPECT_TRUE(shutOut.Dropped);
  EXPECT_EQ(Heard(right, Offer(right.Request(), 0x0A000003)), "answered") << "another address is not shut out";
  Now += 2s;
  EXPECT_EQ(Heard(right, Offer(right.Request())), "answered");
}

// A guest and a host that joined, each with its end of the session's seal.
struct TSealPair {
  TJoinGate Gate{"K7F3QX2"};
  TJoinAsk Ask{std::string("K7F3QX2")};
  std::unique_ptr<TDatagramSeal> Host, Guest;
  TSealPair() {
    TJoinGate::TReply reply = Gate.Offer({1, 1}, Ask.Request().data(), Ask.Request().size(), false, TJoinClock::now());
    Host = std::move(reply.Seal);
    Guest = std::move(Ask.Read(reply.Datagram.data(), reply.Datagram.size())->Seal);
  }
};

std::vector<uint8_t> SealWith(TDatagramSeal& seal, const std::vector<uint8_t>& plain) {
  std::vector<uint8_t> sealed;
  seal.Seal(plain.data(), plain.size(), sealed);
  return sealed;
}

bool Opens(TDatagramSeal& seal, const std::vector<uint8_t>& sealed, std::vector<uint8_t>* plain = nullptr) {
  std::vector<uint8_t> opened;
  const bool ok = seal.Open(sealed.data(), sealed.size(), opened);
  if (plain) *plain = opened;
  return ok;
}

TEST(SessionSeal, OpensWhatTheOtherSideSealedOnceAndNothingAlteredReplayedOrOfAnotherSession) {
  TSealPair pair, other;
  const std::vector<uint8_t> message = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<uint8_t> first = SealWith(*pair.Guest, message), second = SealWith(*pair.Guest, {42});
  EXPECT_EQ(first.size(), message.size() + SealBytes);
  EXPECT_FALSE(Opens(*pair.Guest, first)) << "each direction has its own key";
  for (std::size_t bit = 0; bit < first.size() * 8; ++bit) {
    std::vector<uint8_t> flipped = first;
    flipped[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
    ASSERT_FALSE(Opens(*pair.Host, flipped)) << "bit " << bit;
  }
  std::vector<uint8_t> spliced(first.begin(), first.begin() + 10);
  spliced.insert(spliced.end(), second.begin() + 10, second.end());
  EXPECT_FALSE(Opens(*pair.Host, spliced));
  EXPECT_FALSE(Opens(*other.Host, first)) << "another session's";
  std::vector<uint8_t> opened;
  // Overtaken datagrams still open, each once.
  EXPECT_TRUE(Opens(*pair.Host, second, &opened));
  EXPECT_EQ(opened, std::vector<uint8_t>{42});
  EXPECT_TRUE(Opens(*pair.Host, first, &opened));
  EXPECT_EQ(opened, message);
  EXPECT_FALSE(Opens(*pair.Host, first));
  EXPECT_FALSE(Opens(*pair.Host, second));
  // One that trails the newest by more than the window remembers is taken for a replay.
  const std::vector<uint8_t> late = SealWith(*pair.Guest, {7});
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(Opens(*pair.Host, SealWith(*pair.Guest, {0})));
  EXPECT_FALSE(Opens(*pair.Host, late));
  EXPECT_TRUE(Opens(*pair.Guest, SealWith(*pair.Host, {9}), &opened)) << "the other way";
  EXPECT_EQ(opened, std::vector<uint8_t>{9});
}

}  // namespace
