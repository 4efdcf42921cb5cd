// The script driver's language: one command a line, run against the headless game.
#pragma once
#include <iosfwd>

#include "net/NetOptions.h"

// The driver's network options: what the command line gave, and whether it hosts or joins at once.
struct TScriptNetwork {
  TNetOptions Options;
  bool Start = false;   // --host or --join
  bool NoUpnp = false;  // a host from the network screen leaves the router alone too
};

// Runs the script from `in` on a headless game started in the current working directory.
// Results and the texts of error boxes ("error: ...") go to `out`; a malformed script line is
// reported on `err`. Returns 0 on success, 2 on a malformed line. With `network.Start`, the game first
// hosts or joins a network game and waits for it to start (or plays alone when it cannot); its
// options (the port, the router, STUN, the name) also serve the network screen (F11).
int RunScript(std::istream& in, std::ostream& out, std::ostream& err, const TScriptNetwork& network = {});
