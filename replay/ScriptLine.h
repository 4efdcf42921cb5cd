// How a line of the script driver's language splits into its command word and argument; replays
// and the fuzz harness read lines the same way.
#pragma once
#include <optional>
#include <string>

struct TScriptLine {
  std::string Word, Argument;
};

// Nothing for a blank line or a comment (first non-blank character '#'). A CR before the line
// end is dropped; `type` and `set` keep their argument exactly, the others lose its outer blanks.
std::optional<TScriptLine> SplitScriptLine(std::string line);
