// Settings files on disk: line reading, atomic replacement, and input/output errors by cause.
#include "tuning/SettingsFile.h"

#include <algorithm>
#include <iterator>

#include "base/Errors.h"
#include "base/StorageHook.h"
#include "platform/system/Files.h"

namespace {

// Settings files are a few short lines; what lies past this is never read.
constexpr std::size_t LongestSettingsFile = 1 << 20;

constexpr int FileCodes[] = {FileNotFound, FileInvalidName, FileTooManyOpen, FileAccessDenied, FileDiskFull};

void RaiseOnFailure(int code) {
  if (code == FileDone) return;
  // Any other cause is shown by its own number; it must not be mistaken for a listed code.
  if (std::find(std::begin(FileCodes), std::end(FileCodes), code) == std::end(FileCodes))
    throw EInOutError(code, "I/O error " + std::to_string(code));
  throw EInOutError(code, InOutErrorMessage(code));
}

bool SettingsWriting = true;

}  // namespace

void SetSettingsWriting(bool enabled) { SettingsWriting = enabled; }

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

std::vector<std::string> ReadSettingsLines(const std::string& fileName, int count) {
  std::string bytes;
  RaiseOnFailure(ReadFileStart(fileName, LongestSettingsFile, bytes));
  std::vector<std::string> lines(count > 0 ? static_cast<std::size_t>(count) : 0);
  std::size_t line = 0;
  for (std::size_t i = 0; i < bytes.size() && line < lines.size(); ++i) {
    // A line ends at LF; every CR is dropped, so CR LF ends a line too.
    if (bytes[i] == '\n')
      ++line;
    else if (bytes[i] != '\r')
      lines[line] += bytes[i];
  }
  return lines;
}

void WriteSettingsLines(const std::string& fileName, const std::vector<std::string>& lines) {
  if (!SettingsWriting) return;
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  RaiseOnFailure(WriteWholeFile(fileName, bytes));
  StorageChanged(fileName);
}
