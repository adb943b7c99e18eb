// userfiles.h: where a player's own files live (the XDG base directories) and how they are read.
#pragma once

#include <cstddef>
#include <string>

namespace drennik {

struct Userfiles {
  // $XDG_CONFIG_HOME/drennik/name, or ~/.config/drennik/name when it is unset or not absolute.
  static std::string config(const std::string& name);
  // $XDG_DATA_HOME/drennik/name, or ~/.local/share/drennik/name.
  static std::string data(const std::string& name);
  // The whole file, when it can be opened and holds at most limit bytes; otherwise false and bytes
  // empty. A player's file is small: anything larger is not one of ours.
  static bool read(const std::string& path, std::string& bytes, std::size_t limit);
  // Makes the directories path lies in (new ones private, as base directories are to be).
  static bool make_parents(const std::string& path);
  // The whole of bytes as the player's file at path, its folders made first, written as saves are.
  // A link the player owns there to a file of theirs (a dotfile manager's) is followed and stays;
  // anything else that is not a regular file is refused. False with why in a few words.
  static bool write(const std::string& path, const std::string& bytes, std::string& why);
};

}  // namespace drennik
