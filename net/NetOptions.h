// What a network game is started with, as the command line gives it; the shell's options and the
// script driver fill it, the session reads it.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "net/Address.h"
#include "net/internet/Stun.h"
#include "net/Packet.h"

struct TNetOptions {
  enum TRole : uint8_t { Host, Guest };
  TRole Role = Host;
  std::string HostName;  // the guest's target
  uint16_t Port = DefaultPort;
  // Guest: the host's join code, as given after the address; none: the host will say it needs one.
  std::optional<std::string> JoinCode;
  std::string Name;
  int Delay = DefaultDelay;
  // Host: ask the router to open the port (the programs do unless told --no-upnp), and a STUN
  // server to ask for the public address (--stun; empty: no outside server is contacted).
  bool OpenPort = false;
  std::string StunHost;
  uint16_t StunPort = DefaultStunPort;
};

// Once the command line is read, by both programs: --no-upnp and --stun belong to hosting (with
// --host, or later from the network screen), never to --join; a host asks its router to open the
// port unless told --no-upnp. Raises std::invalid_argument.
inline void SettleHosting(TNetOptions& options, bool networked, bool noUpnp) {
  const bool hosting = networked && options.Role == TNetOptions::Host;
  if (networked && !hosting && (noUpnp || !options.StunHost.empty()))
    throw std::invalid_argument("--no-upnp and --stun go with hosting, not with --join");
  options.OpenPort = hosting && !noUpnp;
}
