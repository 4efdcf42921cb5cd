// "options.txt", the player's choices kept between runs: the sound board's "sound" and "volume"
// lines, the pilots' "pilot" lines and the network screen's "name" line. Each owner reads and rewrites only its own lines.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* OptionsFileName = "options.txt";

// The file's lines without their line ends, empty ones left out; none when it is missing. A file
// that cannot be read or is longer than any of ours gives none, with what was wrong in `problem`.
std::vector<std::string> ReadOptionsLines(const std::string& fileName, std::string& problem);
// The word a line starts with, which says whose it is.
std::string_view OptionsWord(std::string_view line);
// Whether some owner reads lines starting with `word`.
bool KnownOptionsWord(std::string_view word);
// Replaces the lines starting with one of `words` by `lines` and keeps the other owners' lines
// (lines no owner reads are dropped), through
// the settings writer (nothing is written while SetSettingsWriting is off). False when the file
// cannot be written.
bool ReplaceOptionsLines(const std::string& fileName, std::initializer_list<std::string_view> words,
                         const std::vector<std::string>& lines);
