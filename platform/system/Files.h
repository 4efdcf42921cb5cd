// Files as the game keeps them, the same on every system: whole files read and written, the
// atomic replace, removal, exclusive creation. Paths are UTF-8. POSIX calls on Linux (FilesPosix.cpp), the
// wide-character API on Windows (FilesWindows.cpp). Called by the settings, options and controls
// files, the replays and the screenshots.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

// Why an operation failed, as the game's input/output error codes (tuning/SettingsFile.h gives
// their messages); 0 is success. A cause without a code of its own keeps the system's number.
enum TFileCode : int {
  FileDone = 0,
  FileNotFound = 2,
  FileInvalidName = 3,
  FileTooManyOpen = 4,
  FileAccessDenied = 5,
  FileDiskFull = 101,
};

// The path of a UTF-8 name, for the standard library's files and folders: a narrow string would
// be read in the system's code page on Windows.
inline std::filesystem::path FilePath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Reads at most `most` bytes from the start of the file into `bytes`.
int ReadFileStart(const std::string& path, std::size_t most, std::string& bytes);
// Replaces the file with `bytes` atomically: written beside it, flushed to the disk and moved
// over it, so a failure at any step leaves the old file whole. An existing file that may not be
// written is refused, not replaced.
int WriteWholeFile(const std::string& path, const std::string& bytes);
// Flushes `from` to the disk and moves it over `to` in one step (the last step of a whole write,
// for files another library wrote). `from` stays where it was on failure.
int MoveIntoPlace(const std::string& from, const std::string& to);
// Removes the file; FileNotFound when there was none.
int RemoveFile(const std::string& path);
// Creates a file that must not exist yet, holding `bytes`: std::errc::file_exists when anything
// has the name, else the system's own error (its message is the one the player sees). A file
// that could not be written whole is removed.
std::error_code CreateNewFile(const std::string& path, const std::string& bytes = {});
