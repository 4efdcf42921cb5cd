// A network game: one host and one guest play one round over the transport, with rollback. The
// session diverts the input hub's events, sends the local half of every step (again, until the
// other side has it) and runs the step at once, on the other side's half when it is in and on a
// prediction of it when not; a prediction found wrong loads the state from before it and runs the
// steps since again.
#pragma once
#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/StepRecording.h"
#include "net/Address.h"
#include "net/Controls.h"
#include "net/Join.h"
#include "net/internet/PortOpener.h"
#include "net/transport/Link.h"
#include "net/NetOptions.h"
#include "net/Packet.h"
#include "net/Rollback.h"
#include "snapshot/GameState.h"

class TGameForm;
class TGamepads;
class TInputHub;
class TKeyboard;
class TSoundBoard;

class TNetSession {
 public:
  // Starts listening (host) or connecting (guest); raises when the port cannot be bound or the
  // host's name cannot be resolved. Until a peer arrives the game plays alone as ever.
  // `devices` is the real (or injected) keyboard the local controls are sampled from; `pads`
  // hand their pads over while a session runs and take them back when it ends. `sounds` (none
  // headless without sound) is told when frames run again, so each sound is heard once.
  TNetSession(TGameForm& form, TInputHub& hub, const TKeyboard& devices, TGamepads& pads, TSoundBoard* sounds,
              const TNetOptions& options);
  ~TNetSession();
  TNetSession(const TNetSession&) = delete;
  TNetSession& operator=(const TNetSession&) = delete;

  // One turn that never blocks, from the application's idle turns: receives, runs the steps that
  // are complete, makes and sends local halves, notices a silent peer, shows the waiting notice.
  void Service();

  // The headless driver's `frames N`: runs N steps (each a frame, or a pause step while the game
  // is paused), then waits until the peer's halves of all of them are in and corrected for, so
  // what the driver prints next is confirmed on both sides. `turn` is one timer turn. Returns how
  // many were left undone because the session ended.
  int RunSteps(int count, const std::function<void()>& turn);
  // Waits until a session runs, or failed, or `timeoutMs` passed; true when one runs.
  bool WaitForStart(uint32_t timeoutMs);

  bool Live() const { return Running; }
  uint32_t FramesRun() const { return Frames; }
  int Delay() const { return Options.Delay; }
  // Datagrams and packets dropped unread: the transport's, the join's and the session's own.
  uint32_t DroppedPackets() const { return Dropped + Link->Dropped(); }
  // Host: the code this hosting's guest joins with.
  const std::string& JoinCode() const;
  uint32_t Rollbacks() const { return Measured.Rollbacks; }
  // Running totals for measuring a stretch of play: take two and subtract.
  struct TFigures {
    uint32_t Frames = 0;          // run for the first time
    double InputDelaySumMs = 0;   // from sampling each local half to running its step
    uint32_t InputDelays = 0;
    uint64_t KeyToEffectSum = 0;  // frames from sampling a local half to the frame that shows it
    uint32_t KeysToEffect = 0;
    uint32_t Rollbacks = 0;       // corrections
    uint32_t RerunSteps = 0;      // steps run again by them
    double RerunSeconds = 0;      // what running them again took
    uint64_t BytesSent = 0;       // UDP payload, the transport's headers and acknowledgements included
  };
  TFigures Figures() const {
    TFigures figures = Measured;
    figures.BytesSent = Link ? Link->BytesSent() : 0;
    return figures;
  }
  // "Waiting for NAME: N s" once the peer's half has been missing for a second, N the seconds
  // until the session gives it up; else empty.
  std::string WaitingNotice() const;
  // Host: each line about reaching this game (that it waits, from this network, from the internet),
  // as it becomes known; it is also this machine's local line.
  std::function<void(const std::string& line)> OnInternetLine;
  // Told the steps as they run and as they become final; none: the game is not recorded.
  TStepRecording* Recording = nullptr;

  // For the network screen. A guest that could not join (unreachable, refused) tells why here
  // instead of in the error box; Failed() then stays true.
  std::function<void(const std::string& text)> OnFailure;
  bool Failed() const { return GaveUp && !Running; }
  // Ends a running game as Escape on a stuck one does ("You left the game").
  void Leave();
  bool Hosting() const { return Options.Role == TNetOptions::Host; }
  // A guest is connected or plays (a host refuses another meanwhile).
  bool HasGuest() const { return Running || Peer >= 0; }
  const std::string& OtherPlayer() const { return PeerName; }
  uint32_t RoundTripMs() const;
  uint16_t Port() const { return Options.Port; }
  // Host: datagrams outside the game's protocol that arrive on its port (discovery), shown first;
  // a true answer takes one. SendDatagram answers from the same port.
  std::function<bool(const TEndpoint& from, const uint8_t* data, std::size_t size)> OnDatagram;
  void SendDatagram(const TEndpoint& to, const std::vector<uint8_t>& bytes);

 private:
  using TClockPoint = std::chrono::steady_clock::time_point;
  TGameForm& Form;
  TInputHub& Hub;
  const TKeyboard& Devices;
  TGamepads& Pads;
  TLocalPads LocalPads;
  TNetOptions Options;
  // Host: the router's port and the public address, asked beside the frame loop; it outlives the
  // link, which hands it the STUN server's datagrams.
  std::unique_ptr<TPortOpener> Opener;
  std::vector<std::string> LinesDue;  // host: shown with the next tick, the opener's after them
  std::unique_ptr<TLink> Link;
  // Host: who may join. Guest: its request, the host's address, and the host's refusal once heard.
  std::unique_ptr<TJoinGate> Gate;
  std::unique_ptr<TJoinAsk> Ask;
  uint32_t HostAddress = 0;
  bool Joined = false;
  std::optional<std::string> Refusal;
  // Guest: when each join request went, by its number; the round trip from the one answered; and
  // when it asked the library to connect, after the join. The hello tells the shorter of the
  // join's and the connection's round trips: a join's first datagram may wait for the line (an
  // address resolved across it, a radio waking up), and a connection request lost on the way is
  // sent again by the library; either only ever makes a line seem longer.
  std::array<TClockPoint, 256> AskedAt{};
  uint8_t Asks = 0;
  uint16_t JoinRoundTripMs = UINT16_MAX;
  TClockPoint ConnectAsked;
  // Host: the least input delay (the options').
  int LeastDelay = DefaultDelay;
  // The frames run in the last whole second, counted as they run.
  int32_t RunRate = 0;
  std::chrono::steady_clock::time_point RateSince;
  int64_t FramesSinceRate = 0;

  int Peer = -1;              // the guest (host) or the host (guest); -1 none
  bool Running = false;
  bool PeerGone = false;     // disconnected; the session ends once its last steps have run
  bool GaveUp = false;        // guest: refused or unreachable; the game goes on alone
  std::string PeerName;
  TClockPoint PeerSince;      // when the peer connected (host: waiting for its hello)
  TSoundBoard* Sounds;
  TGameState State;
  std::unique_ptr<TRollback> Steps;
  // The game's state before each of the last steps, with what the session keeps of the game.
  struct TSaved {
    TSnapshot Snapshot;
    uint32_t Frames = 0;
    bool HostOnlyNoticeShown = false;
    std::bitset<256> SharedHeld;
  };
  std::array<TSaved, TRollback::Window + 2> Saved;
  TSnapshot AroundRedraw;
  uint32_t StartTimeOfDayMs = 0;    // host: the time of day of step 0
  uint32_t TicksSinceSkip = 0;      // the side ahead skips a tick now and then
  double LeadGap = 0;               // this side's lead minus the other's, smoothed
  std::deque<TInputEvent> Pending;  // host: local events for the next half it makes
  bool TriedHostOnly = false;       // guest: for the next half
  bool HostOnlyNoticeShown = false;
  // The keys the host's events between frames hold on both machines: the last frame's, with the
  // keys pressed and let go since, as a replay of the round gives them.
  std::bitset<256> SharedHeld;
  bool HostExited = false;          // guest: the host's exit ran in the last step
  bool LeaveAsked = false;          // Escape while waiting on a stuck peer
  bool PlayedInBackground = false;  // host: restored when the session ends
  TNetSettings OwnSettings;         // guest: restored when the session ends
  std::map<uint32_t, uint64_t> LocalSums, RemoteSums;  // by frame
  // A checksum frame run on a prediction: sent once its step is confirmed, dropped if corrected.
  struct TPendingSum {
    uint32_t Step = 0, Frame = 0;
    uint64_t Value = 0;
  };
  std::optional<TPendingSum> PendingSum;
  // When each local half still to run was sampled, and the frames run by then.
  struct TMade {
    TClockPoint At;
    uint32_t Frames = 0;
  };
  std::deque<TMade> MadeAt;
  uint32_t Frames = 0;
  uint64_t StepsRun = 0;            // for the first time
  uint64_t StepLimit = UINT64_MAX;  // the headless driver runs exactly the steps it asked for
  uint32_t LastCompared = 0;
  uint32_t Final = 0;               // steps below it are confirmed and told to the recording
  uint32_t Dropped = 0;
  TFigures Measured;
  TClockPoint Started, LastAsked, LastHeard, HeardAgain, LastPinged, LastMade, LastStepRun, LastWaitingDrawn, LastHalvesSent;
  bool AnswerOwed = false;  // halves came in since our last input packet, which says what we have

  static TClockPoint Now() { return std::chrono::steady_clock::now(); }
  // When the current stall began: the last step run, or the peer heard again after a silence.
  TClockPoint StalledSince() const;
  void Pump(uint32_t waitMs);
  void CountRunFrame();
  // A join datagram that reached the game's socket.
  void OfferJoin(const TEndpoint& from, const uint8_t* data, std::size_t size);
  void Handle(const TLink::TEvent& event);
  void HandlePacket(const TPacket& packet);
  void Send(const TPacket& packet);
  void Begin(const std::string& peerName, int delay, const TNetSettings& settings);
  void End(const std::string& notice);
  void Fail(const std::string& text);
  void SendTo(int peer, const TPacket& packet);
  // Runs what acts on this machine alone; its error becomes a local line.
  void Locally(const std::function<void()>& action);
  // Runs one of a step's events; its error becomes a line of the shared log on both machines.
  void Shared(const TInputEvent& event);
  void Divert(const TInputEvent& event);
  // One tick of this side's pace: makes its half of step Ran + Delay and runs step Ran, unless the
  // window is full or the side ahead lets this tick pass. `frame` is the timer's (none: a pause
  // step, or the driver's). False when no step ran.
  bool Advance(const TInputEvent* frame);
  bool SkipForSync();
  void MakeHalf(const TInputEvent* frame);
  // The local halves the peer has not confirmed, as many as fit one packet, and what we have of its.
  void SendHalves();
  // Before leaving: our last halves go again until the peer has them all, or for a while.
  void HandOverLastHalves(TClockPoint deadline);
  // Runs step Ran, saving the state before it.
  void RunNext();
  void RunStep(uint32_t step, const TStep& host, const TStep& guest, bool confirmed);
  // A prediction found wrong: back to the state before it, and the steps since run again. Then a
  // checksum whose step is now confirmed goes out.
  void Correct();
  // Tells the recording the steps that ran on true halves with no correction pending before them.
  void ConfirmSteps();
  void SendChecksum(uint32_t frame, uint64_t sum);
  void CompareChecksums();
  void Tick();
  // The lines due and the opener's, on this machine's screen and to OnInternetLine.
  void ShowInternetLines();
};

// A Net.* field of the session (Net.Frame, Net.Delay, Net.DroppedPackets, Net.Connected,
// Net.Rollbacks), or what a game without one reports (not connected, all zero); raises
// std::out_of_range for other names.
std::string NetField(const TNetSession* session, const std::string& name);
