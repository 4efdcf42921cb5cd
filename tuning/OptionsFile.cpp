// Reading "options.txt" into lines and rewriting one owner's lines.
#include "tuning/OptionsFile.h"

#include <algorithm>

#include "platform/system/Files.h"
#include "tuning/SettingsFile.h"

namespace {

// A few short lines; anything longer is not a file of ours.
constexpr std::size_t LongestFile = 256;
// The first words of lines that survive a rewrite; a line starting with any other word is dropped
// by the next ReplaceOptionsLines.
constexpr std::string_view Words[] = {"sound", "volume", "pilot", "name"};

}  // namespace

std::vector<std::string> ReadOptionsLines(const std::string& fileName, std::string& problem) {
  problem.clear();
  std::string bytes;
  // One byte past the limit is asked for, so 257 bytes mean too long while exactly 256 still pass.
  const int code = ReadFileStart(fileName, LongestFile + 1, bytes);
  if (code != FileDone) {
    // A missing file is no problem: the caller gets no lines and an empty `problem`.
    if (code != FileNotFound) problem = fileName + " cannot be read";
    return {};
  }
  if (bytes.size() > LongestFile) problem = fileName + " is too long";
  if (!problem.empty()) return {};

  std::vector<std::string> lines;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // The last line may lack its LF: `end` is then npos, `line` takes all that is left and the
    // loop ends. "a\r\n\nb" gives "a" and "b".
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) lines.emplace_back(line);
  }
  return lines;
}

// Without a blank the whole line is the word. The result points into the caller's text, which must
// outlive it.
std::string_view OptionsWord(std::string_view line) { return line.substr(0, line.find(' ')); }

bool KnownOptionsWord(std::string_view word) {
  return std::find(std::begin(Words), std::end(Words), word) != std::end(Words);
}

bool ReplaceOptionsLines(const std::string& fileName, std::initializer_list<std::string_view> words,
                         const std::vector<std::string>& lines) {
  std::string problem;
  std::vector<std::string> kept = ReadOptionsLines(fileName, problem);
  // What no owner reads is not ours to keep: an unusable file is replaced.
  std::erase_if(kept, [&](const std::string& line) {
    const std::string_view word = OptionsWord(line);
    return !KnownOptionsWord(word) || std::find(words.begin(), words.end(), word) != words.end();
  });
  // The new lines go last, so a rewritten owner's lines move behind the others'; empty `lines`
  // just removes them.
  kept.insert(kept.end(), lines.begin(), lines.end());
  try {
    WriteSettingsLines(fileName, kept);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
