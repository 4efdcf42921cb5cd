// The entry point of both programs on Windows: the command line in UTF-8, as the game takes every
// name, and standard output in binary, so the script driver prints the bytes Linux prints (LF, no
// CR added). Each program's own main is compiled as ProgramMain (dist/windows/CMakeLists.txt).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

int ProgramMain(int argc, char** argv);

int wmain(int argc, wchar_t** wideArguments) {
  // The windowed game started from a terminal has no output of its own: --help and its messages go
  // to the terminal's console. Output sent elsewhere (a pipe, a file) stays there.
  if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wideArguments[i], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(length > 0 ? static_cast<std::size_t>(length - 1) : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wideArguments[i], -1, argument.data(), length, nullptr, nullptr);
    arguments.push_back(std::move(argument));
  }
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return ProgramMain(argc, pointers.data());
}
