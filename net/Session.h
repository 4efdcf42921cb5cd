// A network game: one host and one guest play one round in lockstep over the transport. The
// session diverts the input hub's events, sends the local half of every step, and runs each step
// on the form once both halves are in.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "net/Address.h"
#include "net/Controls.h"
#include "net/internet/PortOpener.h"
#include "net/transport/Link.h"
#include "net/Lockstep.h"
#include "net/NetOptions.h"
#include "net/Packet.h"

class TGameForm;
class TGamepads;
class TInputHub;
class TKeyboard;

class TNetSession {
 public:
  // Starts listening (host) or connecting (guest); raises when the port cannot be bound or the
  // host's name cannot be resolved. Until a peer arrives the game plays alone as ever.
  // `devices` is the real (or injected) keyboard the local controls are sampled from; `pads`
  // hand their pads over while a session runs and take them back when it ends.
  TNetSession(TGameForm& form, TInputHub& hub, const TKeyboard& devices, TGamepads& pads, const TNetOptions& options);
  ~TNetSession();
  TNetSession(const TNetSession&) = delete;
  TNetSession& operator=(const TNetSession&) = delete;

  // One turn that never blocks, from the application's idle turns: receives, runs the steps that
  // are complete, makes and sends local halves, notices a silent peer, shows the waiting notice.
  void Service();

  // The headless driver's `frames N`: runs N steps (each a frame, or a pause step while the game
  // is paused), waiting for the peer. `hostTurn` is one timer turn of the host. Returns how many
  // were left undone because the session ended.
  int RunSteps(int count, const std::function<void()>& hostTurn);
  // Waits until a session runs, or failed, or `timeoutMs` passed; true when one runs.
  bool WaitForStart(uint32_t timeoutMs);

  bool Live() const { return Running; }
  uint32_t FramesRun() const { return Frames; }
  int Delay() const { return Options.Delay; }
  uint32_t DroppedPackets() const { return Dropped; }
  // Running totals for measuring a stretch of play: take two and subtract.
  struct TFigures {
    uint32_t Frames = 0;
    double InputDelaySumMs = 0;  // from sampling each local half to running its step
    uint32_t InputDelays = 0;
    uint64_t BytesSent = 0;      // UDP payload, the transport's headers and acknowledgements included
  };
  TFigures Figures() const { return {Frames, InputDelaySumMs, InputDelays, Link ? Link->BytesSent() : 0}; }
  // "Waiting for NAME" once the peer's half has been missing for half a second, else empty.
  std::string WaitingNotice() const;
  // Host: each line about reaching this game from the internet, as it becomes known; it is also
  // this machine's local line.
  std::function<void(const std::string& line)> OnInternetLine;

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
  std::unique_ptr<TLink> Link;

  int Peer = -1;              // the guest (host) or the host (guest); -1 none
  bool Running = false;
  bool PeerGone = false;     // disconnected; the session ends once its last steps have run
  bool GaveUp = false;        // guest: refused or unreachable; the game goes on alone
  std::string PeerName;
  TClockPoint PeerSince;      // when the peer connected (host: waiting for its hello)
  std::unique_ptr<TLockstep> Lockstep;
  std::deque<TInputEvent> Pending;  // host: local events for the next half it makes
  bool TriedHostOnly = false;       // guest: for the next half
  bool HostOnlyNoticeShown = false;
  bool HostExited = false;          // guest: the host's exit ran in the last step
  bool LeaveAsked = false;          // Escape while waiting on a stuck peer
  bool PlayedInBackground = false;  // host: restored when the session ends
  TNetSettings OwnSettings;         // guest: restored when the session ends
  std::map<uint32_t, uint64_t> LocalSums, RemoteSums;  // by frame
  std::deque<TClockPoint> MadeAt;   // when each local half still to run was sampled
  uint32_t Frames = 0;
  uint64_t StepsRun = 0;
  uint64_t StepLimit = UINT64_MAX;  // the headless driver runs exactly the steps it asked for
  uint32_t LastCompared = 0;
  uint32_t Dropped = 0;
  double InputDelaySumMs = 0;
  uint32_t InputDelays = 0;
  TClockPoint Started, LastHeard, LastPinged, LastMade, LastStepRun, LastWaitingDrawn;

  static TClockPoint Now() { return std::chrono::steady_clock::now(); }
  void Pump(uint32_t waitMs);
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
  void MakeHalf(const TInputEvent* frame);
  void RunReadySteps();
  void RunStep(const TStep& host, const TStep& guest);
  void CompareChecksums();
  void Tick();
  void ShowInternetLines();
};

// A Net.* field of the session (Net.Frame, Net.Delay, Net.DroppedPackets, Net.Connected), or what
// a game without one reports (not connected, all zero); raises std::out_of_range for other names.
std::string NetField(const TNetSession* session, const std::string& name);
