// Finding games on this network: the request a join screen broadcasts to the game's port, and the
// answer a host sends back. Both are small, versioned and bounded; the answer is never larger than
// the request, so a host cannot be made to send a third party more than it was sent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr uint8_t DiscoveryVersion = 1;
// Every request is exactly this long (zeros after its nonce): room for the largest answer.
constexpr std::size_t DiscoveryRequestBytes = 96;
constexpr std::size_t MaxGameNameBytes = 32;
// What a guest on this network needs beside the address to join (a join code); none so far.
constexpr std::size_t MaxJoinTokenBytes = 24;

struct TDiscoveryRequest {
  uint32_t Nonce = 0;  // echoed by the answer, so a searcher takes only answers to its own requests
};

struct TDiscoveryAnswer {
  uint32_t Nonce = 0;
  uint8_t GameVersion = 0;  // the game's protocol version: a host of another version cannot be joined
  bool Full = false;        // it has its guest
  uint16_t Port = 0;        // the game's port (the answer's source port, said again)
  std::string Name;         // the host player's name, printable ASCII
  std::string JoinToken;    // printable ASCII; empty when none is needed
};

// Whether a datagram is meant for discovery at all (its first bytes): the game's transport never
// starts one so, and takes every other.
bool IsDiscoveryDatagram(const uint8_t* data, std::size_t size);

std::vector<uint8_t> EncodeRequest(const TDiscoveryRequest& request);
std::vector<uint8_t> EncodeAnswer(const TDiscoveryAnswer& answer);
// Pure and strict: the exact layout, version and lengths, nothing after; nullopt for anything else.
std::optional<TDiscoveryRequest> DecodeRequest(const uint8_t* data, std::size_t size);
std::optional<TDiscoveryAnswer> DecodeAnswer(const uint8_t* data, std::size_t size);
