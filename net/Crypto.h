// The game's cryptography, all of it libsodium's: join codes, the key derived from a code, the
// key exchange of a join and the seal every datagram of a session travels in.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/transport/Link.h"

// Seven symbols of 31, about 34.7 bits: no 0/O, 1/I/L, so a code reads aloud and types alike.
constexpr std::size_t JoinCodeLength = 7;
constexpr char JoinCodeAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

// A fresh code from the system's cryptographic random source.
std::string NewJoinCode();
// A typed code in the game's form (upper case); nullopt when it is not one.
std::optional<std::string> ParseJoinCode(const std::string& text);

using TKey = std::array<uint8_t, 32>;
using TPublicKey = std::array<uint8_t, 32>;
constexpr std::size_t TagBytes = 32;

// What only a player who knows the code (in either case) can compute; it keys the join's tags and the session keys.
TKey CodeKey(const std::string& code);
// The tag of `message` under `key`, and its check in constant time.
std::array<uint8_t, TagBytes> Tag(const TKey& key, const std::vector<uint8_t>& message);
bool TagMatches(const TKey& key, const std::vector<uint8_t>& message, const uint8_t* tag);

// One side's key pair for one join; the secret is wiped when it goes.
struct TKeyPair {
  TPublicKey Public{};
  TKey Secret{};
  TKeyPair();
  ~TKeyPair();
  TKeyPair(const TKeyPair&) = delete;
  TKeyPair& operator=(const TKeyPair&) = delete;
};

// The seal both directions of a session use, from the exchanged keys mixed with the code; none
// when the peer's public key is unusable.
std::unique_ptr<TDatagramSeal> HostSeal(const TKeyPair& host, const TPublicKey& guest, const TKey& code);
std::unique_ptr<TDatagramSeal> GuestSeal(const TKeyPair& guest, const TPublicKey& host, const TKey& code);
// Bytes a sealed datagram adds to what it carries.
constexpr std::size_t SealBytes = 2 + 8 + 16;
