// IPv4 addresses and ports as this game hands them out: reading a router's text strictly, telling
// public addresses from private ones, and writing "A.B.C.D:PORT".
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct TEndpoint {
  uint32_t Address = 0;  // host byte order
  uint16_t Port = 0;
  bool operator==(const TEndpoint&) const = default;
};

// "A.B.C.D" with four decimal parts of 0..255 and nothing else; nullopt for anything else.
std::optional<uint32_t> ParseIpv4(const std::string& text);
std::string FormatIpv4(uint32_t address);
std::string FormatEndpoint(const TEndpoint& endpoint);
// Whether a player elsewhere on the internet can reach this address: not private, shared
// (carrier NAT), loopback, link-local, documentation, benchmarking, multicast or reserved.
bool IsPublicIpv4(uint32_t address);
