// tweak_release.h: the tuning scope's release set: the world's scale, the probe's speed, the times,
// the colours and the debugging switches the design gathers in Tweak. Numbers that belong to one
// piece of the game stay beside it (the probe's margin in game/probe.h, the depth cue's range in
// present/depth_cue.h); the ones marked "read by nothing" are kept only because the design's table
// names them.
#pragma once

#include "math/c3_tpl.h"

// The editor's executable is built from the same sources with these two switched on.
#ifndef DRENNIK_EDITMODE
#define DRENNIK_EDITMODE 0
#endif
#ifndef DRENNIK_DRAW_ALL
// Used only when the build has not set the macro, so a value from the command line wins. A bare -D
// of the name counts as 1.
#define DRENNIK_DRAW_ALL 0
#endif

struct Tweak {
  static constexpr float blockscale_f() { return 80.0f; }
  static constexpr int collisioncost_i() { return 2; }
  static constexpr int collisiondetection_i() { return 1; }
  static constexpr int coloredcubes_i() { return 0; }
  static constexpr C3_tpl<int> cube_back_color() { return {254, 0, 0}; }
  static constexpr C3_tpl<int> cube_bottom_color() { return {0, 172, 0}; }
  static constexpr C3_tpl<int> cube_front_color() { return {0, 198, 145}; }
  static constexpr C3_tpl<int> cube_left_color() { return {222, 89, 0}; }
  static constexpr C3_tpl<int> cube_right_color() { return {0, 84, 126}; }
  static constexpr C3_tpl<int> cube_top_color() { return {255, 255, 0}; }
  static constexpr int debugdraw_i() { return 1; }
  static constexpr int draw_all_i() { return DRENNIK_DRAW_ALL; }
  static constexpr int editmode_i() { return DRENNIK_EDITMODE; }
  static constexpr int fin_i() { return 500; }
  static constexpr float fov_f() { return 75.0f; }
  static constexpr int helptime_i() { return 1000; }
  static constexpr int helpy_i() { return 115; }
  static constexpr float inactive_scale_f() { return 0.1f; }
  static constexpr float inactive_trans_f() { return 0.4f; }
  static constexpr int particle_blend_d_i() { return 2; }  // read by nothing
  static constexpr int particle_blend_s_i() { return 4; }  // read by nothing
  static constexpr C3_tpl<int> particle_color_end_color() { return {0, 0, 0}; }
  static constexpr C3_tpl<int> particle_color_start_color() { return {1, 255, 255}; }
  static constexpr C3_tpl<int> particle_color_start2_color() { return {255, 0, 255}; }
  static constexpr C3_tpl<int> particle_color_start3_color() { return {255, 255, 0}; }
  static constexpr C3_tpl<int> particle_color_start4_color() { return {255, 145, 6}; }
  static constexpr int particle_count_i() { return 150; }
  static constexpr int particle_interval_i() { return 500; }
  static constexpr float particle_scale_f() { return 0.3f; }
  static constexpr int particleticks_i() { return 20000; }
  static constexpr float player_speed_f() { return 0.3f; }
  static constexpr int playmode_i() { return 1; }
  static constexpr float rot_max_x_f() { return 60.0f; }
  static constexpr float rot_min_x_f() { return -70.0f; }
  static constexpr C3_tpl<int> skybox1_color() { return {0, 0, 251}; }      // read by nothing
  static constexpr C3_tpl<int> skybox2_color() { return {94, 0, 232}; }     // read by nothing
  static constexpr C3_tpl<int> skybox3_color() { return {124, 102, 236}; }  // read by nothing
  static constexpr C3_tpl<int> skybox4_color() { return {0, 0, 116}; }      // read by nothing
  static constexpr C3_tpl<int> skybox5_color() { return {0, 43, 195}; }     // read by nothing
  static constexpr C3_tpl<int> skybox6_color() { return {19, 94, 255}; }    // read by nothing
  static constexpr C3_tpl<int> skybox7_color() { return {59, 0, 134}; }     // read by nothing
  static constexpr C3_tpl<int> skybox8_color() { return {0, 51, 75}; }      // read by nothing
  static constexpr float speed_f() { return 2.2f; }                         // read by nothing
  static constexpr int startmessage_i() { return 16000; }
  static constexpr int timeleft_i() { return 90000; }
  static constexpr int wireframe_i() { return 0; }

  // A hook for tuning at run time; the shipped game does nothing here.
  static void tick();
};
