// The STUN binding request this game sends to learn its public address, and the reading of the
// answer: a pure function over the bytes of one datagram, which may come from anyone.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/internet/Endpoint.h"

constexpr uint16_t DefaultStunPort = 3478;
constexpr std::size_t StunHeaderBytes = 20;
// Nothing an honest server answers to a binding request comes near it.
constexpr std::size_t MaxStunBytes = 548;

using TStunId = std::array<uint8_t, 12>;

std::vector<uint8_t> StunRequest(const TStunId& id);

struct TStunAnswer {
  std::optional<TEndpoint> Mapped;  // the address and port the server saw the request come from
  std::string Refusal;              // why the datagram is not an answer to request `id`; empty with Mapped
};
// XOR-MAPPED-ADDRESS when the answer has one (a router may rewrite a plain address on its way),
// else MAPPED-ADDRESS.
TStunAnswer ReadStunAnswer(const uint8_t* data, std::size_t size, const TStunId& id);
