// Saving on Windows while another program holds the file or marked it read-only: the game's own
// error ("File access denied"), the old bytes kept, and no temporary left behind.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "base/Errors.h"
#include "tuning/SettingsFile.h"

// Last: its macros (CreateWindow ...) would meet the game's names.
#include <windows.h>

namespace {

namespace fs = std::filesystem;

TEST(HeldFiles, AFileHeldOpenElsewhereIsRefusedAndKept) {
  TempGameFolder folder;
  folder.Write("x_wing.txt", "5\r\n");
  // As an editor or a virus scanner holds it: others may read and write, but not rename over it.
  for (const DWORD sharing : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
    SCOPED_TRACE(sharing);
    const HANDLE held = CreateFileW((folder.Path / "x_wing.txt").c_str(), GENERIC_READ, sharing, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(MessageOf<EInOutError>([] { WriteSettingsLines("x_wing.txt", {"6"}); }), "File access denied");
    CloseHandle(held);
    EXPECT_EQ(folder.Read("x_wing.txt"), "5\r\n");
    EXPECT_FALSE(fs::exists(folder.Path / "x_wing.txt.tmp"));
  }
  WriteSettingsLines("x_wing.txt", {"6"});
  EXPECT_EQ(folder.Read("x_wing.txt"), "6\r\n");
}

TEST(HeldFiles, AReadOnlyFileIsRefusedAndKept) {
  TempGameFolder folder;
  folder.Write("tiefig.txt", "3\r\n");
  const std::wstring path = (folder.Path / "tiefig.txt").wstring();
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(MessageOf<EInOutError>([] { WriteSettingsLines("tiefig.txt", {"4"}); }), "File access denied");
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(folder.Read("tiefig.txt"), "3\r\n");
}

}  // namespace
