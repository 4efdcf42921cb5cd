// Splitting a script line into its word and argument.
#include "replay/ScriptLine.h"

// Drops a carriage return, skips leading blanks, then cuts the line at the first space after the
// word.
std::optional<TScriptLine> SplitScriptLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const auto start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '#') return std::nullopt;
  // Only a space ends the word, not a tab; with none found, the npos arithmetic still makes substr
  // run to the line's end.
  const auto wordEnd = line.find(' ', start);
  TScriptLine parts{line.substr(start, wordEnd - start),
                    wordEnd == std::string::npos ? "" : line.substr(wordEnd + 1)};
  if (parts.Word != "type" && parts.Word != "set") {
    const auto first = parts.Argument.find_first_not_of(" \t");
    const auto last = parts.Argument.find_last_not_of(" \t");
    parts.Argument = first == std::string::npos ? "" : parts.Argument.substr(first, last - first + 1);
  }
  return parts;
}
