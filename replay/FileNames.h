// Time-stamped names for screenshots and replays, in folders beside the settings files.
#pragma once
#include <string>
#include <system_error>

// "vantor-YYYYMMDD-HHMMSS" + extension by the local time, or with "-2", "-3"... when a file of
// that name is already in `folder`.
std::string TimeStampedName(const std::string& folder, const std::string& extension);
// Creates an empty file in `folder` under the first such name that nothing holds, exclusively, and
// returns the name; on failure sets `error` and returns "".
std::string CreateTimeStampedFile(const std::string& folder, const std::string& extension, std::error_code& error);
// A plain file name of ours: no folder part, at most 64 characters, ending in `extension`.
bool IsPlainFileName(const std::string& name, const std::string& extension);
