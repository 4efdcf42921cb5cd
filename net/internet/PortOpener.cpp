// The asking thread: router mapping, STUN, the lines for the player, the lease kept while hosting.
#include "net/internet/PortOpener.h"

#include <chrono>
#include <random>

#include "net/internet/InternetLines.h"
#include "net/internet/RouterPort.h"
#include "platform/network/Network.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr auto RouterBudget = 2000ms;      // per router protocol: a router silent this long is none
constexpr uint32_t LeaseSeconds = 3600;    // renewed at half, so a dead game's mapping soon goes
constexpr auto StunRetryEvery = 500ms;
constexpr int StunTries = 4;               // 2 s in all
constexpr std::size_t MaxInbox = 8;

// The STUN server's IPv4 address; nullopt when the name does not resolve.
std::optional<TEndpoint> Resolve(const std::string& host, uint16_t port) {
  const std::optional<uint32_t> address = ResolveIpv4(host);
  if (!address) return std::nullopt;
  return TEndpoint{*address, port};
}

}  // namespace

TPortOpener::TPortOpener(const TInternetOptions& options) : Options(options), Worker([this] { Run(); }) {}

TPortOpener::~TPortOpener() {
  {
    std::lock_guard<std::mutex> guard(Lock);
    Stopping = true;
  }
  Wake.notify_all();
  Worker.join();
}

bool TPortOpener::Offer(const TEndpoint& from, const uint8_t* data, std::size_t size) {
  std::lock_guard<std::mutex> guard(Lock);
  if (!StunServer || from != *StunServer) return false;
  if (Inbox.size() < MaxInbox && size <= MaxStunBytes) Inbox.emplace_back(data, data + size);
  Wake.notify_all();
  return true;
}

std::vector<std::string> TPortOpener::Pump(const TSend& send) {
  std::deque<std::vector<uint8_t>> outgoing;
  std::vector<std::string> lines;
  std::optional<TEndpoint> server;
  {
    std::lock_guard<std::mutex> guard(Lock);
    outgoing.swap(Outbox);
    lines.swap(Lines);
    server = StunServer;
  }
  if (server)
    for (const std::vector<uint8_t>& request : outgoing) send(*server, request);
  return lines;
}

bool TPortOpener::WaitUntilStopping(TClock::time_point until) {
  std::unique_lock<std::mutex> guard(Lock);
  return Wake.wait_until(guard, until, [this] { return Stopping; });
}

TStunAnswer TPortOpener::AskStun() {
  const std::optional<TEndpoint> server = Resolve(Options.StunHost, Options.StunPort);
  if (!server) return {std::nullopt, "the name does not resolve"};
  std::random_device entropy;
  TStunId id;
  for (uint8_t& byte : id) byte = static_cast<uint8_t>(entropy());
  std::unique_lock<std::mutex> guard(Lock);
  StunServer = server;
  TStunAnswer answer{std::nullopt, "it did not answer"};
  for (int attempt = 0; attempt < StunTries && !answer.Mapped && !Stopping; ++attempt) {
    Outbox.push_back(StunRequest(id));
    const auto until = TClock::now() + StunRetryEvery;
    while (!answer.Mapped && !Stopping && Wake.wait_until(guard, until, [this] { return Stopping || !Inbox.empty(); })) {
      while (!Inbox.empty() && !answer.Mapped) {
        // A refused datagram may be a stray; the last refusal says why if no answer comes.
        answer = ReadStunAnswer(Inbox.front().data(), Inbox.front().size(), id);
        Inbox.pop_front();
      }
    }
  }
  StunServer.reset();
  Inbox.clear();
  return answer;
}

void TPortOpener::Run() {
  TReachReport report;
  report.Port = Options.Port;
  report.RouterAsked = Options.AskRouter;
  TRouterPort router(Options.Port, RouterBudget);
  if (Options.AskRouter) report.Router = router.Open(LeaseSeconds);
  if (!Options.StunHost.empty() && NeedsStun(report.Router)) {
    report.StunServer = Options.StunHost + ":" + std::to_string(Options.StunPort);
    report.Stun = AskStun();
  }
  report.JoinCode = Options.JoinCode;
  {
    std::lock_guard<std::mutex> guard(Lock);
    Lines = InternetLines(report);
  }
  if (!report.Router.Mapped) return;
  // The mapping lives while the game hosts; a game that dies leaves only the lease.
  while (!WaitUntilStopping(TClock::now() + std::chrono::seconds(LeaseSeconds / 2))) router.Renew(LeaseSeconds);
  router.Close();
}
