// config.cpp: mouse inversion and sensitivity, the rules, F11's capture and the window size, kept for the whole run.
#include "base/config.h"

#include "base/sensitivity.h"

namespace drennik {

namespace {
// One copy for the whole process, with no locking; these values hold until a setter or toggle
// runs.
bool mouse_reverse_ = false;
unsigned dx_ = Config::default_width;
unsigned dy_ = Config::default_height;
bool capturing_ = false;
double sensitivity_ = Sensitivity::default_degrees;
bool start_silent_ = false;
bool writes_files_ = true;
bool depth_cue_ = true;
bool classic_rules_ = false;
}  // namespace

// A factor to multiply by, not a flag: it is never 0, so a plain truth test would always pass.
int Config::mouse_reverse() { return mouse_reverse_ ? -1 : 1; }
void Config::toggle_mouse_reverse() { mouse_reverse_ = !mouse_reverse_; }
void Config::set_mouse_reverse(bool reversed) { mouse_reverse_ = reversed; }
double Config::sensitivity() { return sensitivity_; }
void Config::set_sensitivity(double degrees) { sensitivity_ = degrees; }
bool Config::start_silent() { return start_silent_; }
// Only records the wish; Audio's own switch is not touched here.
void Config::set_start_silent(bool silent) { start_silent_ = silent; }
bool Config::depth_cue() { return depth_cue_; }
void Config::set_depth_cue(bool on) { depth_cue_ = on; }
bool Config::classic_rules() { return classic_rules_; }
void Config::set_classic_rules(bool classic) { classic_rules_ = classic; }
bool Config::writes_files() { return writes_files_; }
void Config::set_writes_files(bool writes) { writes_files_ = writes; }
// Both sides are stored unchecked, 0 included; the halves and thirds below are worked out anew at
// each call, so they follow at once.
void Config::resolution(unsigned w, unsigned h) {
  dx_ = w;
  dy_ = h;
}
unsigned Config::dx() { return dx_; }
unsigned Config::dy() { return dy_; }
unsigned Config::cx() { return dx_ / 2; }
unsigned Config::cy() { return dy_ / 2; }
// Whole-number division drops the remainder: a width of 800 gives 266 here and 400 from cx.
unsigned Config::tx() { return dx_ / 3; }
unsigned Config::ty() { return dy_ / 3; }
bool Config::capturing() { return capturing_; }
void Config::toggle_capture() { capturing_ = !capturing_; }

}  // namespace drennik
