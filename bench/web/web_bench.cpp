// web_bench.cpp: frames a second in the browser, one frame per browser frame as the page plays: every
// level after 20 s of play, and 3 000 particles in view; then level 3's frame after 20 s held for a picture.
//   index.html?level=N   from level N on;  ?crowd   the crowds alone;  ?picture   the picture alone;
//   ?compare   the depth cull against none, frame by frame, on each level's frames held still (with
//   level=N, on that level alone);  ?same   the pixels of each level's frames, culled and not
#include <GL/gl.h>
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <vector>

#include "present/particles.h"
#include "present/wall_depth.h"
#include "scene.h"
#include "web/gl_layer.h"

namespace {

constexpr int width = 800;
constexpr int height = 600;
constexpr int levels = 6;
constexpr int measured_frames = 180;
constexpr std::size_t crowd_size = 3000;
// Frames drawn before a stage is timed: a level's first frames in a page make the browser's shaders
// and buffers for them, as a player's first seconds of the level did long before.
constexpr int warm_up_frames = 10;

// What the bench does, in order: for each level the play frame at the display's rate, then as fast as
// frames are finished, then the crowd the same two ways; at the end the picture.
enum Stage {
  PLAY_SHOWN,
  PLAY_FAST,
  CROWD_SHOWN,
  CROWD_FAST,
  PICTURE,
  DONE,
  COMPARE_PLAY,
  COMPARE_CROWD,
  SAME
};

// Ways of drawing compared frame by frame on one frame held still (?compare): each frame drawn one
// way in turn, each timed to the next frame's start. Way 0 draws as the browser's build drew before
// the web layer kept the walls' depth; way 1 culls the particles by that depth, as the game does.
constexpr unsigned way_count = 2;
constexpr int compared_frames = 100;  // of each way

struct Bench {
  int level = 1;
  Stage stage = PLAY_SHOWN;
  scene::Play play;
  int frames = -1;  // -1: the stage is still to be set up
  double started = 0;
  double drawing_ms = 0;  // in the pass itself, before the frame is finished
  std::size_t seen = 0;
  web::Counts counts;
  double last = 0;  // the last frame's start
  int late = 0;     // frames that took more than 20 ms, to the next frame's start
  int warming = 0;  // frames still to draw before the stage is timed
  bool one_level = false;
  double way_ms[way_count] = {};
  double way_pass_ms[way_count] = {};
  web::Counts way_counts[way_count];
};

const char* way_name(unsigned way) { return way == 0 ? "no depth cull" : "depth cull"; }

// One frame of the comparison: the way of this frame set, the last frame's time given to its way.
void compare(Bench& b) {
  if (b.frames < 0) {
    b.play = b.stage == COMPARE_PLAY ? scene::level_after(b.level, 20000) : scene::crowd(b.level, crowd_size);
    b.seen = scene::in_view(*b.play.game);
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    b.frames = 0;
    for (unsigned w = 0; w < way_count; ++w)
      b.way_ms[w] = b.way_pass_ms[w] = 0, b.way_counts[w] = web::Counts{};
  }
  const double now = emscripten_get_now();
  // The first frames of a scene warm up; from then on, frame n's time runs to frame n + 1's start.
  constexpr int warm_up = warm_up_frames;
  if (b.frames > warm_up) b.way_ms[(b.frames - 1) % way_count] += now - b.started;
  if (b.frames >= warm_up + static_cast<int>(way_count) * compared_frames) {
    std::printf("bench compare %s level %d, %zu in view, one frame held:\n",
                b.stage == COMPARE_PLAY ? "play" : "crowd", b.level, b.seen);
    for (unsigned w = 0; w < way_count; ++w) {
      const web::Counts& c = b.way_counts[w];
      std::printf(
          "bench   %-16s %5.1f fps (%.2f ms a frame, %.2f in the pass), %u draw calls, %u of %u particle "
          "triangles\n",
          way_name(w), 1000.0 * compared_frames / b.way_ms[w], b.way_ms[w] / compared_frames,
          b.way_pass_ms[w] / compared_frames, c.draw_calls / compared_frames, c.sent / compared_frames,
          c.triangles / compared_frames);
    }
    b.frames = -1;
    drennik::Walldepth::use_reads(true);
    if (b.stage == COMPARE_PLAY) {
      b.stage = COMPARE_CROWD;
    } else if (++b.level > levels || b.one_level) {
      b.stage = DONE;
      emscripten_cancel_main_loop();
      EM_ASM({ Module.onBenchEnd(); });
    } else {
      b.stage = COMPARE_PLAY;
    }
    return;
  }
  const unsigned way = static_cast<unsigned>(b.frames) % way_count;
  drennik::Walldepth::use_reads(way == 1);
  b.started = now;
  b.play.draw();
  if (b.frames >= warm_up) {
    b.way_pass_ms[way] += emscripten_get_now() - now;
    const web::Counts c = web::take_counts();
    web::Counts& sum = b.way_counts[way];
    sum.draw_calls += c.draw_calls, sum.triangles += c.triangles, sum.sent += c.sent;
  } else {
    web::take_counts();
  }
  ++b.frames;
}

// The frame's pixels, read before the page shows it.
void read_frame(std::vector<GLubyte>& pixels) {
  pixels.resize(static_cast<std::size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

// ?same: each level's frame after 20 s and its crowd, drawn culled by the walls' depth and not; the
// pixels that differ between the two are counted (none should: a particle culled is one hidden).
void same(Bench& b) {
  static std::vector<GLubyte> plain, culled;
  web::always_give_depth(true);
  for (int crowd = 0; crowd < 2; ++crowd) {
    b.play = crowd ? scene::crowd(b.level, crowd_size) : scene::level_after(b.level, 20000);
    unsigned sent[2] = {};
    for (int way = 0; way < 2; ++way) {
      drennik::Walldepth::use_reads(way == 1);
      web::take_counts();
      b.play.draw();
      sent[way] = web::take_counts().sent;
      read_frame(way == 0 ? plain : culled);
    }
    std::size_t differ = 0;
    for (std::size_t i = 0; i < plain.size(); i += 4)
      differ += plain[i] != culled[i] || plain[i + 1] != culled[i + 1] || plain[i + 2] != culled[i + 2];
    std::printf(
        "bench same %s level %d: %zu in view, %zu of %d pixels differ, %u and %u particle triangles\n",
        crowd ? "crowd" : "play", b.level, scene::in_view(*b.play.game), differ, width * height, sent[0],
        sent[1]);
  }
  drennik::Walldepth::use_reads(true);
  if (++b.level > levels) {
    b.stage = DONE;
    emscripten_cancel_main_loop();
    EM_ASM({ Module.onBenchEnd(); });
  }
}

bool fast(Stage stage) { return stage == PLAY_FAST || stage == CROWD_FAST; }

void set_up(Bench& b) {
  if (b.stage == PLAY_SHOWN) b.play = scene::level_after(b.level, 20000);
  if (b.stage == CROWD_SHOWN) b.play = scene::crowd(b.level, crowd_size);
  if (b.stage == PICTURE) b.play = scene::level_after(3, 20000);
  b.seen = scene::in_view(*b.play.game);
  if (fast(b.stage))
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  else
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  b.frames = 0;
  b.warming = warm_up_frames;
  b.drawing_ms = 0;
  web::take_counts();
  b.counts = web::Counts{};
  b.late = 0;
  b.last = 0;
  b.started = emscripten_get_now();
}

void report(const Bench& b) {
  const double seconds = (emscripten_get_now() - b.started) / 1000.0;
  const bool crowd = b.stage == CROWD_SHOWN || b.stage == CROWD_FAST;
  std::printf(
      "bench %s level %d %s: %.1f fps (%d frames in %.2f s; %.1f ms a frame in the pass), %zu particles, %zu "
      "in view; a frame %u draw calls, %u of %u particle triangles sent; %d frames over 20 ms\n",
      crowd ? "crowd" : "play", b.level, fast(b.stage) ? "finished" : "shown", b.frames / seconds, b.frames,
      seconds, b.drawing_ms / b.frames, b.play.game->get_particles().size(), b.seen,
      b.counts.draw_calls / b.frames, b.counts.sent / b.frames, b.counts.triangles / b.frames, b.late);
}

void next(Bench& b) {
  b.frames = -1;
  switch (b.stage) {
    case PLAY_SHOWN:
      b.stage = PLAY_FAST;
      break;
    case PLAY_FAST:
      b.stage = CROWD_SHOWN;
      break;
    case CROWD_SHOWN:
      b.stage = CROWD_FAST;
      break;
    case CROWD_FAST:
      b.stage = PLAY_SHOWN;
      if (++b.level > levels) b.stage = PICTURE;
      break;
    default:
      b.stage = DONE;
      break;
  }
}

void pass(void* argument) {
  Bench& b = *static_cast<Bench*>(argument);
  if (b.stage == DONE) return;
  if (b.stage == COMPARE_PLAY || b.stage == COMPARE_CROWD) return compare(b);
  if (b.stage == SAME) return same(b);
  if (b.frames < 0) set_up(b);
  if (b.stage == PICTURE) {
    // The frame stands still until the pilot has taken its picture and said so.
    b.play.draw();
    if (b.frames++ == 0) std::printf("bench picture: level 3 after 20 s, %zu in view\n", b.seen);
    if (EM_ASM_INT({ return Module.pictureTaken ? 1 : 0; })) {
      b.stage = DONE;
      emscripten_cancel_main_loop();
      EM_ASM({ Module.onBenchEnd(); });
    }
    return;
  }
  const bool crowd = b.stage == CROWD_SHOWN || b.stage == CROWD_FAST;
  if (b.warming > 0) {
    if (crowd)
      b.play.draw();
    else
      b.play.frame(true);
    web::take_counts();
    if (--b.warming == 0) b.started = emscripten_get_now();
    return;
  }
  const double before = emscripten_get_now();
  if (b.last > 0 && before - b.last > 20) ++b.late;
  b.last = before;
  if (crowd)
    b.play.draw();
  else
    b.play.frame(true);
  b.drawing_ms += emscripten_get_now() - before;
  const web::Counts counts = web::take_counts();
  b.counts.draw_calls += counts.draw_calls, b.counts.triangles += counts.triangles,
      b.counts.sent += counts.sent;
  // Finished, not only sent: one pixel read back waits for the frame's drawing.
  if (fast(b.stage)) {
    GLubyte pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  }
  if (++b.frames < measured_frames) return;
  report(b);
  next(b);
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || !SDL_SetVideoMode(width, height, 0, SDL_OPENGL)) {
    std::printf("bench: no window\n");
    return 1;
  }
  scene::view(width, height, "data/");
  // As the page's game judges them.
  drennik::Particles::cull_by_depth_from(web::depth_cull_from);
  static Bench bench;
  if (EM_ASM_INT({ return window.location.search.indexOf("picture") >= 0 ? 1 : 0; })) bench.stage = PICTURE;
  if (EM_ASM_INT({ return window.location.search.indexOf("crowd") >= 0 ? 1 : 0; })) bench.stage = CROWD_SHOWN;
  const int from = EM_ASM_INT({
    const at = window.location.search.indexOf("level=");
    return at >= 0 ? Number(window.location.search.charAt(at + 6)) : 0;
  });
  if (from >= 1 && from <= levels) bench.level = from, bench.one_level = true;
  if (EM_ASM_INT({ return window.location.search.indexOf("compare") >= 0 ? 1 : 0; }))
    bench.stage = COMPARE_PLAY;
  if (EM_ASM_INT({ return window.location.search.indexOf("same") >= 0 ? 1 : 0; })) bench.stage = SAME;
  emscripten_set_main_loop_arg(pass, &bench, 0, 0);
  return 0;
}
