// The player's folder on Windows: %APPDATA%\vantor, and the executable from the system (see
// UserFolder.h). Both through the wide-character API, so any letters in the names work.
#include "programs/UserFolder.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

const char* const UserFolderHelp = "use the player's own folder, %APPDATA%\\vantor";

fs::path UserFolderPath(const wchar_t* appData) {
  if (appData != nullptr && *appData != L'\0') {
    const fs::path folder(appData);
    if (folder.is_absolute()) return folder / L"vantor";
  }
  throw EUserFolderError("cannot find the player's folder: APPDATA does not name an absolute folder");
}

fs::path SystemUserFolder() { return UserFolderPath(_wgetenv(L"APPDATA")); }

fs::path ExecutablePath() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) throw EUserFolderError("cannot find the game's own folder");
    if (length < name.size()) return fs::path(name.substr(0, length));
    name.resize(name.size() * 2);
  }
}
