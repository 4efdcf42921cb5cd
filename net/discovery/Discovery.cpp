// The discovery datagrams' layout: "VNTR", a kind byte, the version, the nonce, then the kind's
// own fields; integers little-endian.
#include "net/discovery/Discovery.h"

#include <algorithm>
#include <cstring>

namespace {

// Builds and parses the two datagrams of game discovery, a request and the answer to it. Both
// encoders start with the same head, and both decoders check that head first, then return either a
// whole message or nothing. The answer's fields are read through a bounds-checked reader whose
// failure flag sticks, so its decoder reads them all and judges the result once at the end.
constexpr uint8_t Magic[4] = {'V', 'N', 'T', 'R'};
constexpr uint8_t RequestKind = 'Q', AnswerKind = 'A';
constexpr std::size_t HeadBytes = sizeof Magic + 2 + 4;
constexpr uint8_t FullFlag = 1;

// Bytes from 128 up fail whether char is signed (negative) or unsigned (over 126). Empty text
// passes, so a caller that needs text checks that itself.
bool Printable(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

void Head(std::vector<uint8_t>& bytes, uint8_t kind, uint32_t nonce) {
  bytes.assign(Magic, Magic + sizeof Magic);
  bytes.push_back(kind);
  bytes.push_back(DiscoveryVersion);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(nonce >> shift));
}

// Reads from a datagram without ever passing its end.
struct TReader {
  const uint8_t* At;
  std::size_t Left;
  bool Ok = true;
  // Lowest byte first: 0x34 0x12 read as two bytes gives 0x1234. A short read consumes nothing and
  // returns 0, which looks like a real zero, so only Ok tells them apart.
  uint32_t Number(int bytes) {
    if (Left < static_cast<std::size_t>(bytes)) {
      Ok = false;
      return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint32_t{At[i]} << (8 * i);
    At += bytes;
    Left -= static_cast<std::size_t>(bytes);
    return value;
  }
  std::string Text(std::size_t most) {
    const std::size_t length = Number(1);
    // Ok comes first because a missing length byte also reads as length 0.
    if (!Ok || length > most || length > Left) {
      Ok = false;
      return {};
    }
    std::string text(reinterpret_cast<const char*>(At), length);
    At += length;
    Left -= length;
    return text;
  }
};

// The head of a datagram of `kind`; the reader then stands after the nonce.
std::optional<TReader> ReadHead(const uint8_t* data, std::size_t size, uint8_t kind, uint32_t& nonce) {
  // The order matters: the size is known to cover the head before bytes 4 and 5 are read.
  if (!IsDiscoveryDatagram(data, size) || size < HeadBytes || data[4] != kind || data[5] != DiscoveryVersion)
    return std::nullopt;
  TReader reader{data + 6, size - 6};
  nonce = reader.Number(4);
  return reader;
}

}  // namespace

bool IsDiscoveryDatagram(const uint8_t* data, std::size_t size) {
  return size >= sizeof Magic && std::memcmp(data, Magic, sizeof Magic) == 0;
}

std::vector<uint8_t> EncodeRequest(const TDiscoveryRequest& request) {
  std::vector<uint8_t> bytes;
  Head(bytes, RequestKind, request.Nonce);
  // Zero padding brings the request to the one size DecodeRequest accepts; the padding's content
  // is not checked there.
  bytes.resize(DiscoveryRequestBytes, 0);
  return bytes;
}

std::vector<uint8_t> EncodeAnswer(const TDiscoveryAnswer& answer) {
  std::vector<uint8_t> bytes;
  Head(bytes, AnswerKind, answer.Nonce);
  bytes.push_back(answer.GameVersion);
  bytes.push_back(answer.Full ? FullFlag : 0);
  bytes.push_back(static_cast<uint8_t>(answer.Port));
  bytes.push_back(static_cast<uint8_t>(answer.Port >> 8));
  for (const std::string* text : {&answer.Name, &answer.JoinToken}) {
    const std::size_t most = text == &answer.Name ? MaxGameNameBytes : MaxJoinTokenBytes;
    // Longer text is cut, not refused. The limits must stay within 255, since the length goes out
    // in one byte.
    const std::string kept = text->substr(0, most);
    bytes.push_back(static_cast<uint8_t>(kept.size()));
    bytes.insert(bytes.end(), kept.begin(), kept.end());
  }
  return bytes;
}

std::optional<TDiscoveryRequest> DecodeRequest(const uint8_t* data, std::size_t size) {
  TDiscoveryRequest request;
  if (size != DiscoveryRequestBytes || !ReadHead(data, size, RequestKind, request.Nonce)) return std::nullopt;
  return request;
}

std::optional<TDiscoveryAnswer> DecodeAnswer(const uint8_t* data, std::size_t size) {
  TDiscoveryAnswer answer;
  if (size > DiscoveryRequestBytes) return std::nullopt;
  std::optional<TReader> reader = ReadHead(data, size, AnswerKind, answer.Nonce);
  if (!reader) return std::nullopt;
  answer.GameVersion = static_cast<uint8_t>(reader->Number(1));
  const uint32_t flags = reader->Number(1);
  answer.Full = flags & FullFlag;
  answer.Port = static_cast<uint16_t>(reader->Number(2));
  answer.Name = reader->Text(MaxGameNameBytes);
  answer.JoinToken = reader->Text(MaxJoinTokenBytes);
  // Leftover bytes and unknown flag bits are refused too, so a new field or flag makes this
  // decoder drop the whole answer. The join token may be empty, the name may not.
  if (!reader->Ok || reader->Left != 0 || (flags & ~uint32_t{FullFlag}) || answer.Port == 0 || answer.Name.empty() ||
      !Printable(answer.Name) || !Printable(answer.JoinToken))
    return std::nullopt;
  return answer;
}
