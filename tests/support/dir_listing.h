// dir_listing.h: what a directory holds, as one line a test can compare.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testdir {

// The names in a directory, sorted, joined by blanks.
inline std::string listing(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : " ") + n;
  return text;
}

}  // namespace testdir
