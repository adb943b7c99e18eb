// keys.cpp: the keys whose numbers differ between SDL 1.2 and the browser's SDL, one table.
#include "web/keys.h"

namespace web {

namespace {

// The browser's SDL marks a key without a character by this bit over its scancode.
constexpr int scancoded = 1 << 10;

struct Pair {
  int desktop;   // SDL 1.2's SDLKey
  int scancode;  // the browser's is scancode | scancoded
};

// SDL 1.2's numbers from 256 on and Pause's, beside the scancodes the browser's SDL gives those keys.
constexpr Pair pairs[] = {
    {19, 72},   // pause
    {256, 98},  // keypad 0
    {257, 89},  {258, 90},  {259, 91},  {260, 92}, {261, 93}, {262, 94},
    {263, 95},  {264, 96},  {265, 97},  // keypad 1 to 9
    {266, 99},                          // keypad period
    {267, 84},                          // keypad divide
    {268, 85},                          // keypad multiply
    {269, 86},                          // keypad minus
    {270, 87},                          // keypad plus
    {271, 88},                          // keypad enter
    {272, 103},                         // keypad equals
    {273, 82},                          // up
    {274, 81},                          // down
    {275, 79},                          // right
    {276, 80},                          // left
    {277, 73},                          // insert
    {278, 74},                          // home
    {279, 77},                          // end
    {280, 75},                          // page up
    {281, 78},                          // page down
    {282, 58},  {283, 59},  {284, 60},  {285, 61}, {286, 62}, {287, 63},
    {288, 64},  {289, 65},  {290, 66},  {291, 67}, {292, 68}, {293, 69},  // F1 to F12
    {294, 104}, {295, 105}, {296, 106},                                   // F13 to F15
    {300, 83},                                                            // num lock
    {301, 57},                                                            // caps lock
    {302, 71},                                                            // scroll lock
    {303, 229},                                                           // right shift
    {304, 225},                                                           // left shift
    {305, 228},                                                           // right control
    {306, 224},                                                           // left control
    {307, 230},                                                           // right alt
    {308, 226},                                                           // left alt
    {311, 227},  // left super (the browser's left meta)
    {312, 231},  // right super
    {319, 101},  // menu (the browser's application key)
};

}  // namespace

int desktop_key(int browser) {
  if (browser >= scancoded) {
    for (const Pair& pair : pairs)
      if ((pair.scancode | scancoded) == browser) return pair.desktop;
    return 0;
  }
  return browser;
}

// Keys with characters, and the few the browser gives SDL 1.2's own numbers (print screen, 316),
// are numbered alike below 1024; of SDL 1.2's numbers from 256 on only those in the table exist.
int browser_key(int desktop) {
  for (const Pair& pair : pairs)
    if (pair.desktop == desktop) return pair.scancode | scancoded;
  return desktop;
}

}  // namespace web
