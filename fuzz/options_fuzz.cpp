// Fuzz target: the command-line parser on any words; a NUL byte ends each word.
#include <cstdint>
#include <string>
#include <vector>

#include "programs/Options.h"

namespace {
// Cuts the input into words behind a fixed program name, which counts towards this limit, and
// passes them to ParseOptions; a TUsageError is a normal outcome.
constexpr std::size_t MaxWords = 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<std::string> words = {"vantor"};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < MaxWords; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (words.size() < MaxWords) words.push_back(word);

  std::vector<char*> argv;
  // Pointers are taken once words is complete, as growing it could move the strings.
  for (std::string& each : words) argv.push_back(each.data());
  argv.push_back(nullptr);
  try {
    ParseOptions(static_cast<int>(words.size()), argv.data());
  } catch (const TUsageError&) {
  }
  return 0;
}
