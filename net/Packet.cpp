// The packet codec: little-endian fields behind a magic and the protocol version; the decoder
// checks every length and range before it stores anything.
#include "net/Packet.h"

#include <type_traits>

namespace {

// The second byte differs from the join datagrams' magic, so neither kind passes for the other.
constexpr uint8_t Magic[2] = {'V', 'N'};
enum : uint8_t { KindHello = 1, KindWelcome, KindRefuse, KindInput, KindChecksum, KindPing };

// A click must fall inside this picture: x from 0 to 639, y from 0 to 479.
constexpr int32_t PictureWidth = 640, PictureHeight = 480;
constexpr uint8_t KnownShift = ssShift | ssAlt | ssCtrl;
// The last value is the mask of the flags before it, 1 | 2. A new flag must be added to it, or
// ReadStep refuses the steps that carry it.
enum : uint8_t { StepTriedHostOnly = 1, StepFrame = 2, KnownStepFlags = 3 };

// Collects a packet's bytes. Numbers go out byte by byte through Unsigned, so the result does not
// depend on the machine's byte order.
class TWriter {
 public:
  std::vector<uint8_t> Bytes;
  void U8(uint8_t value) { Bytes.push_back(value); }
  void U16(uint16_t value) { Unsigned(value, 2); }
  void U32(uint32_t value) { Unsigned(value, 4); }
  void U64(uint64_t value) { Unsigned(value, 8); }
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  // One length byte, then the text without a terminator, cut at the limit. The limit must fit in a
  // byte.
  void Text(const std::string& text, std::size_t limit) {
    const std::size_t length = std::min(text.size(), limit);
    U8(static_cast<uint8_t>(length));
    Bytes.insert(Bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  }
 private:
  void Unsigned(uint64_t value, int bytes) {
    // Lowest byte first: 0x1234 in two bytes becomes 0x34, 0x12.
    for (int i = 0; i < bytes; ++i) Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
};

// Every read checks the bytes left first; the first failure sticks and names itself.
class TReader {
 public:
  // The bytes are not copied, so they must outlive the reader.
  TReader(const uint8_t* data, std::size_t size) : Data(data), Size(size) {}
  // Empty means no failure so far, so a reason given to Fail must not be empty.
  std::string Failure;
  bool Ok() const { return Failure.empty(); }
  bool AtEnd() const { return Offset == Size; }
  void Fail(const std::string& why) {
    if (Failure.empty()) Failure = why;
  }
  uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
  uint64_t U64() { return Unsigned(8); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  // Anything but 0 and 1 is refused, so a truth value has a single form on the wire.
  bool Bool() {
    const uint8_t value = U8();
    if (value > 1) Fail("not a truth value");
    return value == 1;
  }
  // A length above the limit fails first, and the "truncated" that follows does not replace that
  // reason. The text may hold any bytes; the callers judge its content.
  std::string Text(std::size_t limit) {
    const std::size_t length = U8();
    if (length > limit) Fail("text too long");
    if (!Ok() || Size - Offset < length) {
      Fail("truncated");
      return {};
    }
    std::string text(reinterpret_cast<const char*>(Data + Offset), length);
    Offset += length;
    return text;
  }

 private:
  const uint8_t* Data;
  std::size_t Size;
  std::size_t Offset = 0;
  // After a failure every read gives 0 and moves nothing, so callers can read a whole structure
  // and check Ok once at the end. Offset never passes Size, so the subtraction cannot wrap.
  uint64_t Unsigned(int bytes) {
    if (!Ok() || Size - Offset < static_cast<std::size_t>(bytes)) {
      Fail("truncated");
      return 0;
    }
    uint64_t value = 0;
    // Each byte is widened before the shift, since the eighth byte of a U64 moves by 56 bits, more
    // than an int holds.
    for (int i = 0; i < bytes; ++i) value |= uint64_t{Data[Offset + static_cast<std::size_t>(i)]} << (8 * i);
    Offset += static_cast<std::size_t>(bytes);
    return value;
  }
};

// Printable ASCII only. Empty text passes, so a caller that needs some text checks for that
// itself.
bool Printable(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

// The fields go out in the table's order with no count or names. ReadParams walks the same table,
// so changing it changes the wire format.
void WriteParams(TWriter& out, const ShipParams& params) {
  for (const auto& field : ShipParamFields) out.I32(params.*field.Field);
}

ShipParams ReadParams(TReader& in) {
  ShipParams params;
  for (const auto& field : ShipParamFields) params.*field.Field = in.I32();
  // The game divides by the turn step.
  if (params.TurnStep < 1) in.Fail("turn step below 1");
  return params;
}

// The kind byte decides which fields follow, and ReadEvent must take them in the same order and
// widths.
void WriteEvent(TWriter& out, const TInputEvent& event) {
  out.U8(event.Kind);
  switch (event.Kind) {
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp:
      out.U16(event.Key);
      out.U8(event.Shift);
      break;
    case TInputEvent::Text: out.Text(event.Typed, MaxTypedBytes); break;
    case TInputEvent::Click:
      out.U16(static_cast<uint16_t>(event.X));
      out.U16(static_cast<uint16_t>(event.Y));
      break;
    case TInputEvent::Pad:
      out.U8(event.PadEvent.Kind);
      out.I32(event.PadEvent.Device);
      out.U8(event.PadEvent.Control);
      // The cast keeps the bits of a negative value: -1 goes out as 0xFFFF, and I16 turns it back
      // into -1.
      out.U16(static_cast<uint16_t>(event.PadEvent.Value));
      out.Text(event.PadEvent.Name, MaxPadNameBytes);
      break;
    case TInputEvent::Focus:
    case TInputEvent::Frame: break;  // never carried: a frame is the step's own flag
  }
}

TInputEvent ReadEvent(TReader& in) {
  TInputEvent event;
  const uint8_t kind = in.U8();
  // The raw byte is tested, and becomes a TKind only in a case that knows it. Focus and Frame have
  // no case here, so they are refused like an unknown kind.
  switch (kind) {
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp:
      event.Kind = static_cast<TInputEvent::TKind>(kind);
      event.Key = in.U16();
      event.Shift = in.U8();
      if (event.Key == 0 || event.Key > 255) in.Fail("no such key");
      if (event.Shift & ~KnownShift) in.Fail("no such shift state");
      break;
    case TInputEvent::Text:
      event.Kind = TInputEvent::Text;
      event.Typed = in.Text(MaxTypedBytes);
      // A failed read also returns empty text and lands here, but the first reason stands.
      if (event.Typed.empty() || event.Typed.find('\0') != std::string::npos) in.Fail("bad typed text");
      break;
    case TInputEvent::Click:
      event.Kind = TInputEvent::Click;
      event.X = in.I16();
      event.Y = in.I16();
      if (event.X < 0 || event.X >= PictureWidth || event.Y < 0 || event.Y >= PictureHeight)
        in.Fail("click outside the picture");
      break;
    case TInputEvent::Pad: {
      event.Kind = TInputEvent::Pad;
      const uint8_t padKind = in.U8();
      if (padKind > TPadEvent::Axis) in.Fail("no such pad event");
      event.PadEvent.Kind = static_cast<TPadEvent::TKind>(padKind);
      event.PadEvent.Device = in.I32();
      event.PadEvent.Control = in.U8();
      event.PadEvent.Value = in.I16();
      event.PadEvent.Name = in.Text(MaxPadNameBytes);
      break;
    }
    default: in.Fail("no such event"); break;
  }
  return event;
}

// Flags, controls, the clock fields if the step has a frame, then the events behind their count.
// Without events that is 3 bytes, or 11 with a frame.
void WriteStep(TWriter& out, const TStep& step) {
  out.U8(static_cast<uint8_t>((step.TriedHostOnly ? StepTriedHostOnly : 0) | (step.Frame ? StepFrame : 0)));
  out.U8(step.Controls);
  if (step.Frame) {
    out.U32(step.TimeOfDayMs);
    out.I32(step.Fps);
  }
  // The count written is the cut one, so it matches the events that follow; those beyond the limit
  // are not sent.
  const std::size_t count = std::min(step.Events.size(), MaxStepEvents);
  out.U8(static_cast<uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) WriteEvent(out, step.Events[i]);
}

// Mirrors WriteStep. Bits outside the known flags and controls are refused rather than ignored.
TStep ReadStep(TReader& in) {
  TStep step;
  const uint8_t flags = in.U8();
  if (flags & ~KnownStepFlags) in.Fail("unknown step flags");
  step.TriedHostOnly = flags & StepTriedHostOnly;
  step.Frame = flags & StepFrame;
  step.Controls = in.U8();
  if (step.Controls & ~AllControls) in.Fail("unknown controls");
  if (step.Frame) {
    step.TimeOfDayMs = in.U32();
    step.Fps = in.I32();
    if (step.TimeOfDayMs >= DayMs) in.Fail("time of day out of range");
    if (step.Fps < 0 || step.Fps > MaxStepFps) in.Fail("frame rate out of range");
  }
  const std::size_t count = in.U8();
  if (count > MaxStepEvents) in.Fail("too many events");
  // The loop ends at the first failure, so a large count in a short packet does not fill the list
  // with blank events.
  for (std::size_t i = 0; i < count && in.Ok(); ++i) step.Events.push_back(ReadEvent(in));
  return step;
}

// The visitor EncodeAs applies to a packet: each overload writes its kind byte, then the fields in
// the order ReadBody takes them. A packet type without an overload does not compile.
struct TEncode {
  TWriter& Out;
  // The hello's Version is not written here; the version byte is already in the head.
  void operator()(const THello& p) const {
    Out.U8(KindHello);
    Out.Text(p.Name, MaxNameBytes);
    Out.U16(p.RoundTripMs);
  }
  void operator()(const TWelcome& p) const {
    Out.U8(KindWelcome);
    Out.Text(p.Name, MaxNameBytes);
    Out.U8(p.Delay);
    const TNetSettings& s = p.Settings;
    Out.I32(s.ShipSize);
    Out.I32(s.MaxFps);
    WriteParams(Out, s.XWing);
    WriteParams(Out, s.TieFig);
    WriteParams(Out, s.TieDef);
    Out.U8(s.AsteroidsOn);
    Out.U8(s.AsteroidBounce);
    Out.I32(s.AsteroidMax);
  }
  void operator()(const TRefuse& p) const {
    Out.U8(KindRefuse);
    Out.Text(p.Reason, MaxReasonBytes);
  }
  void operator()(const TInputPacket& p) const {
    Out.U8(KindInput);
    Out.U32(p.First);
    Out.U32(p.Heard);
    // Halves beyond the limit are left out, and the count says how many really follow.
    const std::size_t count = std::min(p.Halves.size(), MaxPacketHalves);
    Out.U8(static_cast<uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) WriteStep(Out, p.Halves[i]);
  }
  void operator()(const TChecksumPacket& p) const {
    Out.U8(KindChecksum);
    Out.U32(p.Frame);
    Out.U64(p.Value);
  }
  void operator()(const TPing&) const { Out.U8(KindPing); }
};

// Reads what follows the head. On a failure it still returns a packet, partly filled with zeros,
// so the caller must check the reader before using it.
TPacket ReadBody(TReader& in, uint8_t kind, uint8_t version) {
  switch (kind) {
    case KindHello: {
      THello hello;
      hello.Version = version;
      hello.Name = in.Text(MaxNameBytes);
      if (hello.Name.empty() || !Printable(hello.Name)) in.Fail("bad name");
      // Another version's is read as far as its name, to say why it is refused.
      if (version == ProtocolVersion) hello.RoundTripMs = in.U16();
      return hello;
    }
    case KindWelcome: {
      TWelcome welcome;
      welcome.Name = in.Text(MaxNameBytes);
      if (welcome.Name.empty() || !Printable(welcome.Name)) in.Fail("bad name");
      welcome.Delay = in.U8();
      if (welcome.Delay < MinDelay || welcome.Delay > MaxNetDelay) in.Fail("delay out of range");
      TNetSettings& s = welcome.Settings;
      s.ShipSize = in.I32();
      s.MaxFps = in.I32();
      if (s.ShipSize < 1 || s.MaxFps < 1) in.Fail("setting below 1");
      s.XWing = ReadParams(in);
      s.TieFig = ReadParams(in);
      s.TieDef = ReadParams(in);
      s.AsteroidsOn = in.Bool();
      s.AsteroidBounce = in.Bool();
      s.AsteroidMax = in.I32();
      return welcome;
    }
    case KindRefuse: {
      TRefuse refuse;
      refuse.Reason = in.Text(MaxReasonBytes);
      // Unlike a name, a reason may be empty.
      if (!Printable(refuse.Reason)) in.Fail("bad reason");
      return refuse;
    }
    case KindInput: {
      TInputPacket input;
      input.First = in.U32();
      input.Heard = in.U32();
      // The last step number may be UINT32_MAX itself: First 4294967295 passes with one half and
      // fails with two. The sum is taken in 64 bits so that it cannot wrap.
      const std::size_t count = in.U8();
      if (count > MaxPacketHalves) in.Fail("too many halves");
      // The step numbers of the halves do not wrap.
      if (uint64_t{input.First} + count > uint64_t{UINT32_MAX} + 1) in.Fail("steps out of range");
      for (std::size_t i = 0; i < count && in.Ok(); ++i) input.Halves.push_back(ReadStep(in));
      return input;
    }
    case KindChecksum: {
      TChecksumPacket checksum;
      checksum.Frame = in.U32();
      checksum.Value = in.U64();
      return checksum;
    }
    case KindPing: return TPing{};
    // The ping only gives the function something to return; the failure makes DecodePacket discard
    // it.
    default: in.Fail("unknown packet kind"); return TPing{};
  }
}

}  // namespace

namespace {
// The version is a parameter because a refusal may have to carry the guest's version instead of
// this program's.
std::vector<uint8_t> EncodeAs(uint8_t version, const TPacket& packet) {
  TWriter out;
  out.U8(Magic[0]);
  out.U8(Magic[1]);
  out.U8(version);
  std::visit(TEncode{out}, packet);
  return std::move(out.Bytes);
}
}  // namespace

std::vector<uint8_t> EncodePacket(const TPacket& packet) { return EncodeAs(ProtocolVersion, packet); }

// DecodePacket takes only a hello from another version, so a refusal under the host's own version
// would go unread by a guest whose decoder has the same rule.
std::vector<uint8_t> EncodeOlderRefusal(uint8_t version, const TRefuse& refuse) { return EncodeAs(version, refuse); }

std::string VersionMismatch(uint8_t guestVersion) {
  return "Version mismatch: the host plays version " + std::to_string(ProtocolVersion) + ", the guest version " +
         std::to_string(guestVersion);
}

// Gives either a packet or a reason. The size limit and the head are checked before any of the
// body is read.
TDecoded DecodePacket(const uint8_t* data, std::size_t size) {
  if (size > MaxPacketBytes) return {std::nullopt, "oversized"};
  TReader in(data, size);
  // The declarations are evaluated left to right, so the four reads follow the order of the bytes.
  const uint8_t magic0 = in.U8(), magic1 = in.U8(), version = in.U8(), kind = in.U8();
  if (!in.Ok()) return {std::nullopt, in.Failure};
  if (magic0 != Magic[0] || magic1 != Magic[1]) return {std::nullopt, "not a game packet"};
  // A hello of another version is read, so the host can tell the guest why it is refused.
  if (version != ProtocolVersion && kind != KindHello) return {std::nullopt, "wrong version"};
  TPacket packet = ReadBody(in, kind, version);
  if (in.Ok() && !in.AtEnd()) in.Fail("trailing bytes");
  if (!in.Ok()) return {std::nullopt, in.Failure};
  return {std::move(packet), {}};
}

// Encodes the half and counts the bytes, so the size agrees with WriteStep, cuts included.
std::size_t EncodedHalfBytes(const TStep& half) {
  TWriter out;
  WriteStep(out, half);
  return out.Bytes.size();
}

// Makes a name ReadBody will accept as printable and not empty. It works byte by byte, so a letter
// of two UTF-8 bytes becomes two question marks.
std::string CleanName(const std::string& name) {
  std::string clean = name.substr(0, MaxNameBytes);
  for (char& c : clean)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  return clean.empty() ? "player" : clean;
}
