// block_io.cpp: level files, one byte per block in pre-order, read and written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/read_regular.h"
#include "base/savefile.h"
#include "world/block.h"
#include "world/blockaddress.h"

namespace drennik {

namespace {

constexpr int split_record = 0x01;
constexpr int solid_record = 0x02;
constexpr int empty_record = 0x03;

bool is_blank(int c) { return c == 0x20 || (c >= 0x09 && c <= 0x0d); }

// The next record byte, white space skipped; EOF when none is left.
int next_record(std::streambuf& in) {
  for (;;) {
    const int c = in.sbumpc();
    if (c == std::char_traits<char>::eof() || !is_blank(c)) return c;
  }
}

void report_invalid(int c) { std::cout << "invalid data " << static_cast<char>(c) << '\n'; }

struct Reader {
  std::streambuf& in;
  bool told_too_deep = false;

  // A split record at the deepest level: its whole subtree is read and dropped, counting how many
  // records are still owed instead of recursing, so no file can run the stack out. The block ends
  // as a leaf that is solid when any leaf of the dropped part would have been.
  void skip_subtree(Block& block) {
    if (!told_too_deep) {
      std::cout << "level file nests too deep\n";
      told_too_deep = true;
    }
    std::uint64_t owed = 8;
    bool solid = false;
    while (owed > 0) {
      const int c = next_record(in);
      if (c == std::char_traits<char>::eof()) {
        // Leaves never read would have stayed the solid leaves their split made.
        solid = true;
        break;
      }
      --owed;
      if (c == split_record) {
        owed += 8;
      } else if (c == solid_record) {
        solid = true;
      } else if (c != empty_record) {
        report_invalid(c);
        solid = true;
      }
    }
    block.active = solid;
  }

  void read(Block& block, std::int32_t level) {
    const int c = next_record(in);
    if (c == std::char_traits<char>::eof()) return;
    switch (c) {
      case split_record:
        if (level >= deepest_level) {
          skip_subtree(block);
          return;
        }
        block.split();
        for (Block& child : block.children) read(child, level + 1);
        return;
      case solid_record:
        block.active = true;
        return;
      case empty_record:
        block.active = false;
        return;
      default:
        report_invalid(c);
        return;
    }
  }
};

std::string hex_byte(int c) {
  const char* const digits = "0123456789abcdef";
  return std::string("0x") + digits[(c >> 4) & 0xf] + digits[c & 0xf];
}

}  // namespace

bool Block::whole_file(const std::string& bytes, std::string& why) {
  // Children still owed to each split that is open, the root's first.
  std::vector<int> owed;
  bool complete = false;
  bool split_root = false;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const int c = static_cast<unsigned char>(bytes[at]);
    if (is_blank(c)) continue;
    if (complete) {
      why = "damaged: bytes after its tree, from byte " + std::to_string(at + 1);
      return false;
    }
    if (c != split_record && c != solid_record && c != empty_record) {
      why = "damaged: byte " + std::to_string(at + 1) + " is " + hex_byte(c) + ", no block";
      return false;
    }
    if (!owed.empty()) --owed.back();
    if (c == split_record) {
      if (static_cast<std::int32_t>(owed.size()) >= deepest_level) {
        why = "damaged: its tree nests deeper than " + std::to_string(deepest_level) + " levels";
        return false;
      }
      split_root = split_root || owed.empty();
      owed.push_back(8);
    }
    while (!owed.empty() && owed.back() == 0) owed.pop_back();
    complete = owed.empty();
  }
  if (!complete) {
    why = split_root ? "damaged: it ends before its tree is complete" : "empty: no level in it";
    return false;
  }
  if (!split_root) {
    why = "the whole cube is one block: the game would load it as eight solid blocks";
    return false;
  }
  return true;
}

void Block::save(std::ostream& out) const {
  if (is_splitted()) {
    out.put(static_cast<char>(split_record));
    for (const Block& child : children) child.save(out);
  } else {
    out.put(static_cast<char>(active ? solid_record : empty_record));
  }
}

// Written as every save is (see Savefile): a failed or interrupted save leaves the old file whole.
bool Block::top_save(const std::string& path) const {
  std::ostringstream bytes;
  save(bytes);
  return Savefile::replace(path, bytes.str());
}

void Block::load(std::istream& in) {
  if (!in.rdbuf()) return;
  Reader reader{*in.rdbuf()};
  reader.read(*this, 0);
}

bool Block::top_load(const std::string& path) {
  merge();
  // Read whole and only from a regular file: a FIFO or a directory at the name is refused at once.
  std::string bytes;
  if (!read_regular(path, &bytes)) return false;
  std::istringstream in(bytes);
  load(in);
  return true;
}

}  // namespace drennik
