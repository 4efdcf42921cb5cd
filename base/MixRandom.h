// A small uniform generator for game code: the same numbers from the same seed on every machine.
#pragma once
#include <cstdint>

class TMixRandom {
 public:
  explicit TMixRandom(uint32_t seed = 0) : State(seed) {}
  // Where the stream stands: a generator seeded with it goes on with the same numbers.
  uint32_t Position() const { return State; }
  // From 0 to range - 1; 0 when the range is empty.
  int32_t Below(int32_t range) {
    if (range <= 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(Next()) * static_cast<uint32_t>(range)) >> 32);
  }
  // From -limit to limit; 0 when the limit is not positive.
  int32_t Within(int32_t limit) {
    if (limit <= 0) return 0;
    const uint32_t range = static_cast<uint32_t>(limit) * 2 + 1;
    return static_cast<int32_t>((static_cast<uint64_t>(Next()) * range) >> 32) - limit;
  }

 private:
  uint32_t State;
  // A Weyl sequence through an avalanche mix: every seed, zero included, gives a full stream.
  uint32_t Next() {
    State += 0x9E3779B9u;
    uint32_t mixed = State;
    mixed = (mixed ^ (mixed >> 16)) * 0x85EBCA6Bu;
    mixed = (mixed ^ (mixed >> 13)) * 0xC2B2AE35u;
    return mixed ^ (mixed >> 16);
  }
};
