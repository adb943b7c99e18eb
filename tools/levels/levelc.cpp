// levelc.cpp: the level compiler: level sources in, level files the game loads out.
#include <iostream>
#include <string>

#include "levelkit/compile.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::cerr << "usage: levelc SOURCE LEVELFILE [SOURCE LEVELFILE ...]\n";
    return 2;
  }
  int failed = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string error;
    if (levelkit::compile_source(argv[i], argv[i + 1], error)) {
      std::cout << argv[i] << " -> " << argv[i + 1] << '\n';
    } else {
      std::cerr << error << '\n';
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
