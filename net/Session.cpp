// The network session: connecting and welcoming, the lockstep's two halves, checksums, faults.
#include "net/Session.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "input/InputHub.h"
#include "net/Checksum.h"
#include "net/Controls.h"
#include "net/SharedState.h"
#include "pads/Gamepads.h"
#include "platform/Application.h"
#include "base/Errors.h"
#include "base/KeyCodes.h"
#include "shell/GameForm.h"
#include "tuning/SettingsFile.h"

namespace {

using namespace std::chrono_literals;

constexpr auto SilenceLimit = 5000ms;      // a peer heard nothing from for this long has left
constexpr auto HelloLimit = 5000ms;        // a connection that says nothing for this long is dropped
constexpr auto ConnectLimit = 5000ms;      // a guest that has no welcome by then gives up
constexpr auto GoodbyeLimit = 1000ms;      // leaving waits this long for the peer to take the rest
constexpr auto PingEvery = 250ms;          // each side says it is there, however the rest fares
constexpr auto PauseStepEvery = 10ms;      // host, game paused: steps still carry typing and F1
constexpr auto WaitingAfter = 500ms;       // the waiting notice shows after this long
constexpr auto WaitingRedrawEvery = 200ms;
constexpr auto StallLimit = 5000ms;        // no step for this long while the peer still talks: it is stuck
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
                         const TNetOptions& options)
    : Form(form), Hub(hub), Devices(devices), Pads(pads), Options(options) {
  Options.Name = CleanName(Options.Name);
  Started = LastHeard = LastPinged = LastMade = Now();
  if (Options.Role == TNetOptions::Host) Link = TLink::Listen(Options.Port, 2);
  else Link = TLink::Connect(Options.HostName, Options.Port);
  if (Options.Role == TNetOptions::Host && (Options.OpenPort || !Options.StunHost.empty())) {
    Opener = std::make_unique<TPortOpener>(TInternetOptions{Options.Port, Options.OpenPort, Options.StunHost, Options.StunPort});
    Link->OnDatagram = [opener = Opener.get()](uint32_t address, uint16_t port, const uint8_t* data, std::size_t size) {
      return opener->Offer(TEndpoint{address, port}, data, size);
    };
  }
}

TNetSession::~TNetSession() {
  if (Running) {
    Hub.Divert = nullptr;
    Form.NetworkPlayer = 0;
    Form.OnExit = nullptr;
    SetSettingsWriting(true);
  }
  // What is queued reaches the peer before it hears that we left, if it is still there.
  if (Peer < 0) return;
  Link->Disconnect(Peer);
  const auto deadline = Now() + GoodbyeLimit;
  while (Now() < deadline && Link->Poll(10).Kind != TLink::TEvent::Disconnected) {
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
        if (!host) Send(THello{ProtocolVersion, Options.Name});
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
      SendTo(Peer, TRefuse{"Version mismatch: the host plays version " + std::to_string(ProtocolVersion) +
                           ", the guest version " + std::to_string(hello->Version)});
      Link->Disconnect(Peer);
      Peer = -1;
      return;
    }
    const TNetSettings settings = SettingsOf(Form);
    Send(TWelcome{Options.Name, static_cast<uint8_t>(Options.Delay), settings});
    Begin(hello->Name, Options.Delay, settings);
  } else if (const auto* welcome = std::get_if<TWelcome>(&packet); welcome && !host && !Running && !GaveUp) {
    Begin(welcome->Name, welcome->Delay, welcome->Settings);
  } else if (const auto* refuse = std::get_if<TRefuse>(&packet); refuse && !host && !Running && !GaveUp) {
    Fail("The host at " + Options.HostName + ":" + std::to_string(Options.Port) + " refused: " + refuse->Reason);
    Link->Disconnect(Peer);
  } else if (const auto* input = std::get_if<TInputPacket>(&packet); input && Running) {
    // The guest's half is its controls and nothing else; the host's may not reach this machine's
    // screen, files or pads.
    const TStep& half = input->Content;
    const bool overreach = host ? half.Frame || !half.Events.empty()
                                : !std::all_of(half.Events.begin(), half.Events.end(), HostMayShare);
    if (overreach || !Lockstep->Accept(input->Step, input->Content)) ++Dropped;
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
  } else if (!std::holds_alternative<TPing>(packet)) {
    ++Dropped;  // right shape, wrong moment: a replay or a confused peer
  }
}

void TNetSession::Send(const TPacket& packet) { SendTo(Peer, packet); }

void TNetSession::SendTo(int peer, const TPacket& packet) {
  Link->Send(peer, EncodePacket(packet), !std::holds_alternative<TPing>(packet));
}

void TNetSession::Begin(const std::string& peerName, int delay, const TNetSettings& settings) {
  const bool host = Options.Role == TNetOptions::Host;
  PeerName = peerName;
  Options.Delay = delay;
  if (host) {
    PlayedInBackground = Form.PlaysInBackground();
    // The guest plays on while the host's window is in the background.
    Form.PlayInBackground(true);
  } else {
    OwnSettings = SettingsOf(Form);
    SetSettingsWriting(false);
  }
  StartShared(Form, Hub.FrameKeyboard(), settings);
  // Pads plugged in before the session drive this machine's ship from its first step.
  LocalPads.Start(Pads.Held());
  Lockstep = std::make_unique<TLockstep>(delay, host);
  MadeAt.assign(static_cast<std::size_t>(delay), TClockPoint{});
  Pending.clear();
  TriedHostOnly = HostOnlyNoticeShown = HostExited = LeaveAsked = false;
  LocalSums.clear();
  RemoteSums.clear();
  Frames = 0;
  LastCompared = 0;
  LastHeard = LastMade = LastStepRun = Now();
  Running = true;
  Hub.Divert = [this](const TInputEvent& event) { Divert(event); };
  Form.NetworkPlayer = host ? 1 : 2;
  // The host's exit closes its window; here it ends the session, once that step has run.
  if (!host) Form.OnExit = [this] { HostExited = true; };
  Locally([&] { Form.AnnouncePlayer(PeerName); });
}

void TNetSession::End(const std::string& notice) {
  if (!Running) return;
  Running = false;
  PeerGone = false;
  Hub.Divert = nullptr;
  Form.NetworkPlayer = 0;
  Form.OnExit = nullptr;
  if (Peer >= 0) Link->Disconnect(Peer);
  Link->Flush();
  if (Options.Role == TNetOptions::Host) {
    Form.PlayInBackground(PlayedInBackground);
    Peer = -1;
  } else {
    ApplySettings(Form, OwnSettings);
    SetSettingsWriting(true);
    GaveUp = true;
  }
  Lockstep.reset();
  // Each player keeps a game of their own, at the menu, unpaused.
  Form.ReturnToMenuUnpaused();
  // Player one's pad flies and steers the menu again, seated as the pads are now.
  Form.ReplaceKeyboard(Pads.Keyboard());
  Pads.TakeBack(LocalPads.Held());
  Form.AddMessage(notice, NoticeLife);
}

void TNetSession::Fail(const std::string& text) {
  GaveUp = true;
  Application.HandleException(Exception(text));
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
      // The host's timer paces the game; a tick while the guest is late is lost, as a slow
      // frame is.
      if (host && Lockstep->CanProduce()) MakeHalf(&event);
      break;
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp: {
      // The controls screen's keys stay on this machine.
      const TKeyRole role = Form.ControlsScreen.Open ? TKeyRole::Display : KeyRole(event.Key, event.Shift);
      // Whoever waits on a stuck peer can always leave.
      if (event.Kind == TInputEvent::KeyDown && event.Key == vk::Escape && !WaitingNotice().empty()) LeaveAsked = true;
      else if (role == TKeyRole::Display) Locally([&] { Hub.Deliver(event); });
      else if (host && Pending.size() < MaxPendingEvents) Pending.push_back(event);
      else if (!host && role == TKeyRole::HostOnly && event.Kind == TInputEvent::KeyDown) TriedHostOnly = true;
      break;
    }
    case TInputEvent::Text:
      if (host)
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

void TNetSession::MakeHalf(const TInputEvent* frame) {
  TStep half;
  const TKeyAssigns assigns = Form.KeyTable();
  if (frame) {
    half.Frame = true;
    half.TimeOfDayMs = frame->TimeOfDayMs % DayMs;
    half.Fps = std::clamp(frame->MeasuredFps, 0, MaxStepFps);
    THeldKeys held;
    held.Down = frame->Held;
    held.Active = frame->Foreground;
    half.Controls = ReduceControls(held, assigns, Form.Bindings);
    if (frame->Foreground) half.Controls |= LocalPads.Controls();
  } else {
    half.Controls = ReduceControls(Devices, assigns, Form.Bindings);
    if (Devices.Foreground()) half.Controls |= LocalPads.Controls();
  }
  // The controls screen is this machine's own: the ship lets go while it is open.
  if (Form.ControlsScreen.Open) half.Controls = 0;
  if (Options.Role == TNetOptions::Host) {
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
  MadeAt.push_back(LastMade);
  const uint32_t index = Lockstep->Produce(half);
  Send(TInputPacket{index, std::move(half)});
}

void TNetSession::RunReadySteps() {
  const bool host = Options.Role == TNetOptions::Host;
  while (Running && Lockstep->Ready() && StepsRun < StepLimit) {
    LastStepRun = Now();
    auto [local, remote] = Lockstep->Next();
    if (MadeAt.front() != TClockPoint{}) {
      InputDelaySumMs += std::chrono::duration<double, std::milli>(Now() - MadeAt.front()).count();
      ++InputDelays;
    }
    MadeAt.pop_front();
    ++StepsRun;
    RunStep(host ? local : remote, host ? remote : local);
  }
}

void TNetSession::RunStep(const TStep& host, const TStep& guest) {
  for (const TInputEvent& event : host.Events) Shared(event);
  if (guest.TriedHostOnly && !HostOnlyNoticeShown) {
    HostOnlyNoticeShown = true;
    Form.AddMessage("Only the host can do that", NoticeLife);
  }
  // A pause that came in with this step's keys holds its frame back on both machines alike.
  if (!host.Frame || Form.Paused()) return;
  Form.SetPlayerTwoControls(ShipControls(guest.Controls));
  TInputEvent frame;
  frame.Kind = TInputEvent::Frame;
  frame.Held = HeldForControls(host.Controls, Form.KeyTable());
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
  const uint64_t sum = StateChecksum(Form);
  if (LocalSums.size() >= MaxKeptChecksums) LocalSums.erase(LocalSums.begin());
  LocalSums[Frames] = sum;
  Send(TChecksumPacket{Frames, sum});
  CompareChecksums();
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
  if (!host && !Running && !GaveUp && now - Started > ConnectLimit)
    Fail("Cannot reach the host at " + Options.HostName + ":" + std::to_string(Options.Port));
  if (Running && now - LastHeard > SilenceLimit) End(PeerName + " left the game");
  if (Running && now - LastStepRun > StallLimit && now - LastHeard < StillTalkingWithin)
    End(PeerName + "'s game stopped answering");
  if (Running && LeaveAsked) End("You left the game");
  if (Running) {
    if (!host)
      while (Lockstep->CanProduce()) MakeHalf(nullptr);
    else if (Form.Paused() && Lockstep->CanProduce() && now - LastMade >= PauseStepEvery)
      MakeHalf(nullptr);
    RunReadySteps();
    if (Running && PeerGone && !Lockstep->Ready()) End(PeerName + " left the game");
  }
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
  if (!Opener) return;
  const auto send = [this](const TEndpoint& to, const std::vector<uint8_t>& bytes) {
    Link->SendDatagram(to.Address, to.Port, bytes);
  };
  for (const std::string& line : Opener->Pump(send)) {
    Form.PostLocalLine(line, InternetLineLife);
    if (OnInternetLine) OnInternetLine(line);
  }
}

std::string TNetSession::WaitingNotice() const {
  // Only the peer's half can be missing for that long: ours is made as soon as we may.
  if (!Running || Lockstep->Ran < Lockstep->Received || Now() - LastStepRun < WaitingAfter) return {};
  return "Waiting for " + PeerName;
}

int TNetSession::RunSteps(int count, const std::function<void()>& hostTurn) {
  const bool host = Options.Role == TNetOptions::Host;
  const uint64_t goal = StepsRun + static_cast<uint64_t>(std::max(count, 0));
  StepLimit = goal;
  // The driver held the steps back until now; a stall counts from here.
  LastStepRun = Now();
  // A closed window runs no further steps.
  while (Running && StepsRun < goal && !Form.IsClosed()) {
    if (host && Lockstep->CanProduce()) {
      const uint32_t before = Lockstep->Produced;
      hostTurn();
      if (Running && Lockstep->Produced == before && Lockstep->CanProduce()) MakeHalf(nullptr);
    }
    Service();
    if (Running && StepsRun < goal && !Lockstep->Ready() && !(host && Lockstep->CanProduce())) Pump(1);
  }
  StepLimit = UINT64_MAX;
  return static_cast<int>(goal - StepsRun);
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
};

}  // namespace

std::string NetField(const TNetSession* session, const std::string& name) {
  for (const auto& [field, read] : NetFields)
    if (name == field) return session ? std::to_string(read(*session)) : "0";
  throw std::out_of_range("unknown field '" + name + "'");
}
