// The option table and its parser.
#include "programs/Options.h"

#include <functional>
#include <string_view>
#include <tuple>
#include <vector>

#include "programs/UserFolder.h"

namespace {

// Turns the command line into a TOptions through one static table, whose rows hold an option's
// name, its value rule, its help text and the function that stores it. ParseOptions finds the row
// for each word, gathers the value by that rule and applies it at once, so where two options set
// the same field the later one stands. Checks that depend on several options wait until the last
// word is read. The usage text is built from the same rows, so a new row is both parsed and shown.
enum class TTakes { Nothing, Value, OptionalValue };

// Apply gets an empty string both when no value was given and when the word ended in "=", so it
// cannot tell "--host" from "--host=".
struct TOptionRow {
  const char* Name;
  TTakes Takes;
  const char* ValueName;  // shown in the usage
  const char* Help;
  std::function<void(TOptions& options, const std::string& value)> Apply;
};

// An option's value read by `parse`, whose complaint becomes a usage error.
template <typename Parse>
auto CheckedValue(Parse parse, const std::string& value) {
  try {
    // Only std::invalid_argument becomes a usage error; an exception of another type passes
    // through unchanged.
    return parse(value);
  } catch (const std::invalid_argument& error) {
    throw TUsageError(error.what());
  }
}

// The stored role counts only once Networked is set, so its default cannot clash with the first
// option. Repeating the same option is allowed, and the later value stands.
void PlayNetworked(TOptions& options, TNetOptions::TRole role) {
  if (options.Networked && options.Network.Role != role) throw TUsageError("--host and --join exclude each other");
  options.Networked = true;
  options.Network.Role = role;
}

// Built on the first call and kept until the program ends, so the row pointer ParseOptions holds
// stays valid.
const std::vector<TOptionRow>& Rows() {
  static const std::vector<TOptionRow> rows = {
      {"--help", TTakes::Nothing, "", "show this help and exit",
       [](TOptions& o, const std::string&) { o.Help = true; }},
      {"--version", TTakes::Nothing, "", "show the version and exit",
       [](TOptions& o, const std::string&) { o.Version = true; }},
      {"--host", TTakes::OptionalValue, "PORT", "wait for a guest (port 7217 unless given; the router is asked to open it)",
       [](TOptions& o, const std::string& value) {
         PlayNetworked(o, TNetOptions::Host);
         // A later bare --host puts the default port back, even after an earlier one that named a
         // port.
         o.Network.Port = value.empty() ? DefaultPort : CheckedValue(ParsePort, value);
       }},
      {"--join", TTakes::Value, "HOST[:PORT]/CODE", "join the game a host waits with, by the code it gave",
       [](TOptions& o, const std::string& value) {
         PlayNetworked(o, TNetOptions::Guest);
         const TJoinTarget target = CheckedValue(ParseJoinTarget, value);
         o.Network.HostName = target.Host;
         o.Network.Port = target.Port;
         o.Network.JoinCode = target.Code;
       }},
      {"--no-upnp", TTakes::Nothing, "", "host without asking the router to open the port",
       [](TOptions& o, const std::string&) { o.NoUpnp = true; }},
      {"--stun", TTakes::Value, "HOST[:PORT]",
       "host: ask this STUN server for the public address when the router's is not public",
       [](TOptions& o, const std::string& value) {
         std::tie(o.Network.StunHost, o.Network.StunPort) =
             CheckedValue([](const std::string& v) { return ParseHostPort(v, DefaultStunPort); }, value);
       }},
      {"--name", TTakes::Value, "NAME", "the name the other player sees (the login name unless given)",
       [](TOptions& o, const std::string& value) { o.Network.Name = value; }},
      {"--delay", TTakes::Value, "N", "the host's least network input delay in frames, 0 to 2 (1 unless given; more for a far guest)",
       [](TOptions& o, const std::string& value) { o.Network.Delay = CheckedValue(ParseDelay, value); }},
      {"--network-screen", TTakes::Nothing, "", "start at the network screen (F11); with --host, hosting",
       [](TOptions& o, const std::string&) { o.NetworkScreen = true; }},
      {"--home", TTakes::Nothing, "", UserFolderHelp,
       [](TOptions& o, const std::string&) { o.Home = true; }},
      {"--pilot", TTakes::Value, "N=LEVEL[:SEED]",
       "a computer flies ship N (1 or 2): person, easy, normal or hard",
       [](TOptions& o, const std::string& value) { o.Pilots.push_back(CheckedValue([](const std::string& v) { return ParsePilotSeat(v, true); }, value)); }},
      {"--replay", TTakes::Value, "FILE", "show a recorded round (Escape ends, F1 pauses, Tab speeds up)",
       [](TOptions& o, const std::string& value) { o.ReplayFile = value; }},
  };
  return rows;
}

}  // namespace

TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
  bool delayGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    std::string value;
    bool hasValue = false;
    // Only a word starting with "--" is split, and at its first '=', so the value may hold more of
    // them: "--name=a=b" gives "--name" and "a=b".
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
    // A required value is the next word whatever it looks like: "--name --help" sets the name to
    // "--help". An optional one is left alone when it starts with '-', so "--host --no-upnp" is
    // read as two options.
    if (row->Takes != TTakes::Nothing && !hasValue && i + 1 < argc &&
        (row->Takes == TTakes::Value || argv[i + 1][0] != '-')) {
      value = argv[++i];
      hasValue = true;
    }
    // Reached when the option is the last word. "--name=" passes, because hasValue is set even
    // though the value is empty.
    if (row->Takes == TTakes::Value && !hasValue) throw TUsageError(word + " needs " + row->ValueName);
    row->Apply(options, value);
    delayGiven = delayGiven || std::string_view(row->Name) == "--delay";
  }
  // The guest plays on the delay the host's welcome names.
  if (delayGiven && options.Networked && options.Network.Role == TNetOptions::Guest)
    throw TUsageError("the input delay is the host's choice");
  // Done after the loop because --host, --no-upnp and --stun may come in any order.
  try {
    SettleHosting(options.Network, options.Networked, options.NoUpnp);
  } catch (const std::invalid_argument& error) {
    throw TUsageError(error.what());
  }
  // A replay plays alone: its recorded input would fight the peer's.
  if ((options.Networked || options.NetworkScreen) && !options.ReplayFile.empty())
    throw TUsageError("--replay cannot be combined with --host, --join or --network-screen");
  return options;
}

std::string UsageText() {
  std::string text = "usage: vantor [OPTION]...\n";
  for (const TOptionRow& row : Rows()) {
    std::string left = std::string("  ") + row.Name;
    if (row.Takes == TTakes::Value) left += std::string(" ") + row.ValueName;
    if (row.Takes == TTakes::OptionalValue) left += std::string(" [") + row.ValueName + "]";
    // Help starts after 24 characters: "  --help" has 8 and gets 16 spaces. "  --join
    // HOST[:PORT]/CODE" has 25, so it is kept whole and followed by two spaces.
    if (left.size() < 24) left.resize(24, ' ');
    else left += "  ";
    text += left + row.Help + "\n";
  }
  return text;
}

const char* VersionText() { return VANTOR_VERSION; }
