// The player's own folder for `vantor --home` (see UserFolder.h).
#include "programs/UserFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/system/Files.h"

namespace fs = std::filesystem;

namespace {

// Relative to the executable's folder: the installed layout first, then the build folder's copy
// (both made by dist/CMakeLists.txt).
constexpr const char* DeliveredPlaces[] = {"../share/vantor", "share/vantor"};

// In UTF-8 on every system: a Windows path may hold letters its narrow code page lacks.
std::string Quoted(const fs::path& path) {
  const std::u8string text = path.u8string();
  return "'" + std::string(text.begin(), text.end()) + "'";
}

bool HoldsAll(const fs::path& folder) {
  std::error_code ignored;
  return std::all_of(DeliveredSettingsFiles.begin(), DeliveredSettingsFiles.end(),
                     [&](const char* name) { return fs::is_regular_file(folder / name, ignored); });
}

// A name that is taken, even by a broken link, counts as present: it is never replaced.
bool Present(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

bool LacksAny(const fs::path& folder) {
  return std::any_of(DeliveredSettingsFiles.begin(), DeliveredSettingsFiles.end(),
                     [&](const char* name) { return !Present(folder / name); });
}

// What link() answers on file systems that have no hard links (vfat, exFAT, many network mounts).
constexpr std::errc NoHardLinks[] = {std::errc::operation_not_permitted, std::errc::operation_not_supported,
                                     std::errc::function_not_supported, std::errc::too_many_links};

bool LinksUnsupported(const std::error_code& error) {
  return std::any_of(std::begin(NoHardLinks), std::end(NoHardLinks), [&](std::errc no) { return error == no; });
}

// Writes the bytes of `from` into a new file `to`, created exclusively so that a file that
// appeared meanwhile is never replaced; a file left incomplete is removed. Returns false when
// `to` appeared meanwhile.
bool CreateExclusively(const fs::path& from, const fs::path& to) {
  std::ifstream source(from, std::ios::binary);
  if (!source) throw EUserFolderError("cannot read " + Quoted(from));
  const std::string bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  const std::u8string name = to.u8string();
  const std::error_code error = CreateNewFile(std::string(name.begin(), name.end()), bytes);
  if (error == std::errc::file_exists) return false;
  if (error) throw EUserFolderError("cannot create " + Quoted(to) + ": " + error.message());
  return true;
}

// Copies under a temporary name, then links it into place: the link fails rather than replace a
// file that appeared meanwhile, and a half-copied file never carries the real name. Where the file
// system has no hard links, the copy is written into an exclusively created file instead. Returns
// false when the file appeared meanwhile.
bool CopyWithoutOverwriting(const fs::path& from, const fs::path& to) {
  fs::path partial = to;
  partial += ".part";
  std::error_code error;
  fs::remove(partial, error);
  fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error);
  std::error_code ignored;
  if (error) {
    fs::remove(partial, ignored);
    throw EUserFolderError("cannot copy " + Quoted(from) + " to " + Quoted(to) + ": " + error.message());
  }
  fs::create_hard_link(partial, to, error);
  if (LinksUnsupported(error)) {
    bool created = false;
    try {
      created = CreateExclusively(partial, to);
    } catch (...) {
      fs::remove(partial, ignored);
      throw;
    }
    fs::remove(partial, ignored);
    return created;
  }
  fs::remove(partial, ignored);
  if (error == std::errc::file_exists) return false;
  if (error) throw EUserFolderError("cannot create " + Quoted(to) + ": " + error.message());
  return true;
}

}  // namespace

fs::path DeliveredFolder(const fs::path& executable) {
  std::string looked;
  for (const char* place : DeliveredPlaces) {
    const fs::path candidate = (executable.parent_path() / place).lexically_normal();
    if (HoldsAll(candidate)) return candidate;
    looked += (looked.empty() ? "" : " and ") + Quoted(candidate);
  }
  throw EUserFolderError("cannot find the delivered settings files (looked in " + looked + ")");
}

std::vector<std::string> SeedUserFolder(const fs::path& folder, const fs::path& delivered) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder))
    throw EUserFolderError("cannot make the folder " + Quoted(folder) + ": " +
                           (error ? error.message() : "a file of that name is in the way"));
  std::vector<std::string> copied;
  for (const char* name : DeliveredSettingsFiles) {
    if (!Present(folder / name) && CopyWithoutOverwriting(delivered / name, folder / name))
      copied.push_back(name);
  }
  return copied;
}

fs::path PrepareUserFolder() {
  const fs::path folder = SystemUserFolder();
  if (!LacksAny(folder)) return folder;
  SeedUserFolder(folder, DeliveredFolder(ExecutablePath()));
  return folder;
}
