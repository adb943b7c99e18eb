// levels.cpp: the six levels and the sandbox, by file, start and title.
#include "world/levels.h"

namespace drennik {

namespace {

const Level table[Levels::count] = {
    {"level_easy1", {41.0f, 40.0f, 40.5f}, "the screened door"},
    {"level_easy2", {23.8332f, 40.7511f, 37.75f}, "the bent tube"},
    {"level_stair", {31.4259f, 51.8435f, 46.8324f}, "the stairs"},
    {"level_atrium", {36.5f, 16.0f, 46.0f}, "two floors"},
    {"level_rooms", {16.2624f, 15.1276f, 14.3564f}, "the round of rooms"},
    {"level_so", {35.8657f, 63.5921f, 68.39f}, "the maze"},
};

const Level sandbox_level = {"save", {0.0f, 0.4f, 0.0f}, "the sandbox"};

}  // namespace

const Level& Levels::at(int number) { return played(number) ? table[number - 1] : sandbox_level; }

const Level& Levels::sandbox() { return sandbox_level; }

}  // namespace drennik
