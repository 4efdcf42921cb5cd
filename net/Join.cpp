// The join's datagrams and the host's rules for them.
#include "net/Join.h"

#include <algorithm>
#include <cstring>

#include "net/Packet.h"

namespace {

using namespace std::chrono_literals;

// Every join datagram begins with these four bytes; the first three stay in every version, so a
// guest of another one can be told why it is refused.
constexpr uint8_t JoinMagic[2] = {'V', 'J'};
// The kind is the head's fourth byte, after the magic and the version, and Offer and Read tell the
// datagrams apart by it.
enum : uint8_t { JoinRequest = 1, JoinAnswer, JoinRefusal };
constexpr std::size_t JoinHeadBytes = 4;
constexpr uint8_t RequestHasCode = 1;
// Head, flags, the guest's key and the tag over what comes before it.
constexpr std::size_t RequestSignedBytes = JoinHeadBytes + 1 + 32, RequestBytesTotal = RequestSignedBytes + TagBytes;
// Head, the host's key, and the tag over the request's signed part and this.
constexpr std::size_t AnswerSignedBytes = JoinHeadBytes + 32, AnswerBytesTotal = AnswerSignedBytes + TagBytes;
// After the tag of a request and of its answer: the request's number among the guest's tries. No
// tag covers it: it only times the join, which whoever is on the line can delay anyway.
constexpr std::size_t AskBytes = 1;

// When the list is full the oldest answer goes, and a request repeated after that is treated as a
// new one.
constexpr std::size_t MaxAnswered = 8;
constexpr std::size_t MaxGuessers = 256;
constexpr std::size_t WrongCodesToShutOut = 5;
// The first is how long a wrong try counts against its address, the second how long the address is
// then ignored.
constexpr auto GuessWindow = 60s, ShutOutFor = 60s;

std::vector<uint8_t> Head(uint8_t kind) { return {JoinMagic[0], JoinMagic[1], ProtocolVersion, kind}; }

// Head, one length byte, then the text cut to MaxReasonBytes. It carries no tag, since a guest
// without the code must be able to read it too.
std::vector<uint8_t> Refusal(const std::string& reason) {
  std::vector<uint8_t> bytes = Head(JoinRefusal);
  const std::size_t length = std::min(reason.size(), MaxReasonBytes);
  bytes.push_back(static_cast<uint8_t>(length));
  bytes.insert(bytes.end(), reason.begin(), reason.begin() + static_cast<std::ptrdiff_t>(length));
  return bytes;
}

bool PrintableText(const uint8_t* data, std::size_t size) {
  return std::all_of(data, data + size, [](uint8_t c) { return c >= 0x20 && c <= 0x7e; });
}

}  // namespace

std::string OtherVersionLine(uint32_t address) { return "A player at " + FormatIpv4(address) + " plays another version"; }

// The size is tested first, so the magic bytes are there to read. Version and kind are left to
// Offer and Read.
bool IsJoinDatagram(const uint8_t* data, std::size_t size) {
  return size >= JoinHeadBytes && data[0] == JoinMagic[0] && data[1] == JoinMagic[1];
}

// The key comes from the member, because the parameter has been moved from by then. This relies on
// JoinCode being declared before Key.
TJoinGate::TJoinGate(std::string code) : JoinCode(std::move(code)), Key(CodeKey(JoinCode)) {}

// Finds the address's record or makes one, dropping the record made first when the list is full.
// The reference holds until that record is dropped.
TJoinGate::TGuesser& TJoinGate::GuesserAt(uint32_t address) {
  for (TGuesser& guesser : Guessers)
    if (guesser.Address == address) return guesser;
  if (Guessers.size() >= MaxGuessers) Guessers.pop_front();
  Guessers.push_back({address, {}, {}});
  return Guessers.back();
}

// The checks run from cheap to costly: shut-out, kind, version, length, tag, repeated request,
// free seat. A key pair is made only for a new request that passes them all.
TJoinGate::TReply TJoinGate::Offer(const TEndpoint& from, const uint8_t* data, std::size_t size, bool seatTaken,
                                   TJoinClock::time_point now) {
  TReply reply;
  const std::string who = "A player at " + FormatIpv4(from.Address);
  // This lookup makes no record; only a wrong code does, through GuesserAt.
  const auto guesser = std::find_if(Guessers.begin(), Guessers.end(), [&](const TGuesser& g) { return g.Address == from.Address; });
  if (guesser != Guessers.end() && now < guesser->ShutUntil) {
    reply.Dropped = true;
    return reply;
  }
  if (size < JoinHeadBytes || data[3] != JoinRequest) {
    reply.Dropped = true;
    return reply;
  }
  // The version is judged before the length, as another version's request may have another size.
  if (data[2] != ProtocolVersion) {
    reply.Datagram = Refusal(VersionMismatch(data[2]));
    reply.Line = OtherVersionLine(from.Address);
    return reply;
  }
  // A request is 4 + 1 + 32 signed bytes, a 32-byte tag and the try number, 70 in all. The exact
  // match keeps every later offset in bounds.
  if (size != RequestBytesTotal + AskBytes) {
    reply.Dropped = true;
    return reply;
  }
  // Asking without a code is not counted as a wrong try.
  if (!(data[4] & RequestHasCode)) {
    reply.Datagram = Refusal("This game needs its join code");
    reply.Line = who + " tried to join without the join code";
    return reply;
  }
  const std::vector<uint8_t> signedPart(data, data + RequestSignedBytes);
  if (!TagMatches(Key, signedPart, data + RequestSignedBytes)) {
    // Tries that have left the window go before this one is counted. With tries at 0, 10, 20 and
    // 30 s, one at 59 s is the fifth and shuts the address out; one at 61 s finds the first gone
    // and makes four.
    TGuesser& wrong = GuesserAt(from.Address);
    while (!wrong.Wrong.empty() && now - wrong.Wrong.front() >= GuessWindow) wrong.Wrong.pop_front();
    wrong.Wrong.push_back(now);
    reply.Datagram = Refusal("Wrong join code");
    reply.Line = who + " tried a wrong join code";
    if (wrong.Wrong.size() >= WrongCodesToShutOut) {
      // The count starts afresh once the shut-out ends. The fifth try still gets its refusal; what
      // follows is dropped at the top of Offer.
      wrong.Wrong.clear();
      wrong.ShutUntil = now + ShutOutFor;
      reply.Line = who + " tried " + std::to_string(WrongCodesToShutOut) + " wrong join codes and is ignored for a minute";
    }
    return reply;
  }
  TPublicKey guest;
  std::memcpy(guest.data(), data + JoinHeadBytes + 1, guest.size());
  const uint8_t ask = data[RequestBytesTotal];
  // This comes before the seat check, because the seat may be taken by this very guest. The reply
  // has no seal, so a repeat does not hand out a second one.
  for (const TAnswered& answered : Answered)
    if (answered.From == from && answered.Guest == guest) {
      reply.Datagram = answered.Answer;
      reply.Datagram.push_back(ask);
      return reply;
    }
  if (seatTaken) {
    reply.Datagram = Refusal("This game already has a guest");
    return reply;
  }
  const TKeyPair host;
  reply.Seal = HostSeal(host, guest, Key);
  if (!reply.Seal) {
    reply.Dropped = true;
    return reply;
  }
  std::vector<uint8_t> answer = Head(JoinAnswer);
  answer.insert(answer.end(), host.Public.begin(), host.Public.end());
  // The tag covers the request's 37 signed bytes and the answer's 36, so an answer made for
  // another request fails the guest's check.
  std::vector<uint8_t> transcript = signedPart;
  transcript.insert(transcript.end(), answer.begin(), answer.end());
  const auto tag = Tag(Key, transcript);
  answer.insert(answer.end(), tag.begin(), tag.end());
  if (Answered.size() >= MaxAnswered) Answered.pop_front();
  // The answer is kept without its try number, so that each repeat can be given its own.
  Answered.push_back({from, guest, answer});
  reply.Datagram = std::move(answer);
  reply.Datagram.push_back(ask);
  return reply;
}

TJoinAsk::TJoinAsk(const std::optional<std::string>& code) {
  if (code) Key = CodeKey(*code);
  RequestBytes = Head(JoinRequest);
  RequestBytes.push_back(Key ? RequestHasCode : 0);
  RequestBytes.insert(RequestBytes.end(), Pair.Public.begin(), Pair.Public.end());
  if (Key) {
    const auto tag = Tag(*Key, RequestBytes);
    RequestBytes.insert(RequestBytes.end(), tag.begin(), tag.end());
  } else {
    // Zeros stand where the tag would be, so the request has the length the host expects and gets
    // as far as being told that a code is needed.
    RequestBytes.resize(RequestBytesTotal, 0);
  }
}

std::vector<uint8_t> TJoinAsk::Request(uint8_t ask) const {
  std::vector<uint8_t> request = RequestBytes;
  request.push_back(ask);
  return request;
}

std::optional<TJoinAsk::TOutcome> TJoinAsk::Read(const uint8_t* data, std::size_t size) const {
  if (!IsJoinDatagram(data, size)) return std::nullopt;
  // The version is not compared, so a host of another version can still say why it refuses. The
  // length byte must account for the whole datagram: "Wrong join code" is 15 characters, so 20
  // bytes.
  if (data[3] == JoinRefusal && size >= JoinHeadBytes + 1 && size == JoinHeadBytes + 1 + std::size_t{data[4]} &&
      data[4] <= MaxReasonBytes && PrintableText(data + JoinHeadBytes + 1, data[4]))
    return TOutcome{nullptr, std::string(reinterpret_cast<const char*>(data) + JoinHeadBytes + 1, data[4])};
  if (!Key || data[2] != ProtocolVersion || data[3] != JoinAnswer || size != AnswerBytesTotal + AskBytes) return std::nullopt;
  // Rebuilds the transcript the host tagged, from this side's own request and the answer as
  // received. The try number is outside both.
  std::vector<uint8_t> transcript(RequestBytes.begin(), RequestBytes.begin() + RequestSignedBytes);
  transcript.insert(transcript.end(), data, data + AnswerSignedBytes);
  if (!TagMatches(*Key, transcript, data + AnswerSignedBytes)) return std::nullopt;
  TPublicKey host;
  std::memcpy(host.data(), data + JoinHeadBytes, host.size());
  std::unique_ptr<TDatagramSeal> seal = GuestSeal(Pair, host, *Key);
  if (!seal) return std::nullopt;
  return TOutcome{std::move(seal), {}, data[AnswerBytesTotal]};
}
