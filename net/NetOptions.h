// What a network game is started with, as the command line gives it; the shell's options and the
// script driver fill it, the session reads it.
#pragma once
#include <cstdint>
#include <string>

#include "net/Address.h"
#include "net/internet/Stun.h"
#include "net/Packet.h"

struct TNetOptions {
  enum TRole : uint8_t { Host, Guest };
  TRole Role = Host;
  std::string HostName;  // the guest's target
  uint16_t Port = DefaultPort;
  std::string Name;
  int Delay = DefaultDelay;
  // Host: ask the router to open the port (the programs do unless told --no-upnp), and a STUN
  // server to ask for the public address (--stun; empty: no outside server is contacted).
  bool OpenPort = false;
  std::string StunHost;
  uint16_t StunPort = DefaultStunPort;
};
