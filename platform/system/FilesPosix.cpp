// Files on a POSIX system (see Files.h).
#include "platform/system/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

// Works on whole files through descriptors and answers with the game's codes. A failing call
// leaves its cause in errno, which Code() looks up in one table; CreateNewFile returns errno
// itself, so its message survives. WriteWholeFile runs write, fsync, close and rename in that
// order, so the real name is not touched until the new contents are complete on the disk.
struct ErrnoCode {
  int Errno;
  int Code;
};

constexpr ErrnoCode ErrnoCodes[] = {
    {ENOENT, FileNotFound},        {ENAMETOOLONG, FileInvalidName}, {EINVAL, FileInvalidName},
    {EMFILE, FileTooManyOpen},     {ENFILE, FileTooManyOpen},       {EACCES, FileAccessDenied},
    {EPERM, FileAccessDenied},     {EROFS, FileAccessDenied},       {ENOSPC, FileDiskFull},
};

int Code(int errnoValue) {
  for (const ErrnoCode& entry : ErrnoCodes)
    if (entry.Errno == errnoValue) return entry.Code;
  return errnoValue;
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
  // Hands the descriptor to the caller, who must close it; at -1 the destructor does nothing.
  int Release() { return std::exchange(Fd, -1); }
  int Close() {
    const int fd = Fd;
    // Cleared before closing, so the destructor cannot close the same number again after another
    // open has been given it.
    Fd = -1;
    return ::close(fd) == 0 ? FileDone : Code(errno);
  }

 private:
  int Fd;
};

// One write may take fewer bytes than asked: if 6 of 10 go out, the next call sends 4 from offset
// 6. A call interrupted by a signal is repeated.
int WriteAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Code(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  return FileDone;
}

// Flushes the file to the disk: a full disk may only tell here.
// errno stays the failing call's, for callers that show its text.
int Sync(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Code(errno);
  const bool synced = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced ? FileDone : Code(saved);
}

}  // namespace

int ReadFileStart(const std::string& path, std::size_t most, std::string& bytes) {
  bytes.clear();
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return Code(errno);
  char buffer[4096];
  while (bytes.size() < most) {
    // Keeps bytes within most: for 5000, a full first read of 4096 leaves 904 to ask for.
    const std::size_t wanted = std::min(sizeof buffer, most - bytes.size());
    const ssize_t n = ::read(file.Get(), buffer, wanted);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Code(errno);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return file.Close();
}

int WriteWholeFile(const std::string& path, const std::string& bytes) {
  // rename asks for rights on the folder, not on the file it replaces, so a write-protected file
  // has to be refused here.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return Code(errno);
  const std::string temporary = path + ".tmp";
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.Get() < 0) return Code(errno);
  int result = WriteAll(file.Get(), bytes);
  if (result == FileDone && ::fsync(file.Get()) != 0) result = Code(errno);
  // The file is closed even after a failed write, but the close's result counts only when nothing
  // failed earlier: the first cause is the one returned.
  if (const int closed = file.Close(); result == FileDone) result = closed;
  if (result == FileDone && ::rename(temporary.c_str(), path.c_str()) != 0) result = Code(errno);
  if (result != FileDone) ::unlink(temporary.c_str());
  return result;
}

int MoveIntoPlace(const std::string& from, const std::string& to) {
  if (const int synced = Sync(from); synced != FileDone) return synced;
  return ::rename(from.c_str(), to.c_str()) == 0 ? FileDone : Code(errno);
}

int RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? FileDone : Code(errno); }

std::error_code CreateNewFile(const std::string& path, const std::string& bytes) {
  // O_EXCL makes the test and the creation one step. Its EEXIST, in the generic category, compares
  // equal to std::errc::file_exists.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return {errno, std::generic_category()};
  FileDescriptor file(fd);
  // Code() does not touch errno, so it still holds the failed write's number here.
  int failure = WriteAll(fd, bytes) == FileDone ? 0 : errno;
  if (::close(file.Release()) != 0 && failure == 0) failure = errno;
  if (failure == 0) return {};
  ::unlink(path.c_str());
  return {failure, std::generic_category()};
}
