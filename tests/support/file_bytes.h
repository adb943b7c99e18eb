// file_bytes.h: a file's whole bytes, read or written, for tests that compare files byte for byte.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testdir {

// The file's bytes; empty when it cannot be read.
inline std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the file with bytes.
inline void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testdir
