// The network packets: what the two machines say to each other, and the bounded codec for it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "input/FrameInput.h"
#include "net/transport/Link.h"
#include "tuning/ShipParams.h"

constexpr std::size_t MaxNameBytes = 32;
constexpr std::size_t MaxReasonBytes = 120;
constexpr std::size_t MaxTypedBytes = 32;
constexpr std::size_t MaxPadNameBytes = 64;
constexpr std::size_t MaxStepEvents = 16;
// This side's own input reaches the game this many steps after it was sampled: the host's choice
// (--delay) from MinDelay to MaxDelay, raised for a far guest up to MaxNetDelay.
constexpr int MinDelay = 0, MaxDelay = 2, DefaultDelay = 1, MaxNetDelay = 20;

// A player's five ship controls, and the host's menu confirm, as sampled from their own devices.
enum : uint8_t {
  ControlUp = 1, ControlDown = 2, ControlLeft = 4, ControlRight = 8, ControlFire = 16,
  ControlConfirm = 32,
};
constexpr uint8_t AllControls = 63;

// What a step's frame may carry: a time of day below a whole day, a measured rate up to this.
constexpr uint32_t DayMs = 24u * 60 * 60 * 1000;
constexpr int32_t MaxStepFps = 100000;

// One side's share of one step.
struct TStep {
  uint8_t Controls = 0;
  // The guest pressed a key only the host may use.
  bool TriedHostOnly = false;
  // Host only: a frame runs at this step, with the host's time of day (the asteroids' seed) and
  // its measured rate.
  bool Frame = false;
  uint32_t TimeOfDayMs = 0;
  int32_t Fps = 0;
  // Host only: keys, typed text, clicks and pad events, run before the frame.
  std::vector<TInputEvent> Events;
};

// The host's settings, which the guest plays on for the session.
struct TNetSettings {
  int32_t ShipSize = 1, MaxFps = 1;
  ShipParams XWing, TieFig, TieDef;
  bool AsteroidsOn = false, AsteroidBounce = false;
  int32_t AsteroidMax = 0;
};

struct THello {  // guest -> host, first thing after connecting
  uint8_t Version = ProtocolVersion;
  std::string Name;
  // The guest's connection's round trip: the host takes the input delay from it.
  uint16_t RoundTripMs = 0;
};
struct TWelcome {  // host -> guest: the session starts from the main menu on these
  std::string Name;
  uint8_t Delay = DefaultDelay;
  TNetSettings Settings;
};
struct TRefuse {  // host -> guest, before disconnecting it
  std::string Reason;
};
// Input travels unreliably: each packet carries the sender's halves from the first one the
// receiver has not confirmed up to the newest, so a lost one is mended by the next.
struct TInputPacket {  // one side's halves of consecutive steps, from step First on
  uint32_t First = 0;
  // The receiver's halves the sender had when it sent this: what it confirms of them, and, with
  // the newest half, how far it ran ahead (the two sides' leads compared keep their step counts
  // close). No halves: only this.
  uint32_t Heard = 0;
  std::vector<TStep> Halves;
};
// At most this many halves in one packet, and at most MaxPacketBytes in all: an input packet's
// bytes before its halves, and what each half adds.
constexpr std::size_t MaxPacketHalves = 32;
constexpr std::size_t InputPacketHeadBytes = 13;
std::size_t EncodedHalfBytes(const TStep& half);
struct TChecksumPacket {  // the game state's checksum after a frame
  uint32_t Frame = 0;
  uint64_t Value = 0;
};
struct TPing {  // keeps a quiet peer from being taken for a silent one
};

using TPacket = std::variant<THello, TWelcome, TRefuse, TInputPacket, TChecksumPacket, TPing>;

std::vector<uint8_t> EncodePacket(const TPacket& packet);
// A refusal for a guest of an older version: every version reads one in this same envelope under
// its own version number.
std::vector<uint8_t> EncodeOlderRefusal(uint8_t version, const TRefuse& refuse);
// Why a guest of another version is refused, in the words every version has shown.
std::string VersionMismatch(uint8_t guestVersion);

// Either a packet whose every field has been checked, or why the bytes were refused.
struct TDecoded {
  std::optional<TPacket> Packet;
  std::string Refusal;
};
// Pure and bounded: reads at most `size` bytes of `data`, allocates at most MaxPacketBytes worth.
TDecoded DecodePacket(const uint8_t* data, std::size_t size);

// A player's name as it may travel: printable ASCII, at most MaxNameBytes; others become '?'.
std::string CleanName(const std::string& name);
