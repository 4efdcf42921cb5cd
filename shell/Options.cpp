// The option table and its parser.
#include "shell/Options.h"

#include <functional>
#include <vector>

namespace {

enum class TTakes { Nothing, Value, OptionalValue };

// One row drives both the parser and the usage text, so a new option needs only a new row. Apply
// receives an empty string when no value was given.
struct TOptionRow {
  const char* Name;
  TTakes Takes;
  const char* ValueName;  // shown in the usage
  const char* Help;
  std::function<void(TOptions& options, const std::string& value)> Apply;
};

const std::vector<TOptionRow>& Rows() {
  static const std::vector<TOptionRow> rows = {
      {"--help", TTakes::Nothing, "", "show this help and exit",
       [](TOptions& o, const std::string&) { o.Help = true; }},
      {"--version", TTakes::Nothing, "", "show the version and exit",
       [](TOptions& o, const std::string&) { o.Version = true; }},
      {"--home", TTakes::Nothing, "", "use the player's own folder, $XDG_DATA_HOME/vantor",
       [](TOptions& o, const std::string&) { o.Home = true; }},
      {"--replay", TTakes::Value, "FILE", "show a recorded round (Escape ends, F1 pauses, Tab speeds up)",
       [](TOptions& o, const std::string& value) { o.ReplayFile = value; }},
  };
  return rows;
}

}  // namespace

// Words are applied from left to right and the first bad one throws. When an option is repeated,
// the later value replaces the earlier: "--replay=a --replay=b" shows b.
TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    std::string value;
    bool hasValue = false;
    // Only the first equals sign splits, so "--replay=a=b" yields the value "a=b". "--replay="
    // counts as having a value, an empty one, and so passes the check for a missing value below.
    if (const auto equals = word.find('='); word.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = word.substr(equals + 1);
      word.resize(equals);
      hasValue = true;
    }
    const TOptionRow* row = nullptr;
    for (const TOptionRow& candidate : Rows())
      if (word == candidate.Name) row = &candidate;
    if (!row) throw TUsageError("unknown option '" + word + "'");
    if (row->Takes == TTakes::Nothing && hasValue) throw TUsageError(word + " takes no value");
    // A required value takes the next word even if it starts with a dash; an optional one leaves
    // such a word to be read as the next option.
    if (row->Takes != TTakes::Nothing && !hasValue && i + 1 < argc &&
        (row->Takes == TTakes::Value || argv[i + 1][0] != '-')) {
      // Advancing i consumes the value, so the loop does not parse it as an option.
      value = argv[++i];
      hasValue = true;
    }
    if (row->Takes == TTakes::Value && !hasValue) throw TUsageError(word + " needs " + row->ValueName);
    row->Apply(options, value);
  }
  return options;
}

std::string UsageText() {
  std::string text = "usage: vantor [OPTION]...\n";
  for (const TOptionRow& row : Rows()) {
    std::string left = std::string("  ") + row.Name;
    if (row.Takes == TTakes::Value) left += std::string(" ") + row.ValueName;
    if (row.Takes == TTakes::OptionalValue) left += std::string(" [") + row.ValueName + "]";
    // Help texts line up at column 24: "  --help" is 8 characters and gets 16 spaces. A longer
    // left part gets two spaces instead of being cut.
    if (left.size() < 24) left.resize(24, ' ');
    else left += "  ";
    text += left + row.Help + "\n";
  }
  return text;
}

const char* VersionText() { return VANTOR_VERSION; }
