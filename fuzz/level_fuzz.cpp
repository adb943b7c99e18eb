// level_fuzz.cpp: any bytes as a level file: no crash, bounded memory and stack, and what we write reads back
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "world/block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  drennik::Block root;
  root.load(file);

  std::ostringstream first;
  root.save(first);

  // Whatever the reader built, the writer's bytes are a level file the reader takes back unchanged.
  std::istringstream again(first.str());
  drennik::Block reread;
  reread.load(again);
  std::ostringstream second;
  reread.save(second);
  if (first.str() != second.str()) std::abort();

  // A tree with S split blocks is written as 1 + 8 S bytes.
  if ((first.str().size() - 1) % 8 != 0) std::abort();
  return 0;
}
