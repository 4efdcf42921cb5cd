// Files on Windows (see Files.h): the wide-character API, so any name works, and MoveFileExW for
// the atomic replace. A file another program holds open fails with its own code, never a crash.
#include "platform/system/Files.h"

#include <windows.h>

#include <algorithm>

#include "platform/system/Wide.h"

namespace {

// Works on whole files through handles and answers with the game's codes, which Code() finds in
// one table from the thread's last error. WriteWholeFile fills a temporary file, flushes and
// closes it, and only then lets Replace move it over the real name; a failure on the way deletes
// the temporary. CreateNewFile keeps the system's own error numbers instead, for their messages.
// FileHandle closes what an early return leaves open.
struct SystemCode {
  DWORD Error;
  int Code;
};

constexpr SystemCode SystemCodes[] = {
    {ERROR_FILE_NOT_FOUND, FileNotFound},     {ERROR_PATH_NOT_FOUND, FileNotFound},
    {ERROR_INVALID_NAME, FileInvalidName},    {ERROR_BAD_PATHNAME, FileInvalidName},
    {ERROR_FILENAME_EXCED_RANGE, FileInvalidName}, {ERROR_DIRECTORY, FileInvalidName},
    {ERROR_TOO_MANY_OPEN_FILES, FileTooManyOpen}, {ERROR_ACCESS_DENIED, FileAccessDenied},
    {ERROR_SHARING_VIOLATION, FileAccessDenied}, {ERROR_LOCK_VIOLATION, FileAccessDenied},
    {ERROR_WRITE_PROTECT, FileAccessDenied},  {ERROR_DISK_FULL, FileDiskFull},
    {ERROR_HANDLE_DISK_FULL, FileDiskFull},
};

int Code(DWORD error) {
  for (const SystemCode& entry : SystemCodes)
    if (entry.Error == error) return entry.Code;
  return static_cast<int>(error);
}

// Call it straight after the failing function: a later system call may overwrite the thread's last
// error.
int LastCode() { return Code(GetLastError()); }

// A handle that is closed on every path; Close() reports a failing close.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : Handle(handle) {}
  ~FileHandle() {
    if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE Get() const { return Handle; }
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
  bool Open() const { return Handle != INVALID_HANDLE_VALUE; }
  int Close() {
    const HANDLE handle = Handle;
    // Cleared first, so the destructor does not close the handle a second time.
    Handle = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) ? FileDone : LastCode();
  }

 private:
  HANDLE Handle;
};

HANDLE OpenFile(const std::string& path, DWORD access, DWORD creation) {
  // Others may read, write and rename beside us, as POSIX allows.
  return CreateFileW(WideText(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    // WriteFile takes a 32-bit count, so the bytes go out in pieces of at most 1 MiB: 2,500,000
    // bytes are asked for as 1,048,576 twice and then 402,848.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
    DWORD done = 0;
    if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr)) return LastCode();
    written += done;
  }
  return FileDone;
}

// Replacing must be asked for, or an existing target makes the move fail. With write-through the
// call does not return until the move has reached the disk.
int Replace(const std::string& from, const std::string& to) {
  return MoveFileExW(WideText(from).c_str(), WideText(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? FileDone
             : LastCode();
}

}  // namespace

int ReadFileStart(const std::string& path, std::size_t most, std::string& bytes) {
  bytes.clear();
  FileHandle file(OpenFile(path, GENERIC_READ, OPEN_EXISTING));
  if (!file.Open()) return LastCode();
  char buffer[4096];
  while (bytes.size() < most) {
    // The smaller value is taken before the cast, so it is at most 4096 and fits a DWORD whatever
    // most is.
    const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, most - bytes.size()));
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer, wanted, &got, nullptr)) return LastCode();
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return file.Close();
}

int WriteWholeFile(const std::string& path, const std::string& bytes) {
  const DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  // INVALID_FILE_ATTRIBUTES has all its bits set, so without the first test a file that does not
  // exist yet would look read-only and could not be written.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return FileAccessDenied;
  const std::string temporary = path + ".tmp";
  FileHandle file(OpenFile(temporary, GENERIC_WRITE, CREATE_ALWAYS));
  if (!file.Open()) return LastCode();
  int result = WriteAll(file.Get(), bytes);
  if (result == FileDone && !FlushFileBuffers(file.Get())) result = LastCode();
  // Closes after a failure too, but reports the close's own result only when the write and the
  // flush succeeded.
  if (const int closed = file.Close(); result == FileDone) result = closed;
  if (result == FileDone) result = Replace(temporary, path);
  if (result != FileDone) DeleteFileW(WideText(temporary).c_str());
  return result;
}

int MoveIntoPlace(const std::string& from, const std::string& to) {
  {
    // FlushFileBuffers needs a handle with write access, though nothing is written here. The block
    // closes it before the move.
    FileHandle file(OpenFile(from, GENERIC_WRITE, OPEN_EXISTING));
    if (!file.Open()) return LastCode();
    if (!FlushFileBuffers(file.Get())) return LastCode();
    if (const int closed = file.Close(); closed != FileDone) return closed;
  }
  return Replace(from, to);
}

int RemoveFile(const std::string& path) { return DeleteFileW(WideText(path).c_str()) ? FileDone : LastCode(); }

std::error_code CreateNewFile(const std::string& path, const std::string& bytes) {
  FileHandle file(OpenFile(path, GENERIC_WRITE, CREATE_NEW));
  if (!file.Open()) {
    // Read before anything else can change it; the number and its system text go to the caller.
    const DWORD error = GetLastError();
    // Given as the generic file_exists, so callers test for the same value as on POSIX.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return std::make_error_code(std::errc::file_exists);
    return {static_cast<int>(error), std::system_category()};
  }
  // WriteAll returns a game code, so the system's number is fetched again; the table lookup in
  // between leaves it alone.
  DWORD error = WriteAll(file.Get(), bytes) == FileDone ? ERROR_SUCCESS : GetLastError();
  if (file.Close() != FileDone && error == ERROR_SUCCESS) error = GetLastError();
  if (error == ERROR_SUCCESS) return {};
  // The handle is closed by now; while one is open, a deleted file can keep its name taken.
  DeleteFileW(WideText(path).c_str());
  return {static_cast<int>(error), std::system_category()};
}
