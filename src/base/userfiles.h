// userfiles.h: where a player's own files live (the XDG base directories) and how they are read.
#pragma once

#include <cstddef>
#include <string>

namespace drennik {

struct Userfiles {
  // $XDG_CONFIG_HOME/drennik/name, or ~/.config/drennik/name when it is unset or not absolute; empty
  // when HOME is no absolute path either: then there is no place of the player's to keep anything.
  static std::string config(const std::string& name);
  // $XDG_DATA_HOME/drennik/name, or ~/.local/share/drennik/name; empty as config is.
  static std::string data(const std::string& name);
  // What a read of a player's file found.
  enum Found {
    file,     // bytes hold it whole
    none,     // nothing is there
    refused,  // something is there that is no file of ours to read: never to be written over
  };
  // The whole file at path when it is a regular file of at most limit bytes that can be read (a
  // player's file is small: anything larger is not one of ours). Otherwise bytes stay empty and, for
  // refused, why says what is there in a few words.
  static Found read(const std::string& path, std::string& bytes, std::size_t limit, std::string& why);
  // Makes the directories path lies in (new ones private, as base directories are to be).
  static bool make_parents(const std::string& path);
  // The whole of bytes as the player's file at path, its folders made first, written as saves are.
  // A link the player owns there to a file of theirs (a dotfile manager's) is followed and stays;
  // anything else that is not a regular file is refused, and so is a file without its owner's write
  // permission (made read-only by the player). A file replaced keeps its permissions. False with why
  // in a few words.
  static bool write(const std::string& path, const std::string& bytes, std::string& why);
};

}  // namespace drennik
