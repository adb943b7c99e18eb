// version.h: the game's version, as the banner shows it and recordings name it: the project's own.
#pragma once

#ifndef DRENNIK_VERSION
#error "DRENNIK_VERSION comes from the build (the project's version in CMakeLists.txt)"
#endif

namespace drennik {

constexpr const char* game_version = DRENNIK_VERSION;

}  // namespace drennik
