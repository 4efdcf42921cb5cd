// Joining a hosted game, by datagrams outside the transport's protocol: the guest's request proves
// it knows the join code, the host's answer that the host does, and the key pairs they carry make
// the seal of the session's datagrams. A host shuts out an address that keeps guessing.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/Crypto.h"
#include "net/internet/Endpoint.h"
#include "net/transport/Link.h"

using TJoinClock = std::chrono::steady_clock;

// Whether a datagram is one of a join's (a request, an answer or a refusal), of any version.
bool IsJoinDatagram(const uint8_t* data, std::size_t size);
// What the host's player is told of a guest of another version, however it asked.
std::string OtherVersionLine(uint32_t address);

class TJoinGate {
 public:
  explicit TJoinGate(std::string code);
  const std::string& Code() const { return JoinCode; }

  struct TReply {
    std::vector<uint8_t> Datagram;        // to send back, if any
    std::unique_ptr<TDatagramSeal> Seal;  // the sender joined: its endpoint's seal
    std::string Line;                     // what the host's player is told, if anything
    bool Dropped = false;                 // ignored: malformed, or its address is shut out
  };
  // A join datagram from `from`; `seatTaken` while a guest plays or is connecting.
  TReply Offer(const TEndpoint& from, const uint8_t* data, std::size_t size, bool seatTaken, TJoinClock::time_point now);

 private:
  std::string JoinCode;
  TKey Key;
  // Answers given, so a request that comes again (its answer lost) has the same one.
  struct TAnswered {
    TEndpoint From;
    TPublicKey Guest;
    std::vector<uint8_t> Answer;
  };
  std::deque<TAnswered> Answered;
  struct TGuesser {
    uint32_t Address = 0;
    std::deque<TJoinClock::time_point> Wrong;  // within the last minute
    TJoinClock::time_point ShutUntil{};
  };
  std::deque<TGuesser> Guessers;

  TGuesser& GuesserAt(uint32_t address);
};

class TJoinAsk {
 public:
  // No code: the host is asked all the same, and says what it needs.
  explicit TJoinAsk(const std::optional<std::string>& code);
  // The request, numbered `ask` among the guest's tries: the answer gives the number back, so
  // that the guest times the request that was answered.
  std::vector<uint8_t> Request(uint8_t ask = 0) const;

  struct TOutcome {
    std::unique_ptr<TDatagramSeal> Seal;  // welcomed
    std::string Refusal;                  // else why not
    uint8_t Ask = 0;                      // welcomed: the number of the request answered
  };
  // The host's answer to this request or its refusal; nullopt for anything else.
  std::optional<TOutcome> Read(const uint8_t* data, std::size_t size) const;

 private:
  std::optional<TKey> Key;
  TKeyPair Pair;
  std::vector<uint8_t> RequestBytes;
};
