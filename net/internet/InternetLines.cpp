// The lines the host shows about being reachable from the internet.
#include "net/internet/InternetLines.h"

#include <optional>

namespace {

// The router's external address when it is a public IPv4 address.
std::optional<uint32_t> PublicRouterAddress(const TRouterAnswer& router) {
  // An address is no use in a join line without an open port, so the router's text is not even
  // parsed until a mapping with a nonzero port exists.
  if (!router.Mapped || router.ExternalPort == 0) return std::nullopt;
  const std::optional<uint32_t> address = ParseIpv4(router.ExternalAddress);
  if (!address || !IsPublicIpv4(*address)) return std::nullopt;
  return address;
}

}  // namespace

// Port 4000 and code K7 give "vantor --join A.B.C.D:4000/K7". Nothing is quoted or checked here,
// so a space in the address or code would split the token.
std::string JoinCommand(const std::string& address, uint16_t port, const std::string& code) {
  return "vantor --join " + address + ":" + std::to_string(port) + "/" + code;
}

std::vector<std::string> LocalNetworkLines(const std::vector<uint32_t>& addresses, uint16_t port, const std::string& code) {
  std::vector<std::string> lines;
  for (const uint32_t address : addresses)
    lines.push_back("Players on this network join with: " + JoinCommand(FormatIpv4(address), port, code));
  // Keeps the result from being empty, so the player still has the code to pass on.
  if (lines.empty()) lines.push_back("This game's join code: " + code);
  return lines;
}

// The same test picks the first branch of InternetLines, so STUN is asked just when the router
// alone cannot supply the join line.
bool NeedsStun(const TRouterAnswer& router) { return !PublicRouterAddress(router); }

std::vector<std::string> InternetLines(const TReachReport& report) {
  std::vector<std::string> lines;
  const std::string port = std::to_string(report.Port);
  // True only when Stun.Mapped holds a value, which is what makes the dereferences under
  // stunPublic valid.
  const bool stunPublic = report.Stun.Mapped && IsPublicIpv4(report.Stun.Mapped->Address);
  if (const std::optional<uint32_t> address = PublicRouterAddress(report.Router)) {
    // Uses the router's external port, not report.Port: NAT-PMP may grant a different one.
    lines.push_back("Others join with: " + JoinCommand(FormatIpv4(*address), report.Router.ExternalPort, report.JoinCode));
  } else if (report.Router.Mapped && stunPublic) {
    // A router behind another one: the port is open on the inner one, the outer address is the
    // server's to tell.
    lines.push_back("Others join with: " +
                    JoinCommand(FormatIpv4(report.Stun.Mapped->Address), report.Stun.Mapped->Port, report.JoinCode));
  } else {
    if (report.Router.Mapped) {
      // Parsed again because PublicRouterAddress gives the same nullopt for unreadable text and
      // for an address that is not public, and the player is told which.
      const std::optional<uint32_t> address = ParseIpv4(report.Router.ExternalAddress);
      lines.push_back(address && !IsPublicIpv4(*address) ? "The router opened port " + port + ", but its own address " + FormatIpv4(*address) +
                                    " is not public: it is behind another router"
                              : "The router opened port " + port + ", but gave no usable address of its own");
    } else if (report.RouterAsked) {
      lines.push_back("No router opened port " + port + "; players outside this network need it forwarded");
    }
    if (!report.StunServer.empty()) {
      // Here a public STUN address means the router mapped nothing, or the branch above would have
      // taken it. The address is shown without a join command, as no port is known to be open.
      if (stunPublic)
        lines.push_back("The internet sees this game at " + FormatEndpoint(*report.Stun.Mapped));
      else if (report.Stun.Mapped)
        lines.push_back("The STUN server sees this game at " + FormatEndpoint(*report.Stun.Mapped) + ", which is not public");
      else
        lines.push_back("No address from the STUN server " + report.StunServer + ": " + report.Stun.Refusal);
    }
  }
  // Empty when the router was not asked and no STUN server was given.
  return lines;
}
