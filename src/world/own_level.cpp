// own_level.cpp: a level file of one's own told apart (blocks, a source, or neither), checked whole,
// compiled when it is a source, and its start tried.
#include "world/own_level.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/read_regular.h"
#include "base/tweak.h"
#include "world/block.h"
#include "world/level_source.h"
#include "world/levels.h"
#include "world/walls.h"

namespace drennik {

namespace {

enum class Kind { LEVEL_FILE, SOURCE, FOREIGN };

bool is_blank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A level file begins with a block record; a source is text whose first command is its depth. What
// is neither is some other file.
Kind kind_of(const std::string& bytes) {
  std::size_t first = 0;
  while (first < bytes.size() && is_blank(static_cast<unsigned char>(bytes[first]))) ++first;
  if (first == bytes.size()) return Kind::LEVEL_FILE;  // empty: said as a level file's damage
  const unsigned char c = static_cast<unsigned char>(bytes[first]);
  if (c >= 0x01 && c <= 0x03) return Kind::LEVEL_FILE;
  for (const char byte : bytes) {
    const unsigned char b = static_cast<unsigned char>(byte);
    if (b < 0x20 && !is_blank(b)) return Kind::FOREIGN;
  }
  std::istringstream lines(bytes);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (words >> word) return word == "depth" ? Kind::SOURCE : Kind::FOREIGN;
  }
  return Kind::FOREIGN;
}

// Why the file at path cannot be read as a level, before its bytes are looked at.
std::string unreadable(const std::string& path, Unread unread) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? "no such file" : std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "not a regular file (a directory)";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (unread == Unread::TOO_LARGE)
    return "too large for a level (" + std::to_string(st.st_size) + " bytes, at most " +
           std::to_string(Ownlevel::largest_file) + ")";
  if (unread == Unread::NOT_OPENED) {
    // Opened once more for the reason the first open had.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "cannot be read (" + std::string(std::strerror(errno)) + ")";
    ::close(fd);
  }
  return "cannot be read";
}

std::string place(C3_tpl<float> p) {
  std::ostringstream text;
  text << p.x << ' ' << p.y << ' ' << p.z;
  return text.str();
}

std::string number(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

bool Ownlevel::read(const std::string& file, float margin, std::string& why) {
  std::string bytes;
  const Unread unread = read_regular_why(file, &bytes, largest_file);
  if (unread != Unread::NONE) {
    why = unreadable(file, unread);
    return false;
  }
  if (!take(file, bytes, margin, why)) return false;
  char* resolved = ::realpath(file.c_str(), nullptr);
  if (resolved != nullptr) where = resolved;
  std::free(resolved);
  return true;
}

bool Ownlevel::take(const std::string& file, const std::string& bytes, float margin, std::string& why,
                    const C3_tpl<float>* given) {
  path = file;
  where.clear();
  const std::size_t slash = file.find_last_of('/');
  name = slash == std::string::npos ? file : file.substr(slash + 1);
  own_start = false;
  start = Levels::sandbox().start;
  Block root;
  switch (kind_of(bytes)) {
    case Kind::FOREIGN:
      why = "not a level (a level file holds blocks, a level source begins with 'depth')";
      return false;
    case Kind::LEVEL_FILE: {
      if (!Block::whole_file(bytes, why)) return false;
      tree = bytes;
      own_start = given != nullptr;
      if (own_start) start = *given;
      std::istringstream in(bytes);
      root.load(in);
      break;
    }
    case Kind::SOURCE: {
      Levelsource source;
      std::string error;
      // The reader's errors begin with the origin it is given: the line number, after the file's name.
      if (!parse_source(bytes, "line", source, error) || !build_tree(source.voxels, root, error)) {
        // The reader's errors begin with the origin it is given: "line:3: ...", said "line 3: ...".
        if (error.compare(0, 5, "line:") == 0) error[4] = ' ';
        why = "damaged: " + error;
        return false;
      }
      std::ostringstream out;
      root.save(out);
      tree = out.str();
      own_start = source.has_start;
      if (own_start) start = source.start;
      break;
    }
  }
  if (!drawable_in_time(root, why)) return false;
  if (!in_cube(start)) {
    why = "the start " + place(start) + " is outside the cube";
    return false;
  }
  if (root.top_does_collide(start, margin)) {
    why = "the start " + place(start) + (own_start ? "" : " (the sandbox's, as the file names none)") +
          " is inside a wall or closer than " + number(margin) + " to one";
    return false;
  }
  return true;
}

}  // namespace drennik
