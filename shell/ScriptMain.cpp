// vantor-script: plays a script against the game without a display (see the README).
#include <fstream>
#include <iostream>

#include "shell/Script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vantor-script SCRIPT   (- reads the script from standard input)\n";
    return 2;
  }
  const std::string name = argv[1];
  if (name == "-") return RunScript(std::cin, std::cout, std::cerr);
  std::ifstream file(name);
  if (!file) {
    std::cerr << "cannot open '" << name << "'\n";
    return 2;
  }
  return RunScript(file, std::cout, std::cerr);
}
