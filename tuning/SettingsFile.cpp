// Settings files on disk: line reading, atomic replacement, and input/output errors by cause.
#include "tuning/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "base/Errors.h"
#include "base/StorageHook.h"

namespace {

struct ErrnoCode {
  int Errno;
  int Code;
};

// Operating-system causes and the error codes whose messages the player sees.
constexpr ErrnoCode ErrnoCodes[] = {
    {ENOENT, 2},       {ENAMETOOLONG, 3}, {EINVAL, 3}, {EMFILE, 4}, {ENFILE, 4},
    {EACCES, 5},       {EPERM, 5},        {EROFS, 5},  {ENOSPC, 101},
};

[[noreturn]] void RaiseInOutError(int errnoValue) {
  for (const ErrnoCode& entry : ErrnoCodes)
    if (entry.Errno == errnoValue) throw EInOutError(entry.Code, InOutErrorMessage(entry.Code));
  // Any other cause is shown by its own number; it must not be mistaken for a listed code.
  char message[32];
  std::snprintf(message, sizeof message, "I/O error %d", errnoValue);
  throw EInOutError(errnoValue, message);
}

// A descriptor that is closed on every path; Close() reports a failing close.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : Fd(fd) {}
  ~FileDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return Fd; }
  void Close() {
    const int fd = Fd;
    Fd = -1;
    if (::close(fd) != 0) RaiseInOutError(errno);
  }

 private:
  int Fd;
};

void WriteAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseInOutError(errno);
    }
    written += static_cast<std::size_t>(n);
  }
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
  FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) RaiseInOutError(errno);

  std::vector<std::string> lines(count > 0 ? static_cast<std::size_t>(count) : 0);
  std::size_t line = 0;
  char buffer[4096];
  while (line < lines.size()) {
    const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseInOutError(errno);
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n && line < lines.size(); ++i) {
      // A line ends at LF; every CR is dropped, so CR LF ends a line too.
      if (buffer[i] == '\n')
        ++line;
      else if (buffer[i] != '\r')
        lines[line] += buffer[i];
    }
  }
  file.Close();
  return lines;
}

void WriteSettingsLines(const std::string& fileName, const std::vector<std::string>& lines) {
  if (!SettingsWriting) return;
  // A write-protected file is refused, not silently replaced by the rename below.
  if (::access(fileName.c_str(), F_OK) == 0 && ::access(fileName.c_str(), W_OK) != 0)
    RaiseInOutError(errno);

  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";

  // Written beside the file and renamed over it, so the old file stays whole until the new one is.
  const std::string temporary = fileName + ".tmp";
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.Get() < 0) RaiseInOutError(errno);
  try {
    WriteAll(file.Get(), bytes);
    if (::fsync(file.Get()) != 0) RaiseInOutError(errno);
    file.Close();
    if (::rename(temporary.c_str(), fileName.c_str()) != 0) RaiseInOutError(errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  StorageChanged(fileName);
}
