// Network play as the desktop programs run it: the session (hosted or joined from the command line
// or from the network screen) with its recording, the host's answers to discovery, the join view's
// search, the player's name, and the network screen it drives.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/NetOptions.h"
#include "net/Session.h"
#include "net/discovery/Responder.h"
#include "net/discovery/Search.h"
#include "netscreen/NetScreen.h"
#include "replay/NetRecorder.h"

class TClock;
class TGamepads;
class TGameForm;
class TInputHub;
class TKeyboard;
class TSoundBoard;

class TNetPlay : public TNetActions {
 public:
  // What a session plays on (see TNetSession) and records with.
  struct TGame {
    TGameForm& Form;
    TInputHub& Hub;
    const TKeyboard& Devices;
    TGamepads& Pads;
    TSoundBoard* Sounds;
    TClock& Clock;
  };
  // `options` as the command line gave them: the port, delay, router and STUN settings a host uses
  // (from the screen too), and the name: empty means the one kept in "options.txt", else the
  // login name. The screen is the form's NetworkScreen from here on.
  // `noUpnp`: a host from the screen leaves the router alone too.
  TNetPlay(const TGame& game, const TNetOptions& options, bool noUpnp);
  ~TNetPlay() override;
  TNetPlay(const TNetPlay&) = delete;
  TNetPlay& operator=(const TNetPlay&) = delete;

  // The command line's --host or --join (the options' role): raises as the session does, and a
  // failed join then goes to the error box, as it always has.
  void Start();
  // From the idle turns: the session, the search, what the screen shows.
  void Service();
  // The session, running or waiting for a guest or a welcome; none.
  TNetSession* Session() const { return Current.get(); }
  // Host: each line about reaching the game, as it becomes known (standard output).
  std::function<void(const std::string& line)> OnInternetLine;
  // The games found, as the screen lists them: "NAME ADDRESS:PORT" (and " full") joined by "; ".
  std::string FoundText() const;
  TNetScreen Screen;

  TNetStatus Status() const override;
  std::string Join(const std::string& host, uint16_t port, const std::optional<std::string>& code) override;
  std::string Host() override;
  std::string StopHosting() override;
  std::string Leave() override;
  std::string Rename(const std::string& name) override;
  void Searching(bool on) override;
  std::string Clipboard() override;

 private:
  TGame Game;
  TNetOptions Options;
  bool NoUpnp;
  std::string Name;
  std::unique_ptr<TNetSession> Current;
  std::optional<TNetRecorder> Recorder;
  TDiscoveryResponder Responder;
  std::unique_ptr<TGameSearch> Search;
  bool FromScreen = false;     // the session was asked for on the screen: its failure is said there
  bool Joining = false;
  std::string Failure;
  std::vector<std::string> HostLines;
  bool Copied = false;         // the address to give out is on the clipboard
  bool CopiedInternet = false; // ...and it is the one for the internet
  // Leaving and stopping wait for the next service: the keys asking for them run inside the session.
  enum class TEnd : uint8_t { None, Leave, Stop } EndAsked = TEnd::None;
  std::chrono::steady_clock::time_point LastDrawn;

  void Make(const TNetOptions& options);
  void Drop();
  void HostLine(const std::string& line);
  bool AnswerDiscovery(const TEndpoint& from, const uint8_t* data, std::size_t size);
  static uint32_t NowMs();
};
