// The network play behind the screen: making and ending sessions, answering discovery, searching,
// the name, the clipboard.
#include "netplay/NetPlay.h"

#include <algorithm>
#include <exception>

#include "net/Crypto.h"
#include "net/Packet.h"
#include "netscreen/JoinAddress.h"
#include "platform/Clipboard.h"
#include "shell/GameForm.h"
#include "tuning/OptionsFile.h"

// Holds at most one network session and ties it to the game form and the network screen. Start,
// Join and Host each fill a copy of the options and pass it to Make, which builds the session and
// its recorder. Service then carries out requests to end the session, notices a join that
// succeeded or failed, runs the search and redraws the open screen. Status gathers the state into
// one snapshot for the screen. The assertion ties the screen's own copies of two limits to the
// network's values.
static_assert(MostNameBytes == MaxNameBytes && JoinDefaultPort == DefaultPort);

namespace {

using namespace std::chrono_literals;

constexpr std::string_view NameWord = "name";
constexpr auto RedrawEvery = 200ms;  // the screen follows what it shows while the game is paused
constexpr int32_t LineLife = 300;    // frames
const std::string JoinWith = "join with: vantor --join ";

std::string KeptName() {
  std::string problem;
  // "name Ann" is 8 bytes, more than the 5 of the word and its separator, so the text from byte 5
  // on, "Ann", is taken; a bare "name" is passed over. The first usable line wins, and a problem
  // in reading is not reported.
  for (const std::string& line : ReadOptionsLines(OptionsFileName, problem))
    if (OptionsWord(line) == NameWord && line.size() > NameWord.size() + 1) return CleanName(line.substr(NameWord.size() + 1));
  return {};
}

}  // namespace

TNetPlay::TNetPlay(const TGame& game, const TNetOptions& options, bool noUpnp)
    : Game(game), Options(options), NoUpnp(noUpnp), Responder(LocalNetworks) {
  Name = !Options.Name.empty() ? CleanName(Options.Name) : KeptName();
  if (Name.empty()) Name = DefaultPlayerName();
  Screen.Actions = this;
  Game.Form.NetworkScreen = &Screen;
}

TNetPlay::~TNetPlay() {
  // The form holds a bare pointer to Screen, a member of this object, so it is cleared before
  // Screen is destroyed.
  Game.Form.NetworkScreen = nullptr;
  Drop();
}

uint32_t TNetPlay::NowMs() {
  // The cut to 32 bits makes the count wrap after about 49.7 days, so a value has meaning only
  // relative to another one.
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

void TNetPlay::Start() {
  TNetOptions options = Options;
  options.Name = Name;
  FromScreen = false;
  Make(options);
}

void TNetPlay::Make(const TNetOptions& options) {
  Current = std::make_unique<TNetSession>(Game.Form, Game.Hub, Game.Devices, Game.Pads, Game.Sounds, options);
  // The session gets a bare pointer into Recorder, which must therefore stay in place until the
  // session is gone.
  Current->Recording = &Recorder.emplace(Game.Form, Game.Hub, Game.Clock);
  HostLines.clear();
  Copied = CopiedInternet = false;
  Failure.clear();
  // FromScreen has to be set before Make is called. For a session from the command line no handler
  // is installed, so Failure stays empty and Service has nothing to tell.
  if (FromScreen) Current->OnFailure = [this](const std::string& text) { Failure = text; };
  if (options.Role == TNetOptions::Host) {
    Current->OnInternetLine = [this](const std::string& line) { HostLine(line); };
    Current->OnDatagram = [this](const TEndpoint& from, const uint8_t* data, std::size_t size) {
      return AnswerDiscovery(from, data, size);
    };
  }
}

void TNetPlay::Drop() {
  // The session goes first because it points at the recorder. Left to the destructor's member
  // order, Recorder would be destroyed before Current.
  Current.reset();
  Recorder.reset();
  Joining = false;
  HostLines.clear();
}

bool TNetPlay::AnswerDiscovery(const TEndpoint& from, const uint8_t* data, std::size_t size) {
  if (!IsDiscoveryDatagram(data, size)) return false;
  TDiscoveryAnswer card;
  card.GameVersion = ProtocolVersion;
  card.Full = Current->HasGuest();
  card.Port = Current->Port();
  card.Name = Name;
  // A player on this network joins from the list without typing the code.
  card.JoinToken = Current->JoinCode();
  // The responder may give no answer; the datagram still counts as handled, so true is returned
  // either way.
  if (const auto answer = Responder.Answer(from, data, size, NowMs(), card)) Current->SendDatagram(from, *answer);
  return true;
}

void TNetPlay::HostLine(const std::string& line) {
  if (OnInternetLine) OnInternetLine(line);
  // The screen says itself whether a player is awaited or has joined.
  if (line.rfind("Waiting for a player", 0) == 0) return;
  HostLines.push_back(line);
  // The address others should use goes on the clipboard: the internet's once known, else this
  // network's first.
  const auto at = line.find(JoinWith);
  const bool internet = line.rfind("Others", 0) == 0;
  // A local address is copied only while nothing has been; a line starting with "Others" replaces
  // it once. With lines local A, local B, "Others" C, the clipboard gets A, then C, and B is
  // skipped.
  if (at == std::string::npos || CopiedInternet || (Copied && !internet)) return;
  // A failed copy leaves both flags alone, so the next line with an address tries again.
  if (!PutOnClipboard(line.substr(at + JoinWith.size()))) return;
  if (!Copied) HostLines.push_back("Address copied");
  Copied = true;
  CopiedInternet = internet;
}

void TNetPlay::Service() {
  if (Current) Current->Service();
  if (Current && EndAsked != TEnd::None) {
    // Only a live session is told to leave; one still waiting has no game to end and is at most
    // dropped.
    if (Current->Live()) Current->Leave();
    // A host that leaves its game hosts on; a guest's session is done.
    if (EndAsked == TEnd::Stop || !Current->Hosting()) Drop();
    EndAsked = TEnd::None;
  }
  if (Current && Joining && Current->Live()) {
    // Joined: the game plays as one joined with --join does.
    Joining = false;
    if (Screen.IsOpen()) {
      Screen.Close();
      Game.Form.CloseNetworkScreen();
    }
  }
  if (Current && !Current->Hosting() && !Current->Live() && Current->Failed()) {
    // Refused, unreachable, or the game is over: a join may be tried again.
    const std::string failure = Failure;
    const bool fromScreen = FromScreen;
    Drop();
    // Failure is filled only for sessions begun on the screen. If the screen has been closed
    // since, the text goes to the game's message line instead.
    if (!failure.empty() && Screen.IsOpen()) Screen.Tell(failure);
    else if (!failure.empty() && fromScreen) Game.Form.PostLocalLine(failure, LineLife);
  }
  // Closing the screen above also ends the search, so Search has to be tested here, after that
  // step.
  if (Search) Search->Service(NowMs());
  if (!Screen.IsOpen()) return;
  // Outside a network game the screen keeps the game paused, also once a game from it ended.
  if (!(Current && Current->Live()) && !Game.Form.Paused()) Game.Form.SetPaused(true);
  if (const auto now = std::chrono::steady_clock::now(); now - LastDrawn >= RedrawEvery) {
    LastDrawn = now;
    Game.Form.DrawNetworkScreen();
  }
}

TNetStatus TNetPlay::Status() const {
  TNetStatus status;
  status.Name = Name;
  const bool hosting = Current && Current->Hosting();
  if (Search)
    for (const THeardGame& game : Search->Found().List()) {
      // A machine that hosts hears its own answer too: that game is not one to join.
      if (hosting && game.Answer.JoinToken == Current->JoinCode()) continue;
      status.Found.push_back(
          {game.Answer.Name, FormatIpv4(game.From.Address), game.From.Port, game.Answer.Full, game.Answer.JoinToken});
    }
  status.Hosting = hosting;
  // Without a session this is the port a host started from the screen would ask for.
  status.Port = Current ? Current->Port() : Options.Port;
  status.HostLines = HostLines;
  status.Joining = Joining;
  status.InGame = Current && Current->Live();
  if (status.InGame) {
    status.OtherPlayer = Current->OtherPlayer();
    status.RoundTripMs = Current->RoundTripMs();
  }
  return status;
}

std::string TNetPlay::FoundText() const {
  std::string text;
  for (const TFoundGame& game : Status().Found)
    text += (text.empty() ? "" : "; ") + game.Name + " " + game.Address + ":" + std::to_string(game.Port) +
            (game.Full ? " full" : "");
  return text;
}

std::string TNetPlay::Join(const std::string& host, uint16_t port, const std::optional<std::string>& code) {
  if (Current) return Current->Hosting() ? "Stop hosting first" : "Already in a network game";
  TNetOptions options = Options;
  options.Role = TNetOptions::Guest;
  options.HostName = host;
  options.Port = port;
  // A code from the command line belongs to another join, so it is cleared; only the code passed
  // in here is used.
  options.JoinCode.reset();
  if (code && !(options.JoinCode = ParseJoinCode(*code))) return "Not a join code: " + *code;
  options.Name = Name;
  options.OpenPort = false;
  options.StunHost.clear();
  FromScreen = true;
  try {
    Make(options);
  } catch (const std::exception& error) {
    // Make may raise before or after the session exists; Drop clears whatever was built, so that a
    // later try is not refused as already in a game.
    Drop();
    return error.what();
  }
  Joining = true;
  return "Joining " + host + ":" + std::to_string(port);
}

std::string TNetPlay::Host() {
  if (Current) return Current->Hosting() ? "Already hosting" : "Leave the game first";
  TNetOptions options = Options;
  options.Role = TNetOptions::Host;
  options.Name = Name;
  options.OpenPort = !NoUpnp;
  FromScreen = true;
  try {
    Make(options);
  } catch (const std::exception& error) {
    Drop();
    return std::string("Cannot host: ") + error.what();
  }
  return {};
}

std::string TNetPlay::StopHosting() {
  if (!Current || !Current->Hosting()) return "Not hosting";
  // The answer is returned at once, but the session lives on until the next Service, and Status
  // reports hosting until then.
  EndAsked = TEnd::Stop;
  return "Stopped hosting";
}

std::string TNetPlay::Leave() {
  if (!Current || !Current->Live()) return "Not in a network game";
  EndAsked = TEnd::Leave;
  return "You left the game";
}

std::string TNetPlay::Rename(const std::string& name) {
  const std::string cleaned = CleanName(name);
  // Catches an empty name and one of blanks only, before Name or the file is touched.
  if (name.find_first_not_of(' ') == std::string::npos) return "A name needs a letter or two";
  Name = cleaned;
  // Name has already changed, so a file that cannot be written loses the new name only for the
  // next run.
  if (!ReplaceOptionsLines(OptionsFileName, {NameWord}, {std::string(NameWord) + " " + Name}))
    return "Your name is " + Name + ", but " + OptionsFileName + " cannot be written";
  return "Your name is " + Name;
}

void TNetPlay::Searching(bool on) {
  if (!on) {
    Search.reset();
    return;
  }
  // The screen may ask again while a search runs; keeping it preserves the games already heard.
  if (Search) return;
  try {
    Search = std::make_unique<TGameSearch>(Options.Port);
  } catch (const std::exception& error) {
    Screen.Tell(std::string("Cannot look for games: ") + error.what());
  }
}

std::string TNetPlay::Clipboard() { return ClipboardText(); }
