// How a snapshot's bytes are written, read back, and compared: one layout walked three ways.
#pragma once
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// Each part of the state is visited with its name (made only when a difference needs it) and its
// value. A value is a number, a flag, a text, a bitset or an array of these; numbers keep their
// own size.
class TSaveArchive {
 public:
  // Writes over `out` from its start; Finish cuts it to what was written. The buffer only grows, so
  // once it has held a whole game, saving allocates nothing.
  explicit TSaveArchive(std::vector<uint8_t>& out) : Out(out) { Out.resize(Out.capacity()); }
  void Finish() { Out.resize(Used); }
  template <typename NameOf, typename Value>
  void Field(NameOf&&, const Value& value) {
    Put(value);
  }
  template <typename Value>
  void Put(const Value& value) {
    if constexpr (std::is_arithmetic_v<Value>) {
      Write(&value, sizeof value);
    } else if constexpr (std::is_same_v<Value, std::string>) {
      Put(static_cast<uint32_t>(value.size()));
      Write(value.data(), value.size());
    } else {
      PutBits(value);
    }
  }

 private:
  std::vector<uint8_t>& Out;
  std::size_t Used = 0;
  void Write(const void* bytes, std::size_t count) {
    if (Out.size() - Used < count) [[unlikely]]
      Grow(count);
    std::memcpy(Out.data() + Used, bytes, count);
    Used += count;
  }
  [[gnu::noinline]] void Grow(std::size_t count) {
    Out.resize(std::max<std::size_t>(2 * Out.size(), Used + count + 4096));
  }
  template <std::size_t Count>
  void PutBits(const std::bitset<Count>& bits) {
    for (std::size_t word = 0; word < (Count + 63) / 64; ++word) {
      uint64_t value = 0;
      for (std::size_t bit = 0; bit < 64 && word * 64 + bit < Count; ++bit)
        if (bits.test(word * 64 + bit)) value |= uint64_t{1} << bit;
      Put(value);
    }
  }
};

// A snapshot cut short or not of this game's layout.
struct TSnapshotError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TByteReader {
 public:
  explicit TByteReader(const std::vector<uint8_t>& in) : In(in) {}
  template <typename Value>
  void Take(Value& value) {
    if constexpr (std::is_arithmetic_v<Value>) {
      Need(sizeof value);
      std::memcpy(&value, In.data() + At, sizeof value);
      At += sizeof value;
    } else if constexpr (std::is_same_v<Value, std::string>) {
      uint32_t size = 0;
      Take(size);
      Need(size);
      value.assign(reinterpret_cast<const char*>(In.data() + At), size);
      At += size;
    } else {
      TakeBits(value);
    }
  }
  bool AtEnd() const { return At == In.size(); }

 private:
  const std::vector<uint8_t>& In;
  std::size_t At = 0;
  void Need(std::size_t bytes) const {
    if (In.size() - At < bytes) throw TSnapshotError("the snapshot ends early");
  }
  template <std::size_t Count>
  void TakeBits(std::bitset<Count>& bits) {
    for (std::size_t word = 0; word < (Count + 63) / 64; ++word) {
      uint64_t value = 0;
      Take(value);
      for (std::size_t bit = 0; bit < 64 && word * 64 + bit < Count; ++bit) bits.set(word * 64 + bit, (value >> bit) & 1);
    }
  }
};

class TLoadArchive {
 public:
  explicit TLoadArchive(const std::vector<uint8_t>& in) : Reader(in) {}
  template <typename NameOf, typename Value>
  void Field(NameOf&&, Value& value) {
    Reader.Take(value);
  }
  TByteReader Reader;
};

// Walks two snapshots side by side; the first part that differs ends the walk with its name and
// both values.
class TDiffArchive {
 public:
  TDiffArchive(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) : A(a), B(b) {}
  // Thrown with the difference found; FirstDifference catches it.
  struct TFound {
    std::string Text;
  };
  // Leaves the value both hold in `value`, for a count that the walk goes on by.
  template <typename NameOf, typename Value>
  void Field(NameOf&& name, Value& value) {
    Value b{};
    A.Take(value);
    B.Take(b);
    if (!(value == b)) throw TFound{std::string(name()) + ": " + Shown(value) + " against " + Shown(b)};
  }
  TByteReader A, B;

 private:
  template <typename Value>
  static std::string Shown(const Value& value) {
    if constexpr (std::is_same_v<Value, bool>) return value ? "1" : "0";
    else if constexpr (std::is_floating_point_v<Value>) return std::to_string(value);
    else if constexpr (std::is_arithmetic_v<Value>) return std::to_string(value);
    else if constexpr (std::is_same_v<Value, std::string>) return "'" + value + "'";
    else return value.to_string();
  }
};

// An array, each element as NAME[i].
template <typename Archive, typename NameOf, typename Element, std::size_t Count>
void Elements(Archive& archive, NameOf&& name, std::array<Element, Count>& values) {
  for (std::size_t i = 0; i < Count; ++i)
    archive.Field([&] { return std::string(name()) + "[" + std::to_string(i) + "]"; }, values[i]);
}
