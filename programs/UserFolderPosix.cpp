// The player's folder on Linux: the XDG data folder, and the executable from /proc (see UserFolder.h).
#include "programs/UserFolder.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Picks the player's folder from environment values and finds the executable through a kernel
// link. A value counts only if it starts with a slash, so null, empty and relative ones all fall
// through to the next candidate, then to the throw.
bool AbsoluteFolder(const char* value) { return value != nullptr && value[0] == '/'; }

}  // namespace

const char* const UserFolderHelp = "use the player's own folder, $XDG_DATA_HOME/vantor";

fs::path UserFolderPath(const char* xdgDataHome, const char* home) {
  if (AbsoluteFolder(xdgDataHome)) return fs::path(xdgDataHome) / "vantor";
  // With XDG_DATA_HOME set to "data" and HOME to "/home/ann", this gives
  // /home/ann/.local/share/vantor.
  if (AbsoluteFolder(home)) return fs::path(home) / ".local/share/vantor";
  throw EUserFolderError("cannot find the player's folder: neither XDG_DATA_HOME nor HOME names an absolute folder");
}

fs::path SystemUserFolder() { return UserFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

fs::path ExecutablePath() {
  std::error_code error;
  // The error_code overload reports failure without throwing, so it can be raised as
  // EUserFolderError.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) throw EUserFolderError("cannot find the game's own folder: " + error.message());
  return executable;
}
