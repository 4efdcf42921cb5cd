// UPnP IGD through miniupnpc and NAT-PMP through libnatpmp: the only code that speaks to either.
#include "net/internet/RouterPort.h"

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#include <natpmp.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/network/Sockets.h"
#include "platform/network/Network.h"

namespace {

// The description sent with each UPnP mapping.
constexpr const char* MappingName = "Vantor";
// An IGD that keeps only mappings without a lease answers this to a lease.
constexpr int OnlyPermanentLeasesSupported = 725;
constexpr unsigned char MulticastHops = 2;

using TClock = std::chrono::steady_clock;

// One NAT-PMP request's answer, waiting until `deadline`; nullopt when none came or it failed.
std::optional<natpmpresp_t> NatPmpAnswer(natpmp_t& session, TClock::time_point deadline) {
  // Each pass reads without blocking, then sleeps until a datagram, the library's next resend time
  // or the deadline. The library resends from inside the read call, so the loop must come back to
  // it.
  for (;;) {
    natpmpresp_t answer{};
    const int result = readnatpmpresponseorretry(&session, &answer);
    if (result == 0) return answer;
    if (result != NATPMP_TRYAGAIN) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - TClock::now());
    if (left.count() <= 0) return std::nullopt;
    timeval retry{};
    getnatpmprequesttimeout(&session, &retry);
    const long long retryUs = static_cast<long long>(retry.tv_sec) * 1000000 + retry.tv_usec;
    // With a resend due in 250 ms but 100 ms left, this waits 100 ms; an overdue resend counts as
    // zero, so the next pass sends it at once.
    const long long waitUs = std::min<long long>(std::max<long long>(retryUs, 0), left.count());
    // The casts are needed because the field types of timeval differ between platforms.
    timeval wait{static_cast<decltype(timeval::tv_sec)>(waitUs / 1000000), static_cast<decltype(timeval::tv_usec)>(waitUs % 1000000)};
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(session.s, &readable);
    // The result can be ignored: after data, a timeout or an error, the next read decides. The set
    // and the timeout are rebuilt each pass because select may change both.
    select(session.s + 1, &readable, nullptr, nullptr, &wait);
  }
}

}  // namespace

// What must outlast Open so that the mapping can be renewed and removed. Kind stays None until a
// protocol has mapped the port, and Renew and Close choose their protocol by it; the UPnP fields
// are filled by OpenUpnp and NatPmpExternalPort by OpenNatPmp.
struct TRouterPort::TState {
  TState(uint16_t port, std::chrono::milliseconds budget) : Port(port), Budget(budget), PortText(std::to_string(port)) {}
  uint16_t Port;
  std::chrono::milliseconds Budget;
  std::string PortText;
  enum TKind { None, Upnp, NatPmp } Kind = None;
  UPNPUrls Urls{};
  IGDdatas Data{};
  bool HaveUrls = false;
  std::string LanAddress;
  uint16_t NatPmpExternalPort = 0;  // what the router gave, asked for again on renewal

  bool UpnpMap(const std::string& lease) const {
    const auto map = [this](const char* leaseText) {
      // The same port is asked for outside and inside, and the null remote host admits any sender.
      return UPNP_AddPortMapping(Urls.controlURL, Data.first.servicetype, PortText.c_str(), PortText.c_str(),
                                 LanAddress.c_str(), MappingName, "UDP", nullptr, leaseText);
    };
    int result = map(lease.c_str());
    // A lease of "0" means a permanent mapping, so on such a router only Close removes it.
    if (result == OnlyPermanentLeasesSupported) result = map("0");
    return result == UPNPCOMMAND_SUCCESS;
  }

  TRouterAnswer OpenUpnp(uint32_t leaseSeconds) {
    int error = 0;
    UPNPDev* devices = upnpDiscover(static_cast<int>(Budget.count()), nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0,
                                    MulticastHops, &error);
    if (!devices) return {};
    char lan[64] = {};
    const int found = UPNP_GetValidIGD(devices, &Urls, &Data, lan, sizeof lan);
    freeUPNPDevlist(devices);
    // Set even when the next line turns the device down, because the URLs may have been filled and
    // the destructor must free them.
    if (found != 0) HaveUrls = true;
    // Only 1 means a connected gateway; other results leave Open to try NAT-PMP.
    if (found != 1) return {};
    LanAddress = lan;
    TRouterAnswer answer;
    // miniupnpc copies at most 16 characters with their end; the rest stays zero.
    char external[64] = {};
    // Failure here does not stop the mapping: the address stays empty, and NeedsStun then asks for
    // the STUN server.
    if (UPNP_GetExternalIPAddress(Urls.controlURL, Data.first.servicetype, external) == UPNPCOMMAND_SUCCESS)
      answer.ExternalAddress.assign(external, strnlen(external, sizeof external - 1));
    if (!UpnpMap(std::to_string(leaseSeconds))) return {};
    Kind = Upnp;
    answer.Mapped = true;
    answer.ExternalPort = Port;
    return answer;
  }

  TRouterAnswer OpenNatPmp(uint32_t leaseSeconds) {
    natpmp_t session{};
    if (initnatpmp(&session, 0, 0) != 0) return {};
    // One deadline covers both requests below, so a slow address reply leaves less time for the
    // mapping.
    const auto deadline = TClock::now() + Budget;
    TRouterAnswer answer;
    char text[INET_ADDRSTRLEN] = {};
    std::optional<natpmpresp_t> reply;
    if (sendpublicaddressrequest(&session) >= 0 && (reply = NatPmpAnswer(session, deadline)) &&
        reply->type == NATPMP_RESPTYPE_PUBLICADDRESS && inet_ntop(AF_INET, &reply->pnu.publicaddress.addr, text, sizeof text))
      answer.ExternalAddress = text;
    // The type check keeps a late reply to the address request from passing as a mapping. A
    // lifetime of zero is how a removal is answered, so it does not count as open.
    if (sendnewportmappingrequest(&session, NATPMP_PROTOCOL_UDP, Port, Port, leaseSeconds) >= 0 &&
        (reply = NatPmpAnswer(session, deadline)) && reply->type == NATPMP_RESPTYPE_UDPPORTMAPPING &&
        reply->pnu.newportmapping.privateport == Port && reply->pnu.newportmapping.mappedpublicport != 0 &&
        reply->pnu.newportmapping.lifetime != 0) {
      Kind = NatPmp;
      answer.Mapped = true;
      // The router may grant another port than the one asked for; Renew asks for the granted one
      // so that the join line already shown stays true.
      answer.ExternalPort = NatPmpExternalPort = reply->pnu.newportmapping.mappedpublicport;
    }
    closenatpmp(&session);
    // An address without a mapping is discarded.
    return answer.Mapped ? answer : TRouterAnswer{};
  }

  // NAT-PMP asks afresh each time: a lease of zero removes the mapping.
  void NatPmpRequest(uint32_t leaseSeconds, uint16_t externalPort) const {
    natpmp_t session{};
    if (initnatpmp(&session, 0, 0) != 0) return;
    // The answer is not used, but waiting for it lets the library resend a lost request, for at
    // most Budget.
    if (sendnewportmappingrequest(&session, NATPMP_PROTOCOL_UDP, Port, externalPort, leaseSeconds) >= 0)
      NatPmpAnswer(session, TClock::now() + Budget);
    closenatpmp(&session);
  }
};

TRouterPort::TRouterPort(uint16_t port, std::chrono::milliseconds budget)
    : State(std::make_unique<TState>(port, budget)) {
  // Comes before any Open, since both libraries need the platform's sockets ready.
  StartSockets();
}

// Frees memory only; the router keeps its mapping until Close is called or the lease ends.
TRouterPort::~TRouterPort() {
  if (State->HaveUrls) FreeUPNPUrls(&State->Urls);
}

TRouterAnswer TRouterPort::Open(uint32_t leaseSeconds) {
  TRouterAnswer answer = State->OpenUpnp(leaseSeconds);
  // NAT-PMP is tried only after UPnP fails, so at most one mapping is tracked.
  if (!answer.Mapped) answer = State->OpenNatPmp(leaseSeconds);
  return answer;
}

// Does nothing unless Open succeeded. A failed renewal is not reported, and the next call simply
// asks again.
void TRouterPort::Renew(uint32_t leaseSeconds) {
  if (State->Kind == TState::Upnp) State->UpnpMap(std::to_string(leaseSeconds));
  if (State->Kind == TState::NatPmp) State->NatPmpRequest(leaseSeconds, State->NatPmpExternalPort);
}

void TRouterPort::Close() {
  if (State->Kind == TState::Upnp)
    UPNP_DeletePortMapping(State->Urls.controlURL, State->Data.first.servicetype, State->PortText.c_str(), "UDP", nullptr);
  // Zero for both lease and external port asks the router to remove the mapping of this internal
  // port.
  if (State->Kind == TState::NatPmp) State->NatPmpRequest(0, 0);
  // Makes a second Close, or a Renew after it, do nothing.
  State->Kind = TState::None;
}
