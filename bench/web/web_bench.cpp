// web_bench.cpp: frames a second in the browser, one frame per browser frame as the page plays: every
// level after 20 s of play, and 3 000 particles in view; then level 3's frame after 20 s held for a picture.
#include <GL/gl.h>
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdio>

#include "scene.h"

namespace {

constexpr int width = 800;
constexpr int height = 600;
constexpr int levels = 6;
constexpr int measured_frames = 180;
constexpr std::size_t crowd_size = 3000;

// What the bench does, in order: for each level the play frame at the display's rate, then as fast as
// frames are finished, then the crowd the same two ways; at the end the picture.
enum Stage { PLAY_SHOWN, PLAY_FAST, CROWD_SHOWN, CROWD_FAST, PICTURE, DONE };

struct Bench {
  int level = 1;
  Stage stage = PLAY_SHOWN;
  scene::Play play;
  int frames = -1;  // -1: the stage is still to be set up
  double started = 0;
  double drawing_ms = 0;  // in the pass itself, before the frame is finished
  std::size_t seen = 0;
};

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
  b.drawing_ms = 0;
  b.started = emscripten_get_now();
}

void report(const Bench& b) {
  const double seconds = (emscripten_get_now() - b.started) / 1000.0;
  const bool crowd = b.stage == CROWD_SHOWN || b.stage == CROWD_FAST;
  std::printf(
      "bench %s level %d %s: %.1f fps (%d frames in %.2f s; %.1f ms a frame in the pass), %zu particles, %zu "
      "in view\n",
      crowd ? "crowd" : "play", b.level, fast(b.stage) ? "finished" : "shown", b.frames / seconds, b.frames,
      seconds, b.drawing_ms / b.frames, b.play.game->get_particles().size(), b.seen);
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
  const double before = emscripten_get_now();
  if (crowd)
    b.play.draw();
  else
    b.play.frame(true);
  b.drawing_ms += emscripten_get_now() - before;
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
  static Bench bench;
  // bench.html?picture: the picture alone; ?crowd: the crowds alone.
  if (EM_ASM_INT({ return window.location.search.indexOf("picture") >= 0 ? 1 : 0; })) bench.stage = PICTURE;
  if (EM_ASM_INT({ return window.location.search.indexOf("crowd") >= 0 ? 1 : 0; })) bench.stage = CROWD_SHOWN;
  emscripten_set_main_loop_arg(pass, &bench, 0, 0);
  return 0;
}
