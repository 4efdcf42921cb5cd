// The packet codec: every packet survives the trip, and bytes from outside are refused unless
// every field is in range; mutated packets never crash it and never decode to something else.
#include <gtest/gtest.h>

#include <random>

#include "net/Packet.h"

namespace {

// Sends packets through EncodePacket and DecodePacket and checks that the decoder returns either a
// packet or a reason for refusing. Samples supplies the packets for the round trip, the size sums
// and the mutation pass, while the refusal cases are mostly written byte by byte. Decoded packets
// are compared by encoding them again and matching the bytes, so no test needs an equality
// operator on the packet types.
TInputEvent KeyEvent(TInputEvent::TKind kind, uint16_t key, TShiftState shift = 0) {
  TInputEvent event;
  event.Kind = kind;
  event.Key = key;
  event.Shift = shift;
  return event;
}

// One of each packet, the host's half carrying one event of each kind it sends; inputs with
// several halves, one, none, and the last step there is.
std::vector<TPacket> Samples() {
  TStep hostHalf;
  hostHalf.Controls = ControlUp | ControlFire | ControlConfirm;
  hostHalf.Frame = true;
  // 12:34:56.789 as milliseconds since midnight: 45296 seconds and 789 ms.
  hostHalf.TimeOfDayMs = 45296789;
  hostHalf.Fps = 60;
  hostHalf.Events.push_back(KeyEvent(TInputEvent::KeyDown, vk::Insert));
  hostHalf.Events.push_back(KeyEvent(TInputEvent::KeyUp, 'W', ssShift | ssCtrl));
  TInputEvent typed;
  typed.Kind = TInputEvent::Text;
  typed.Typed = "x wing ä";
  hostHalf.Events.push_back(typed);
  TInputEvent click;
  click.Kind = TInputEvent::Click;
  // The last column that counts as inside the picture; the refusal cases below send 640.
  click.X = 639;
  click.Y = 12;
  hostHalf.Events.push_back(click);
  TInputEvent pad;
  pad.Kind = TInputEvent::Pad;
  pad.PadEvent = {TPadEvent::Axis, 3, 1, -32768, "Pad"};
  hostHalf.Events.push_back(pad);
  TStep guestHalf;
  guestHalf.Controls = ControlLeft | ControlDown;
  guestHalf.TriedHostOnly = true;

  TNetSettings settings;
  settings.ShipSize = 2;
  settings.MaxFps = 60;
  settings.XWing = {5, 10, 20, 4, 60, 3};
  settings.TieFig = {5, 10, 20, 4, 75, 1};
  settings.TieDef = {7, 15, 30, 2, 8, 20};
  settings.AsteroidsOn = true;
  // A negative setting has to pass: only the settings used as divisors are tested for a lower
  // limit of one.
  settings.AsteroidMax = -5;
  // The first number of an input packet is the step of its first half, and the halves after it
  // take the following steps. 4000000000 needs all 32 bits unsigned, and UINT32_MAX leaves room
  // for exactly one half.
  return {THello{ProtocolVersion, "Ann", 0},
          TWelcome{"Bob Smith", 2, settings},
          TRefuse{"This game already has a guest"},
          TInputPacket{4000000000u, 3999999990u, {hostHalf, TStep{}, hostHalf}},
          TInputPacket{7, 9, {guestHalf}},
          TInputPacket{7, 9, {}},  // only what the sender has of the receiver's halves
          TInputPacket{UINT32_MAX, 0, {guestHalf}},
          TChecksumPacket{90, 0xFEDCBA9876543210ull},
          TPing{}};
}

TDecoded Decode(const std::vector<uint8_t>& bytes) { return DecodePacket(bytes.data(), bytes.size()); }

TEST(NetPacket, EveryPacketDecodesToWhatWasEncoded) {
  for (const TPacket& packet : Samples()) {
    const std::vector<uint8_t> bytes = EncodePacket(packet);
    const TDecoded decoded = Decode(bytes);
    // Stops the test here on a refusal, since the lines below dereference the packet.
    ASSERT_TRUE(decoded.Packet) << decoded.Refusal << " for kind " << packet.index();
    EXPECT_EQ(decoded.Packet->index(), packet.index());
    EXPECT_EQ(EncodePacket(*decoded.Packet), bytes);
  }
}

TEST(NetPacket, MalformedBytesAreRefusedWithAReason) {
  // Two letters and the version open a packet; the byte after them is its kind, which is where the
  // bodies given to the lambda below begin.
  const std::vector<uint8_t> header = {'V', 'N', ProtocolVersion};
  auto with = [&](std::vector<uint8_t> body) {
    std::vector<uint8_t> bytes = header;
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
  };
  const std::vector<uint8_t> goodChecksum = EncodePacket(TChecksumPacket{30, 1});
  std::vector<uint8_t> trailing = goodChecksum;
  trailing.push_back(0);
  // Only the version byte differs from a good packet, so nothing else can be the cause of the
  // refusal. A checksum packet is used because a hello of another version is read, as a later test
  // shows.
  std::vector<uint8_t> wrongVersion = goodChecksum;
  wrongVersion[2] = ProtocolVersion + 1;
  // Numbers travel with the low byte first. The time 00 5C 26 05 is 0x05265C00, or 86400000 ms,
  // the first value past a day's last millisecond; the key 0, 1 is 256 and the click 0x80, 2 is
  // column 640. In the input bodies, kind 4 is followed by two four-byte numbers and the count of
  // halves, then each half's flags, controls and event count. Two halves from step 0xffffffff
  // would put the second beyond 32 bits.
  const struct {
    const char* What;
    std::vector<uint8_t> Bytes;
    const char* Refusal;
  } cases[] = {
      {"nothing", {}, "truncated"},
      {"someone else's packet", {'H', 'T', 'T', 'P', '/', '1'}, "not a game packet"},
      {"wrong version", wrongVersion, "wrong version"},
      {"unknown kind", with({99}), "unknown packet kind"},
      {"truncated checksum", std::vector<uint8_t>(goodChecksum.begin(), goodChecksum.end() - 1), "truncated"},
      {"trailing bytes", trailing, "trailing bytes"},
      {"name longer than its bytes", with({1, 10, 'A', 'n'}), "truncated"},
      {"empty name", with({1, 0}), "bad name"},
      {"name with a control character", with({1, 2, 'A', '\n'}), "bad name"},
      {"name over the limit", with([] {
         // Kind 1, length 40, then 40 letters make 42 bytes. The text is all there, so its length
         // alone is at fault and not a truncation.
         std::vector<uint8_t> body = {1, 40};
         body.resize(42, 'a');
         return body;
       }()), "text too long"},
      {"unknown step flags", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 0, 0}), "unknown step flags"},
      {"unknown controls", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 64, 0}), "unknown controls"},
      {"time of day past midnight", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0x00, 0x5C, 0x26, 0x05, 60, 0, 0, 0, 0}), "time of day out of range"},
      {"too many events", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 17}), "too many events"},
      {"key 0", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, TInputEvent::KeyDown, 0, 0, 0}), "no such key"},
      {"key past 255", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, TInputEvent::KeyDown, 0, 1, 0}), "no such key"},
      {"unknown shift", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, TInputEvent::KeyUp, 13, 0, 8}), "no such shift state"},
      {"click off the picture", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, TInputEvent::Click, 0x80, 2, 0, 0}), "click outside the picture"},
      {"a frame as an event", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, TInputEvent::Frame}), "no such event"},
      {"a focus change as an event", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, TInputEvent::Focus}), "no such event"},
      {"empty typed text", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, TInputEvent::Text, 0}), "bad typed text"},
      {"welcome with a delay past the most", with({2, 1, 'A', MaxNetDelay + 1}), "delay out of range"},
      {"a half fewer than counted", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}), "truncated"},
      {"too many halves", with({4, 0, 0, 0, 0, 0, 0, 0, 0, 33}), "too many halves"},
      {"halves past the last step", with({4, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0}), "steps out of range"},
      {"oversized", std::vector<uint8_t>(MaxPacketBytes + 1, 'V'), "oversized"},
  };
  for (const auto& c : cases) {
    const TDecoded decoded = Decode(c.Bytes);
    EXPECT_FALSE(decoded.Packet) << c.What;
    // The reason is compared as well, so a case refused by some other check than the one it aims
    // at still fails.
    EXPECT_EQ(decoded.Refusal, c.Refusal) << c.What;
  }
}

// The session fills input packets up to MaxPacketBytes by these figures.
TEST(NetPacket, AnInputPacketIsItsHeadAndItsHalves) {
  for (const TPacket& packet : Samples()) {
    const auto* input = std::get_if<TInputPacket>(&packet);
    if (!input) continue;
    // A packet without halves must come to exactly the head. Each half adds its own size, whatever
    // its place in the packet.
    std::size_t bytes = InputPacketHeadBytes;
    for (const TStep& half : input->Halves) bytes += EncodedHalfBytes(half);
    EXPECT_EQ(EncodePacket(packet).size(), bytes) << input->Halves.size() << " halves";
  }
}

TEST(NetPacket, WelcomeSettingsTheGameDividesByMustBeAtLeastOne) {
  // Every round builds a new welcome and zeroes one divisor in it, so a missing check on one field
  // cannot hide behind another's. The bound 5 has to match the length of the pointer array below.
  for (int field = 0; field < 5; ++field) {
    TWelcome welcome{"Ann", 2, {}};
    // Set to one first, so that a zero turn step can come only from the assignment through the
    // array.
    welcome.Settings.XWing.TurnStep = welcome.Settings.TieFig.TurnStep = welcome.Settings.TieDef.TurnStep = 1;
    int32_t* divisors[] = {&welcome.Settings.ShipSize, &welcome.Settings.MaxFps, &welcome.Settings.XWing.TurnStep,
                           &welcome.Settings.TieFig.TurnStep, &welcome.Settings.TieDef.TurnStep};
    *divisors[field] = 0;
    EXPECT_FALSE(Decode(EncodePacket(welcome)).Packet) << "divisor " << field;
  }
}

TEST(NetPacket, AHelloOfAnotherVersionIsReadSoTheHostCanSayWhy) {
  std::vector<uint8_t> bytes = EncodePacket(THello{ProtocolVersion, "Ann", 0});
  // Byte 2 is the version, right after the two letters.
  bytes[2] = ProtocolVersion - 1;
  bytes.resize(bytes.size() - 2);  // version 3's ended with the name
  const TDecoded decoded = Decode(bytes);
  ASSERT_TRUE(decoded.Packet);
  // The version reported is the sender's own, which is what lets the host tell it apart from ours.
  EXPECT_EQ(std::get<THello>(*decoded.Packet).Version, ProtocolVersion - 1);
}

// A poor fuzzer's pass over every packet: flipped, cut, grown and random bytes. The decoder must
// never read out of bounds (the sanitizer build watches), and whatever it accepts must be the
// canonical form of itself: nothing half-checked gets through.
TEST(NetPacket, MutatedPacketsAreRefusedOrReadExactly) {
  // A fixed seed repeats the same rounds on each run of a build, so a round number in a failure
  // message can be found again.
  std::mt19937 random(12345);
  std::vector<std::vector<uint8_t>> seeds;
  for (const TPacket& packet : Samples()) seeds.push_back(EncodePacket(packet));
  int accepted = 0;
  for (int round = 0; round < 40000; ++round) {
    // A copy, so that the edits of one round never pile up on those of another.
    std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      switch (random() % 4) {
        // An earlier cut in the same round may have left no bytes, and a remainder by zero is
        // undefined; hence the check here and in the next case.
        case 0: if (!bytes.empty()) bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
        case 1: if (!bytes.empty()) bytes[random() % bytes.size()] = static_cast<uint8_t>(random()); break;
        // The added one keeps the divisor above zero for an empty packet and lets the full length
        // be drawn, which cuts nothing. In the insertion below it allows a byte at the very end.
        case 2: bytes.resize(random() % (bytes.size() + 1)); break;
        default: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(random() % (bytes.size() + 1)), static_cast<uint8_t>(random())); break;
      }
    }
    const TDecoded decoded = Decode(bytes);
    // Exactly one of the two must be there: a packet with no reason, or a reason with no packet.
    ASSERT_NE(decoded.Packet.has_value(), !decoded.Refusal.empty());
    if (!decoded.Packet) continue;
    ++accepted;
    // A hello of another version may end earlier than ours, as in the test above, so it is counted
    // as accepted but its bytes are not compared.
    if (const auto* hello = std::get_if<THello>(&*decoded.Packet); hello && hello->Version != ProtocolVersion) continue;
    ASSERT_EQ(EncodePacket(*decoded.Packet), bytes) << "round " << round;
  }
  EXPECT_GT(accepted, 100);  // the pass also reached the fields behind the header
}

}  // namespace
