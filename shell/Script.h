// The script driver's language: one command a line, run against the headless game.
#pragma once
#include <iosfwd>

// Runs the script from `in` on a headless game started in the current working directory.
// Results and the texts of error boxes ("error: ...") go to `out`; a malformed script line is
// reported on `err`. Returns 0 on success, 2 on a malformed line.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);
