// The network session: connecting and welcoming, the steps' two halves, prediction and correction,
// keeping pace with the peer, checksums, faults.
#include "net/Session.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "input/InputHub.h"
#include "net/Checksum.h"
#include "net/Controls.h"
#include "net/SharedState.h"
#include "net/internet/Interfaces.h"
#include "net/internet/InternetLines.h"
#include "pads/Gamepads.h"
#include "platform/Application.h"
#include "base/Errors.h"
#include "base/KeyCodes.h"
#include "shell/GameForm.h"
#include "sound/SoundBoard.h"
#include "tuning/SettingsFile.h"

namespace {

using namespace std::chrono_literals;

// A peer heard nothing from for this long has left: a line that comes back sooner heals, and the
// game goes on where it stopped. The transport gives a peer up only later.
constexpr auto SilenceLimit = 15000ms;
constexpr auto HelloLimit = 5000ms;        // a connection that says nothing for this long is dropped
constexpr auto ConnectLimit = 5000ms;      // a guest that has no welcome by then gives up
constexpr auto GoodbyeLimit = 1000ms;      // leaving waits this long for the peer to take the rest
constexpr auto PingEvery = 250ms;          // each side says it is there, however the rest fares
// A guest asks to join again until the host answers: longer than most lines' round trip.
constexpr auto AskEvery = 600ms;
// The input delay a host takes from the round trip (see DelayForRoundTrip): a frame's time, what
// the line's jitter may add one way, and the most it takes.
constexpr int64_t FrameMs = 16;
constexpr int64_t JitterAllowanceMs = 40;
// Halves the peer has not confirmed go again this often while no new one is made (a running game
// makes one a frame), and so does our answer to halves that came in: a lost packet is mended
// within this, without the transport's growing waits between resends.
constexpr auto ResendEvery = 20ms;
constexpr auto PauseStepEvery = 10ms;      // game paused: steps still carry typing and F1
constexpr auto WaitingAfter = 1000ms;      // the waiting notice shows after this long
constexpr auto WaitingRedrawEvery = 200ms;
// No step for this long while the peer still talks (counted from when it was heard again after a
// silence): it is stuck.
constexpr auto StallLimit = 5000ms;
constexpr auto StillTalkingWithin = 1000ms;  // ...which it is when heard from this recently
constexpr uint32_t ChecksumEvery = 30;     // frames
constexpr std::size_t MaxPendingEvents = 1024;
constexpr std::size_t MaxKeptChecksums = 16;
constexpr std::size_t StepEventBudgetBytes = 900;  // keeps one half well inside MaxPacketBytes
constexpr int MaxEventsPerPump = 256;
constexpr int32_t NoticeLife = 300;        // frames
constexpr int32_t ErrorLife = 500;         // frames
constexpr int32_t InternetLineLife = 2000; // frames: long enough to read out to the other player
constexpr int WaitingX = 250, WaitingY = 230;
// Pace: the side whose lead over the other is this much larger (twice the steps it runs ahead)
// lets one tick in SkipEvery pass, a frame shown twice now and then rather than a jump.
constexpr double LeadGapToSkip = 4.0;
constexpr uint32_t SkipEvery = 30;
constexpr double LeadSmoothing = 1.0 / 16;  // of each tick's sample

std::size_t EncodedCost(const TInputEvent& event) {
  return 12 + event.Typed.size() + event.PadEvent.Name.size();
}

// What an honest host's half carries: shared keys, typed text, clicks. Display-only keys, pads and
// the focus are each machine's own and never travel.
bool HostMayShare(const TInputEvent& event) {
  switch (event.Kind) {
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp: return KeyRole(event.Key, event.Shift) != TKeyRole::Display;
    case TInputEvent::Text:
    case TInputEvent::Click: return true;
    default: return false;
  }
}

// What a host says while it waits for a guest, whether or not a router has answered yet: that it
// waits, and how players on this network join.
std::vector<std::string> HostWaitingLines(uint16_t port, const std::string& code) {
  std::vector<std::string> lines{"Waiting for a player on port " + std::to_string(port)};
  for (std::string& line : LocalNetworkLines(InterfaceAddresses(), port, code)) lines.push_back(std::move(line));
  return lines;
}

// The input delay at which the window of guesses covers the way from the other side, jitter
// included: with less, a far player's game waits out every window and runs slow. `least` is the
// host's own choice; a short line keeps it.
int DelayForRoundTrip(std::chrono::milliseconds roundTrip, int least) {
  // A half made `delay` steps ahead and arriving `oneWay` frames later is in before the window
  // runs out while delay + Window > oneWay.
  const int64_t oneWayFrames = (roundTrip.count() / 2 + JitterAllowanceMs) / FrameMs;
  return static_cast<int>(std::clamp<int64_t>(oneWayFrames - TRollback::Window + 1, least, MaxNetDelay));
}

// Milliseconds since `then`, as a hello carries them.
uint16_t MillisecondsSince(std::chrono::steady_clock::time_point then) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - then);
  return static_cast<uint16_t>(std::clamp<int64_t>(elapsed.count(), 0, UINT16_MAX));
}

// Typed text in pieces the codec carries, cut only between UTF-8 characters.
std::vector<std::string> TextPieces(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.size(), start + MaxTypedBytes);
    while (end < text.size() && end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    pieces.push_back(text.substr(start, end - start));
    start = end;
  }
  return pieces;
}

}  // namespace

TNetSession::TNetSession(TGameForm& form, TInputHub& hub, const TKeyboard& devices, TGamepads& pads,
                         TSoundBoard* sounds, const TNetOptions& options)
    // Only the shared game runs again: this machine's view, controls screen, sound choice, pads and
    // pilots stay as they are, and a correction takes back none of its own keys.
    : Form(form), Hub(hub), Devices(devices), Pads(pads), Options(options), Sounds(sounds),
      State(form, hub, nullptr, nullptr, nullptr, TSnapshotScope::Shared) {
  Options.Name = CleanName(Options.Name);
  LeastDelay = Options.Delay;
  Started = LastHeard = LastPinged = LastMade = Now();
  if (Options.Role == TNetOptions::Host) {
    Link = TLink::Listen(Options.Port, 2);
    Gate = std::make_unique<TJoinGate>(NewJoinCode());
    LinesDue = HostWaitingLines(Options.Port, Gate->Code());
    Link->RefuseOlder = [this](uint32_t address, uint16_t, uint8_t version) {
      Form.PostLocalLine(OtherVersionLine(address), NoticeLife);
      return EncodeOlderRefusal(version, TRefuse{VersionMismatch(version)});
    };
  } else {
    Link = TLink::Open();
    HostAddress = TLink::Resolve(Options.HostName);
    Ask = std::make_unique<TJoinAsk>(Options.JoinCode);
  }
  if (Options.Role == TNetOptions::Host && (Options.OpenPort || !Options.StunHost.empty()))
    Opener = std::make_unique<TPortOpener>(
        TInternetOptions{Options.Port, Options.OpenPort, Options.StunHost, Options.StunPort, Gate->Code()});
  // A datagram outside the game's protocol is discovery's (a host's), the STUN server's answer or
  // a join's.
  Link->OnDatagram = [this](uint32_t address, uint16_t port, const uint8_t* data, std::size_t size) {
    if (OnDatagram && OnDatagram(TEndpoint{address, port}, data, size)) return true;
    if (Opener && Opener->Offer(TEndpoint{address, port}, data, size)) return true;
    if (!IsJoinDatagram(data, size)) return false;
    OfferJoin(TEndpoint{address, port}, data, size);
    return true;
  };
}

void TNetSession::CountRunFrame() {
  ++FramesSinceRate;
  const auto now = Now();
  if (now - RateSince < 1s) return;
  RunRate = static_cast<int32_t>(FramesSinceRate * 1000 / std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::milliseconds>(now - RateSince).count()));
  RateSince = now;
  FramesSinceRate = 0;
}

const std::string& TNetSession::JoinCode() const {
  static const std::string none;
  return Gate ? Gate->Code() : none;
}

void TNetSession::OfferJoin(const TEndpoint& from, const uint8_t* data, std::size_t size) {
  if (Gate) {
    TJoinGate::TReply reply = Gate->Offer(from, data, size, Running || Peer >= 0, Now());
    if (reply.Dropped) ++Dropped;
    if (reply.Seal) Link->Seal(from.Address, from.Port, std::move(reply.Seal));
    if (!reply.Datagram.empty()) Link->SendDatagram(from.Address, from.Port, reply.Datagram);
    if (!reply.Line.empty()) Form.PostLocalLine(reply.Line, NoticeLife);
    return;
  }
  // The host's answers to requests that went again while the first answer was on its way.
  if (Joined && from == TEndpoint{HostAddress, Options.Port}) return;
  std::optional<TJoinAsk::TOutcome> outcome;
  if (!GaveUp && !Refusal && from == TEndpoint{HostAddress, Options.Port}) outcome = Ask->Read(data, size);
  if (!outcome) {
    ++Dropped;
  } else if (outcome->Seal) {
    Link->Seal(HostAddress, Options.Port, std::move(outcome->Seal));
    Link->Connect(HostAddress, Options.Port);
    Joined = true;
    ConnectAsked = Now();
    if (outcome->Ask < Asks) JoinRoundTripMs = MillisecondsSince(AskedAt[outcome->Ask]);
  } else {
    Refusal = outcome->Refusal;
  }
}

TNetSession::~TNetSession() {
  if (Running) {
    Hub.Divert = nullptr;
    Hub.Rerun = false;
    Form.NetworkPlayer = 0;
    Form.NetworkDelay = 0;
  Form.NetworkDelay = 0;
    Form.OnExit = nullptr;
    SetSettingsWriting(true);
  }
  // What is queued reaches the peer before it hears that we left, if it is still there.
  if (Peer < 0) return;
  const auto deadline = Now() + GoodbyeLimit;
  if (Running) HandOverLastHalves(deadline);
  if (Peer < 0) return;
  Link->Disconnect(Peer);
  while (Now() < deadline && Link->Poll(10).Kind != TLink::TEvent::Disconnected) {
  }
}

void TNetSession::HandOverLastHalves(TClockPoint deadline) {
  // Only inputs count here, for what the peer has of ours and what we have of its (a peer leaving
  // at the same time waits for that): the game runs no more steps.
  while (Steps->PeerHas < Steps->Produced && Now() < deadline) {
    if (Now() - LastHalvesSent >= ResendEvery) SendHalves();
    const TLink::TEvent event = Link->Poll(2);
    if (event.Kind == TLink::TEvent::Disconnected && event.Peer == Peer) {
      Peer = -1;
      return;
    }
    if (event.Kind != TLink::TEvent::Received || event.Peer != Peer) continue;
    const TDecoded decoded = DecodePacket(event.Bytes.data(), event.Bytes.size());
    if (decoded.Packet && std::holds_alternative<TInputPacket>(*decoded.Packet)) HandlePacket(*decoded.Packet);
  }
}

void TNetSession::Service() {
  Pump(0);
  Tick();
}

void TNetSession::Pump(uint32_t waitMs) {
  TLink::TEvent event = Link->Poll(waitMs);
  for (int handled = 0; event.Kind != TLink::TEvent::None && handled < MaxEventsPerPump; ++handled) {
    Handle(event);
    event = Link->Poll(0);
  }
}

void TNetSession::Handle(const TLink::TEvent& event) {
  const bool host = Options.Role == TNetOptions::Host;
  switch (event.Kind) {
    case TLink::TEvent::Connected:
      // One guest at a time; one that left is not replaced until its last steps have run.
      if (host && (Peer >= 0 || Running)) {
        SendTo(event.Peer, TRefuse{"This game already has a guest"});
        Link->Disconnect(event.Peer);
      } else {
        Peer = event.Peer;
        PeerSince = LastHeard = Now();
        if (!host) Send(THello{ProtocolVersion, Options.Name, std::min(JoinRoundTripMs, MillisecondsSince(ConnectAsked))});
      }
      break;
    case TLink::TEvent::Disconnected:
      if (!host && !Running && !GaveUp) {
        Fail("Cannot reach the host at " + Options.HostName + ":" + std::to_string(Options.Port));
      } else if (event.Peer == Peer) {
        // Its last halves may still be waiting to run; the session ends once they have.
        Peer = -1;
        if (Running) PeerGone = true;
      }
      break;
    case TLink::TEvent::Received: {
      const TDecoded decoded = DecodePacket(event.Bytes.data(), event.Bytes.size());
      if (event.Peer != Peer || !decoded.Packet) {
        ++Dropped;
        break;
      }
      // Back after a silence: its halves are on their way, and a stall counts from here.
      if (Now() - LastHeard >= StillTalkingWithin) HeardAgain = Now();
      LastHeard = Now();
      HandlePacket(*decoded.Packet);
      break;
    }
    case TLink::TEvent::None: break;
  }
}

void TNetSession::HandlePacket(const TPacket& packet) {
  const bool host = Options.Role == TNetOptions::Host;
  if (const auto* hello = std::get_if<THello>(&packet); hello && host && !Running) {
    if (hello->Version != ProtocolVersion) {
      SendTo(Peer, TRefuse{VersionMismatch(hello->Version)});
      Link->Disconnect(Peer);
      Peer = -1;
      return;
    }
    const TNetSettings settings = SettingsOf(Form);
    const int delay = DelayForRoundTrip(std::chrono::milliseconds(hello->RoundTripMs), LeastDelay);
    Send(TWelcome{Options.Name, static_cast<uint8_t>(delay), settings});
    Begin(hello->Name, delay, settings);
  } else if (const auto* welcome = std::get_if<TWelcome>(&packet); welcome && !host && !Running && !GaveUp) {
    Begin(welcome->Name, welcome->Delay, welcome->Settings);
  } else if (const auto* refuse = std::get_if<TRefuse>(&packet); refuse && !host && !Running && !GaveUp) {
    Fail("The host at " + Options.HostName + ":" + std::to_string(Options.Port) + " refused: " + refuse->Reason);
    Link->Disconnect(Peer);
  } else if (const auto* input = std::get_if<TInputPacket>(&packet); input && Running) {
    // The guest's halves are its controls and nothing else; the host's may not reach this
    // machine's screen, files or pads. No peer has more of our halves than we made, nor leaves
    // out one of its own that we lack.
    const bool overreach = std::any_of(input->Halves.begin(), input->Halves.end(), [host](const TStep& half) {
      return host ? half.Frame || !half.Events.empty() : !std::all_of(half.Events.begin(), half.Events.end(), HostMayShare);
    });
    if (overreach || input->Heard > Steps->Produced || input->First > Steps->Received) {
      ++Dropped;
      return;
    }
    Steps->PeerSays(input->Heard);
    if (input->Halves.empty()) return;
    AnswerOwed = true;
    // The halves we have already came again in case they had been lost.
    const uint32_t count = static_cast<uint32_t>(input->Halves.size());
    uint32_t index = Steps->Received;
    if (index - input->First >= count) return;
    for (; index - input->First < count; ++index)
      if (!Steps->Accept(index, input->Halves[index - input->First])) {
        ++Dropped;
        return;
      }
    Steps->HeardLead(index - 1, input->Heard);
  } else if (const auto* sum = std::get_if<TChecksumPacket>(&packet); sum && Running) {
    // The peer cannot be more than a few checksums ahead of us, nor repeat a compared one.
    const bool plausible = sum->Frame % ChecksumEvery == 0 && sum->Frame > LastCompared &&
                           sum->Frame <= Frames + 4 * ChecksumEvery && !RemoteSums.count(sum->Frame) &&
                           RemoteSums.size() < MaxKeptChecksums;
    if (!plausible) {
      ++Dropped;
      return;
    }
    RemoteSums[sum->Frame] = sum->Value;
    CompareChecksums();
  } else if (const bool beforeWelcome = !host && !Running && !GaveUp && std::holds_alternative<TInputPacket>(packet);
             !beforeWelcome && !std::holds_alternative<TPing>(packet)) {
    // Right shape, wrong moment: a replay or a confused peer. The host's first halves may overtake
    // its welcome, which is sent again when lost; they come again too.
    ++Dropped;
  }
}

void TNetSession::Send(const TPacket& packet) { SendTo(Peer, packet); }

void TNetSession::SendTo(int peer, const TPacket& packet) {
  // Inputs mend their own losses by coming again; pings only matter while fresh. Neither may wait
  // behind a reliable packet being sent again.
  const bool reliable = !std::holds_alternative<TPing>(packet) && !std::holds_alternative<TInputPacket>(packet);
  Link->Send(peer, EncodePacket(packet), reliable);
}

void TNetSession::SendHalves() {
  TInputPacket packet{Steps->PeerHas, Steps->Received, {}};
  std::size_t bytes = InputPacketHeadBytes;
  for (uint32_t index = Steps->PeerHas; index < Steps->Produced && packet.Halves.size() < MaxPacketHalves; ++index) {
    const TStep& half = Steps->LocalHalf(index);
    bytes += EncodedHalfBytes(half);
    // The first always fits: a half's events are held well inside a packet.
    if (bytes > MaxPacketBytes) break;
    packet.Halves.push_back(half);
  }
  Send(packet);
  LastHalvesSent = Now();
  AnswerOwed = false;
}

void TNetSession::Begin(const std::string& peerName, int delay, const TNetSettings& settings) {
  const bool host = Options.Role == TNetOptions::Host;
  // A guest that came before the first tick: the host's waiting lines are said first all the same.
  ShowInternetLines();
  PeerName = peerName;
  Options.Delay = delay;
  PlayedInBackground = Form.PlaysInBackground();
  // Each side's timer keeps the pace while its window is in the background: the other plays on.
  Form.PlayInBackground(true);
  if (!host) {
    OwnSettings = SettingsOf(Form);
    SetSettingsWriting(false);
  }
  StartShared(Form, Hub.FrameKeyboard(), settings);
  // Pads plugged in before the session drive this machine's ship from its first step.
  LocalPads.Start(Pads.Held());
  Steps = std::make_unique<TRollback>(delay);
  StartTimeOfDayMs = Hub.FrameClock().TimeOfDayMs() % DayMs;
  TicksSinceSkip = 0;
  LeadGap = 0;
  MadeAt.assign(static_cast<std::size_t>(delay), TMade{});
  Pending.clear();
  TriedHostOnly = HostOnlyNoticeShown = HostExited = LeaveAsked = false;
  SharedHeld.reset();
  LocalSums.clear();
  RemoteSums.clear();
  PendingSum.reset();
  Frames = 0;
  LastCompared = 0;
  Final = 0;
  LastHeard = HeardAgain = LastMade = LastStepRun = LastHalvesSent = Now();
  AnswerOwed = false;
  Running = true;
  Hub.Divert = [this](const TInputEvent& event) { Divert(event); };
  Form.NetworkPlayer = host ? 1 : 2;
  Form.NetworkDelay = delay;
  RunRate = Form.DXTimer->MeasuredFps;
  RateSince = Now();
  FramesSinceRate = 0;
  // The host's exit closes its window; here it ends the session, once that step has run.
  if (!host) Form.OnExit = [this] { HostExited = true; };
  Locally([&] { Form.AnnouncePlayer(PeerName); });
}

void TNetSession::End(const std::string& notice) {
  if (!Running) return;
  // A peer still playing runs our last halves before it hears that we left: the library drops
  // what it has not handed over yet when the disconnection arrives with it. A silent or stuck
  // peer is not waited for.
  const auto now = Now();
  if (Peer >= 0 && now - LastHeard < StillTalkingWithin && now - StalledSince() < StallLimit)
    HandOverLastHalves(now + GoodbyeLimit);
  Running = false;
  PeerGone = false;
  if (Recording) Recording->Ended();
  Hub.Divert = nullptr;
  Form.NetworkPlayer = 0;
  Form.NetworkDelay = 0;
  Form.OnExit = nullptr;
  if (Peer >= 0) Link->Disconnect(Peer);
  Link->Flush();
  Form.PlayInBackground(PlayedInBackground);
  if (Options.Role == TNetOptions::Host) {
    Peer = -1;
  } else {
    ApplySettings(Form, OwnSettings);
    SetSettingsWriting(true);
    GaveUp = true;
  }
  // Each player keeps a game of their own, at the menu, unpaused.
  Form.ReturnToMenuUnpaused();
  // Player one's pad flies and steers the menu again, seated as the pads are now.
  Form.ReplaceKeyboard(Pads.Keyboard());
  Pads.TakeBack(LocalPads.Held());
  // This machine's game alone from here, shown at the menu it is back at; a host waits again,
  // which the screen says as well (standard output has had it).
  if (Options.Role == TNetOptions::Host)
    for (const std::string& line : HostWaitingLines(Options.Port, Gate->Code())) Form.PostLocalLine(line, InternetLineLife);
  Form.PostLocalLine(notice, NoticeLife);
}

void TNetSession::Fail(const std::string& text) {
  GaveUp = true;
  if (OnFailure) {
    OnFailure(text);
    return;
  }
  // The box goes once read; the line stays at the menu.
  Form.PostLocalLine(text, NoticeLife);
  Application.HandleException(Exception(text));
}

void TNetSession::Leave() { End("You left the game"); }

uint32_t TNetSession::RoundTripMs() const { return Peer >= 0 ? Link->RoundTripMs(Peer) : 0; }

void TNetSession::SendDatagram(const TEndpoint& to, const std::vector<uint8_t>& bytes) {
  Link->SendDatagram(to.Address, to.Port, bytes);
}

void TNetSession::Locally(const std::function<void()>& action) {
  const bool paused = Form.Paused();
  // A modal error box would stop the link's servicing; the error is this machine's own line.
  try {
    action();
  } catch (const std::exception& error) {
    Form.PostLocalLine(ErrorBoxText(error.what()), ErrorLife);
  }
  // A display switch re-creates the display, which restarts the timer: the game's pause is not
  // this key's to change.
  if (Form.Paused() != paused) Form.SetPaused(paused);
}

void TNetSession::Shared(const TInputEvent& event) {
  // Both machines raise the same error at the same step, so both log it alike and play on.
  try {
    Hub.Deliver(event);
  } catch (const std::exception& error) {
    Form.AddMessage(ErrorBoxText(error.what()), ErrorLife);
  }
}

void TNetSession::Divert(const TInputEvent& event) {
  const bool host = Options.Role == TNetOptions::Host;
  switch (event.Kind) {
    case TInputEvent::Frame:
      // Each side's timer paces its own steps; a tick while the window is full is lost, as a slow
      // frame is.
      Advance(&event);
      break;
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp: {
      // The controls screen's keys stay on this machine.
      const TKeyRole role = Form.ScreenOverOpen() ? TKeyRole::Display : KeyRole(event.Key, event.Shift);
      // Whoever waits on a stuck peer can always leave.
      if (event.Kind == TInputEvent::KeyDown && event.Key == vk::Escape && !WaitingNotice().empty()) LeaveAsked = true;
      else if (role == TKeyRole::Display) Locally([&] { Hub.Deliver(event); });
      else if (host && Pending.size() < MaxPendingEvents) Pending.push_back(event);
      else if (!host && role == TKeyRole::HostOnly && event.Kind == TInputEvent::KeyDown) TriedHostOnly = true;
      break;
    }
    case TInputEvent::Text:
      // What is typed into this machine's own screen stays here too.
      if (Form.ScreenOverOpen()) Locally([&] { Hub.Deliver(event); });
      else if (host)
        for (const std::string& piece : TextPieces(event.Typed)) {
          if (Pending.size() >= MaxPendingEvents) break;
          TInputEvent typed = event;
          typed.Typed = piece;
          Pending.push_back(typed);
        }
      break;
    case TInputEvent::Click:
      if (host && Pending.size() < MaxPendingEvents) Pending.push_back(event);
      break;
    case TInputEvent::Pad: LocalPads.Follow(event.PadEvent); break;
    case TInputEvent::Focus: break;  // each machine's own window; the controls are sampled with it
  }
}

bool TNetSession::Advance(const TInputEvent* frame) {
  Correct();
  if (!Running || StepsRun >= StepLimit || !Steps->CanRun() || SkipForSync()) return false;
  MakeHalf(frame);
  const uint32_t framesBefore = Frames;
  RunNext();
  ConfirmSteps();
  ++StepsRun;
  LastStepRun = Now();
  const TMade made = MadeAt.front();
  MadeAt.pop_front();
  if (made.At != TClockPoint{}) {
    Measured.InputDelaySumMs += std::chrono::duration<double, std::milli>(LastStepRun - made.At).count();
    ++Measured.InputDelays;
  }
  if (Frames != framesBefore) {
    ++Measured.Frames;
    CountRunFrame();
    if (made.At != TClockPoint{}) {
      Measured.KeyToEffectSum += Frames - made.Frames;
      ++Measured.KeysToEffect;
    }
  }
  return true;
}

bool TNetSession::SkipForSync() {
  LeadGap += (static_cast<double>(Steps->LocalLead() - Steps->RemoteLead) - LeadGap) * LeadSmoothing;
  if (++TicksSinceSkip < SkipEvery || LeadGap < LeadGapToSkip) return false;
  TicksSinceSkip = 0;
  return true;
}

void TNetSession::MakeHalf(const TInputEvent* frame) {
  const bool host = Options.Role == TNetOptions::Host;
  TStep half;
  const TKeyAssigns assigns = Form.KeyTable();
  if (frame) {
    THeldKeys held;
    held.Down = frame->Held;
    held.Active = frame->Foreground;
    half.Controls = ReduceControls(held, assigns, Form.Bindings);
    if (frame->Foreground) half.Controls |= LocalPads.Controls();
  } else {
    half.Controls = ReduceControls(Devices, assigns, Form.Bindings);
    if (Devices.Foreground()) half.Controls |= LocalPads.Controls();
  }
  // The controls and network screens are this machine's own: the ship lets go while one is open.
  if (Form.ScreenOverOpen()) half.Controls = 0;
  const uint32_t index = Steps->Produced;
  if (host) {
    if (frame) {
      half.Frame = true;
      // By steps, not by the wall clock, so the guest predicts it exactly.
      half.TimeOfDayMs = static_cast<uint32_t>((StartTimeOfDayMs + uint64_t{index} * StepTimeMs) % DayMs);
      // The rate the game runs at, which both screens' F2 shows: the frames run, not the ticks.
      half.Fps = std::clamp(RunRate, 0, MaxStepFps);
    }
    std::size_t budget = StepEventBudgetBytes;
    while (!Pending.empty() && half.Events.size() < MaxStepEvents && EncodedCost(Pending.front()) <= budget) {
      budget -= EncodedCost(Pending.front());
      half.Events.push_back(std::move(Pending.front()));
      Pending.pop_front();
    }
  } else {
    half.TriedHostOnly = TriedHostOnly;
    TriedHostOnly = false;
  }
  LastMade = Now();
  MadeAt.push_back({LastMade, Frames});
  Steps->Produce(std::move(half));
  SendHalves();
}

void TNetSession::RunNext() {
  TSaved& saved = Saved[Steps->Ran % Saved.size()];
  State.Save(saved.Snapshot);
  saved.Frames = Frames;
  saved.HostOnlyNoticeShown = HostOnlyNoticeShown;
  saved.SharedHeld = SharedHeld;
  const uint32_t step = Steps->Ran;
  const TRollback::TNext next = Steps->Next();
  if (Recording) Recording->Starting(step);
  if (Options.Role == TNetOptions::Host) RunStep(step, next.Local, next.Remote, next.Confirmed);
  else RunStep(step, next.Remote, next.Local, next.Confirmed);
  if (Recording) Recording->Ran();
}

void TNetSession::ConfirmSteps() {
  if (!Running || Steps->FirstWrong) return;
  const uint32_t confirmed = std::min(Steps->Ran, Steps->Received);
  if (confirmed <= Final) return;
  Final = confirmed;
  if (Recording) Recording->Confirmed(Final);
}

void TNetSession::RunStep(uint32_t step, const TStep& host, const TStep& guest, bool confirmed) {
  // The host's keys read the step's time of day on both machines, not the clock they were typed by.
  for (TInputEvent event : host.Events) {
    event.TimeOfDayMs = host.TimeOfDayMs;
    HeldAfter(event, SharedHeld);
    event.Held = SharedHeld;
    event.Foreground = true;
    Shared(event);
  }
  if (guest.TriedHostOnly && !HostOnlyNoticeShown) {
    HostOnlyNoticeShown = true;
    // Meant for the guest, whose own half says so the first time the step runs.
    if (Options.Role == TNetOptions::Guest && !Hub.Rerun) Form.PostLocalLine("Only the host can do that", NoticeLife);
  }
  // A pause that came in with this step's keys holds its frame back on both machines alike.
  if (!host.Frame || Form.Paused()) return;
  const TShipControls playerTwo = ShipControls(guest.Controls);
  Form.SetPlayerTwoControls(playerTwo);
  TInputEvent frame;
  frame.Kind = TInputEvent::Frame;
  frame.PlayerTwo = static_cast<uint8_t>(playerTwo.to_ulong());
  frame.Held = HeldForControls(host.Controls, Form.KeyTable());
  SharedHeld = frame.Held;
  frame.Foreground = true;
  frame.TimeOfDayMs = host.TimeOfDayMs;
  frame.MeasuredFps = host.Fps;
  Shared(frame);
  if (HostExited) {
    End(PeerName + " left the game");
    return;
  }
  ++Frames;
  if (Frames % ChecksumEvery != 0) return;
  // Only a frame run on both true halves is the same on both machines.
  if (confirmed) SendChecksum(Frames, StateChecksum(Form));
  else PendingSum = TPendingSum{step, Frames, StateChecksum(Form)};
}

void TNetSession::SendChecksum(uint32_t frame, uint64_t sum) {
  if (LocalSums.size() >= MaxKeptChecksums) LocalSums.erase(LocalSums.begin());
  LocalSums[frame] = sum;
  Send(TChecksumPacket{frame, sum});
  CompareChecksums();
}

void TNetSession::Correct() {
  if (!Running) return;
  if (PendingSum && Steps->FirstWrong && *Steps->FirstWrong <= PendingSum->Step) PendingSum.reset();
  if (PendingSum && !Steps->FirstWrong && PendingSum->Step < Steps->Received) {
    const TPendingSum sum = *PendingSum;
    PendingSum.reset();
    SendChecksum(sum.Frame, sum.Value);
  }
  ConfirmSteps();
  if (!Running || !Steps->FirstWrong) return;
  const auto started = Now();
  const TSaved& saved = Saved[*Steps->FirstWrong % Saved.size()];
  const uint32_t framesBefore = saved.Frames, framesUndone = Frames - saved.Frames;
  State.Load(saved.Snapshot);
  Frames = saved.Frames;
  HostOnlyNoticeShown = saved.HostOnlyNoticeShown;
  SharedHeld = saved.SharedHeld;
  const uint32_t again = Steps->Rewind();
  const uint32_t until = Steps->Ran + again;
  // What the steps did the first time (sounds, rumble, files) is not done twice.
  if (Sounds) Sounds->BeginRerun(framesUndone);
  Hub.Rerun = true;
  SetSettingsWriting(false);
  // Only the last of the frames run again is seen.
  Form.DXDraw->Unseen = true;
  while (Running && Steps->Ran < until) RunNext();
  Form.DXDraw->Unseen = false;
  Hub.Rerun = false;
  if (Running && framesUndone > 0) {
    if (Frames != framesBefore) {
      Form.DXDraw->PresentFrame();
    } else {
      // The picture on screen came from a frame taken back, and no frame ran since (the game is
      // paused): it is drawn again from the corrected state, which the drawing leaves as it was.
      State.Save(AroundRedraw);
      Form.RedrawPlaying();
      State.Load(AroundRedraw);
    }
  }
  // The guest writes no settings while a session runs; the host does.
  SetSettingsWriting(Options.Role == TNetOptions::Host || !Running);
  if (Sounds) Sounds->EndRerun();
  ++Measured.Rollbacks;
  Measured.RerunSteps += again;
  Measured.RerunSeconds += std::chrono::duration<double>(Now() - started).count();
  // A checksum frame among the steps run again may be confirmed by now.
  Correct();
}

void TNetSession::CompareChecksums() {
  for (auto local = LocalSums.begin(); local != LocalSums.end();) {
    const auto remote = RemoteSums.find(local->first);
    if (remote == RemoteSums.end()) {
      ++local;
      continue;
    }
    if (remote->second != local->second) {
      End("Out of sync at frame " + std::to_string(local->first));
      return;
    }
    LastCompared = local->first;
    RemoteSums.erase(remote);
    local = LocalSums.erase(local);
  }
}

void TNetSession::Tick() {
  const bool host = Options.Role == TNetOptions::Host;
  const auto now = Now();
  if (host && Peer >= 0 && !Running && now - PeerSince > HelloLimit) {
    Link->Disconnect(Peer);
    Peer = -1;
  }
  if (!host && !Joined && !GaveUp && Refusal) {
    Fail("The host at " + Options.HostName + ":" + std::to_string(Options.Port) + " refused: " + *Refusal);
  } else if (!host && !Joined && !GaveUp && now - LastAsked >= AskEvery) {
    // The join gives up (ConnectLimit) long before its numbers would come round again.
    LastAsked = AskedAt[Asks] = now;
    Link->SendDatagram(HostAddress, Options.Port, Ask->Request(Asks++));
  }
  if (!host && !Running && !GaveUp && now - Started > ConnectLimit)
    Fail("Cannot reach the host at " + Options.HostName + ":" + std::to_string(Options.Port));
  if (Running && now - LastHeard > SilenceLimit) End(PeerName + " left the game");
  if (Running && now - StalledSince() > StallLimit && now - LastHeard < StillTalkingWithin)
    End(PeerName + "'s game stopped answering");
  if (Running && LeaveAsked) End("You left the game");
  if (Running) {
    Correct();
    // A paused game's timer is still: steps go on carrying the host's typing and its F1.
    if (Form.Paused() && now - LastMade >= PauseStepEvery) Advance(nullptr);
    // Its last halves are all in, corrected for and run: a step it played before leaving (its
    // host's exit, say) is played here too.
    if (Running && PeerGone && Steps->Ran >= Steps->Received) End(PeerName + " left the game");
  }
  if (Running && Peer >= 0 && (Steps->PeerHas < Steps->Produced || AnswerOwed) && now - LastHalvesSent >= ResendEvery)
    SendHalves();
  if (Running && now - LastPinged >= PingEvery) {
    LastPinged = now;
    Send(TPing{});
  }
  if (const std::string notice = WaitingNotice(); !notice.empty() && now - LastWaitingDrawn >= WaitingRedrawEvery) {
    LastWaitingDrawn = now;
    // No frame runs while waiting; the notice goes over the last picture, which the next frame clears.
    Form.ShowOverPicture(WaitingX, WaitingY, notice);
  }
  ShowInternetLines();
  Link->Flush();
}

void TNetSession::ShowInternetLines() {
  std::vector<std::string> lines;
  lines.swap(LinesDue);
  const auto send = [this](const TEndpoint& to, const std::vector<uint8_t>& bytes) {
    Link->SendDatagram(to.Address, to.Port, bytes);
  };
  if (Opener)
    for (std::string& line : Opener->Pump(send)) lines.push_back(std::move(line));
  for (const std::string& line : lines) {
    Form.PostLocalLine(line, InternetLineLife);
    if (OnInternetLine) OnInternetLine(line);
  }
}

std::string TNetSession::WaitingNotice() const {
  // Only the peer's halves can be missing for that long: ours are made as the timer ticks.
  const auto now = Now();
  if (!Running || Steps->Received >= Steps->Ran || now - LastStepRun < WaitingAfter) return {};
  // The seconds until the session gives the peer up: silent, or talking but stuck.
  const auto left = now - LastHeard >= StillTalkingWithin ? SilenceLimit - (now - LastHeard)
                                                          : StallLimit - (now - StalledSince());
  const auto seconds = std::max<int64_t>(0, std::chrono::ceil<std::chrono::seconds>(left).count());
  return "Waiting for " + PeerName + ": " + std::to_string(seconds) + " s";
}

TNetSession::TClockPoint TNetSession::StalledSince() const { return std::max(LastStepRun, HeardAgain); }

int TNetSession::RunSteps(int count, const std::function<void()>& turn) {
  const uint64_t goal = StepsRun + static_cast<uint64_t>(std::max(count, 0));
  StepLimit = goal;
  // The driver held the steps back until now; a stall counts from here.
  LastStepRun = Now();
  // A closed window runs no further steps.
  while (Running && !Form.IsClosed()) {
    const bool stepsLeft = StepsRun < goal;
    if (!stepsLeft && Steps->Received >= Steps->Ran && !Steps->FirstWrong) break;
    if (stepsLeft && Steps->CanRun()) {
      const uint64_t before = StepsRun;
      turn();
      // A paused game's timer is still.
      if (Running && StepsRun == before && Form.Paused()) Advance(nullptr);
    }
    Service();
    if (Running && (!stepsLeft || !Steps->CanRun())) Pump(1);
  }
  // The last halves may have come in with the last pump: what the driver prints next is recorded.
  ConfirmSteps();
  StepLimit = UINT64_MAX;
  return static_cast<int>(goal - std::min(goal, StepsRun));
}

bool TNetSession::WaitForStart(uint32_t timeoutMs) {
  const auto deadline = Now() + std::chrono::milliseconds(timeoutMs);
  // The first steps are the script's to run, on both sides alike.
  StepLimit = StepsRun;
  while (!Running && !GaveUp && Now() < deadline) {
    Pump(10);
    Tick();
  }
  StepLimit = UINT64_MAX;
  return Running;
}

namespace {

// The Net.* fields and what each reads from a session.
using TNetFieldRead = uint32_t (*)(const TNetSession& session);
constexpr std::pair<std::string_view, TNetFieldRead> NetFields[] = {
    {"Net.Frame", [](const TNetSession& session) { return session.FramesRun(); }},
    {"Net.Delay", [](const TNetSession& session) { return static_cast<uint32_t>(session.Delay()); }},
    {"Net.DroppedPackets", [](const TNetSession& session) { return session.DroppedPackets(); }},
    {"Net.Connected", [](const TNetSession& session) { return uint32_t{session.Live()}; }},
    {"Net.Rollbacks", [](const TNetSession& session) { return session.Rollbacks(); }},
};

}  // namespace

std::string NetField(const TNetSession* session, const std::string& name) {
  for (const auto& [field, read] : NetFields)
    if (name == field) return session ? std::to_string(read(*session)) : "0";
  throw std::out_of_range("unknown field '" + name + "'");
}
