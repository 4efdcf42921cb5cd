// The game's command-line options: what each one takes and sets, the parser and the usage text.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "net/NetOptions.h"
#include "pilots/PilotChoice.h"

// What the command line asked for; started without options the game plays as it always has.
struct TOptions {
  bool Help = false;
  bool Version = false;
  // Network play: --host [PORT] or --join HOST[:PORT], with --name and --delay; the host also
  // with --no-upnp and --stun. An empty name means the login name.
  bool Networked = false;
  TNetOptions Network;
  bool NoUpnp = false;  // the host leaves the router alone
  bool NetworkScreen = false;  // start at the network screen (F11)
  bool Home = false;  // play in the player's own folder instead of the working directory
  std::string ReplayFile;  // --replay: show this recorded round instead of playing
  std::vector<TPilotSeat> Pilots;  // --pilot, in order: a later one for the same ship wins
};

// An unknown option, a missing or surplus argument: main prints it with the usage and exits 2.
struct TUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// argv[0] is the program's name. "--name VALUE" and "--name=VALUE" are the same.
TOptions ParseOptions(int argc, char** argv);
// One line for each option, for --help and for a wrong command line.
std::string UsageText();
const char* VersionText();
