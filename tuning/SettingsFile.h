// Reading and writing the settings files: lines of single-byte text, CR LF on writing.
#pragma once
#include <string>
#include <vector>

// Reads the first `count` lines of the file (missing lines are empty). Raises EInOutError with
// the message of its cause ("File not found" ...).
std::vector<std::string> ReadSettingsLines(const std::string& fileName, int count);
// Replaces the file atomically with the given lines, each ended by CR LF. Raises EInOutError;
// a failed write leaves the old file as it was.
void WriteSettingsLines(const std::string& fileName, const std::vector<std::string>& lines);
// Off while a replay plays or a network guest runs on the host's settings: every write is skipped
// and reports success, so the settings files here stay as they are. On by default.
void SetSettingsWriting(bool enabled);
// The message of an input/output error code (2 "File not found", ... "I/O error %d").
std::string InOutErrorMessage(int code);
