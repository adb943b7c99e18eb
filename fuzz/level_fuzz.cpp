// level_fuzz.cpp: any bytes as a level file: no crash, bounded memory and stack, and what we write reads back
// the same; as a level of one's own, taken only when the reader reads it whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "world/block.h"
#include "world/own_level.h"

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

  // A file the check takes whole is exactly the tree the reader built, blanks aside.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  if (drennik::Block::whole_file(bytes, why)) {
    std::string records;
    for (const char c : bytes)
      if (c != ' ' && (c < '\t' || c > '\r')) records += c;
    if (records != first.str()) std::abort();
  }
  // As a level of one's own, source or file: taken, or refused with a reason.
  drennik::Ownlevel own;
  why.clear();
  if (!own.take("fuzz", bytes, 0.12f, why) && why.empty()) std::abort();
  return 0;
}
