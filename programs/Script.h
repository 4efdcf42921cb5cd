// The script driver's language: one command a line, run against the headless game.
#pragma once
#include <iosfwd>

struct TNetOptions;

// Runs the script from `in` on a headless game started in the current working directory.
// Results and the texts of error boxes ("error: ...") go to `out`; a malformed script line is
// reported on `err`. Returns 0 on success, 2 on a malformed line. With `network`, the game first
// hosts or joins a network game and waits for it to start (or plays alone when it cannot).
int RunScript(std::istream& in, std::ostream& out, std::ostream& err, const TNetOptions* network = nullptr);
