// config.cpp: mouse inversion, recording and the window size, kept for the whole run.
#include "shell/config.h"

namespace drennik {

namespace {
bool mouse_reverse_ = false;
unsigned dx_ = 800;
unsigned dy_ = 600;
bool record_ = false;
}  // namespace

int Config::mouse_reverse() { return mouse_reverse_ ? -1 : 1; }
void Config::toggle_mouse_reverse() { mouse_reverse_ = !mouse_reverse_; }
void Config::resolution(unsigned w, unsigned h) {
  dx_ = w;
  dy_ = h;
}
unsigned Config::dx() { return dx_; }
unsigned Config::dy() { return dy_; }
unsigned Config::cx() { return dx_ / 2; }
unsigned Config::cy() { return dy_ / 2; }
unsigned Config::tx() { return dx_ / 3; }
unsigned Config::ty() { return dy_ / 3; }
bool Config::record() { return record_; }
void Config::toggle_record() { record_ = !record_; }

}  // namespace drennik
