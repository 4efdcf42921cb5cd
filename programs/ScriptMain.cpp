// vantor-script: plays a script against the game without a display, alone or in a network game
// (see the README).
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "net/NetOptions.h"
#include "platform/system/Files.h"
#include "programs/Script.h"

namespace {

// Reads the network options in front of the script's name, then hands the opened file or standard
// input to RunScript and returns its result. The parsing writes straight into the TScriptNetwork
// that is passed on, through references to its members. A bad command line or a script that cannot
// be opened ends with 2 before a game is created.
const char* const Usage =
    "usage: vantor-script [--host PORT | --join HOST:PORT/CODE] [--no-upnp] [--stun HOST[:PORT]] [--name NAME]\n"
    "                     [--delay N] SCRIPT\n"
    "       (- reads the script from standard input)\n";

}  // namespace

int main(int argc, char** argv) {
  TScriptNetwork network;
  TNetOptions& options = network.Options;
  bool& networked = network.Start;
  bool& noUpnp = network.NoUpnp;
  std::string name;
  try {
    int i = 1;
    // The last word is left for the script, so an option here has a word after it to read. With
    // "--name Ann run.txt" argc is 4 and the loop stops at i = 3.
    for (; i + 1 < argc && std::string(argv[i]).rfind("--", 0) == 0; ++i) {
      const std::string option = argv[i];
      if (option == "--no-upnp") {
        noUpnp = true;
        continue;
      }
      const std::string value = argv[++i];
      if (option == "--stun") {
        std::tie(options.StunHost, options.StunPort) = ParseHostPort(value, DefaultStunPort);
      } else if (option == "--host" || option == "--join") {
        const TNetOptions::TRole role = option == "--host" ? TNetOptions::Host : TNetOptions::Guest;
        if (networked && options.Role != role) throw std::invalid_argument("--host and --join exclude each other");
        options.Role = role;
        networked = true;
        if (role == TNetOptions::Host) options.Port = ParsePort(value);
        else {
          const TJoinTarget target = ParseJoinTarget(value);
          options.HostName = target.Host;
          options.Port = target.Port;
          options.JoinCode = target.Code;
        }
      } else if (option == "--name") {
        options.Name = value;
      } else if (option == "--delay") {
        options.Delay = ParseDelay(value);
      } else {
        throw std::invalid_argument("unknown option '" + option + "'");
      }
    }
    // An option that took the last word as its value leaves i equal to argc, so "--host 7217"
    // without a script is refused here.
    if (i + 1 != argc) throw std::invalid_argument("one script expected");
    SettleHosting(options, networked, noUpnp);
    name = argv[i];
  } catch (const std::exception& error) {
    std::cerr << "vantor-script: " << error.what() << "\n" << Usage;
    return 2;
  }
  // A single '-' does not start with "--", so the option loop stops at it.
  if (name == "-") return RunScript(std::cin, std::cout, std::cerr, network);
  std::ifstream file(FilePath(name), std::ios::binary);
  if (!file) {
    std::cerr << "cannot open '" << name << "'\n";
    return 2;
  }
  return RunScript(file, std::cout, std::cerr, network);
}
