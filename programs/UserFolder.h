// The player's own folder for `vantor --home`: where it is, where the delivered settings files
// are, and filling the one from the other without ever overwriting a file.
#pragma once
#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A player's folder that cannot be found, made or filled; the message says which file and why.
class EUserFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The settings files the game is delivered with.
inline constexpr std::array<const char*, 4> DeliveredSettingsFiles = {"gamelogic.txt", "x_wing.txt",
                                                                      "tiefig.txt", "tiedef.txt"};

// What --help says of --home, naming this system's folder.
extern const char* const UserFolderHelp;

// Each system's own (UserFolderPosix.cpp, UserFolderWindows.cpp): the player's folder as the
// environment names it, and the running game's executable. Both raise EUserFolderError.
std::filesystem::path SystemUserFolder();
std::filesystem::path ExecutablePath();

// Linux: $XDG_DATA_HOME/vantor, or $HOME/.local/share/vantor when XDG_DATA_HOME is unset, empty or
// not an absolute path (relative ones are to be ignored). The arguments are the variables' values,
// null when unset. Raises when neither names an absolute folder.
std::filesystem::path UserFolderPath(const char* xdgDataHome, const char* home);
// Windows: %APPDATA%\vantor; raises when APPDATA is unset or not an absolute folder.
std::filesystem::path UserFolderPath(const wchar_t* appData);

// The folder holding the delivered settings files, found from the game's executable:
// ../share/vantor in an installation (the game lives in games/), share/vantor in the build
// folder. Raises, naming the places looked at, when neither holds all four files.
std::filesystem::path DeliveredFolder(const std::filesystem::path& executable);

// Makes the folder (and its parents) and copies into it each delivered file it lacks; a file
// already there is kept as it is. Returns the names copied. Raises on the first failure; a file
// that could not be copied completely is not left behind.
std::vector<std::string> SeedUserFolder(const std::filesystem::path& folder,
                                        const std::filesystem::path& delivered);

// Called by main for --home, before the game starts: the player's folder from the environment,
// seeded from the delivered files (looked for only when a file is missing). Returns the folder.
std::filesystem::path PrepareUserFolder();
