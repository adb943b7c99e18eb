// main_startup.cpp: from the banner to the first level: video mode, speed test, sound, data, the pad and
// lights.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "app/demo/demo_run.h"
#include "app/lost_display.h"
#include "app/main.h"
#include "app/main_loop.h"
#include "audio/audio.h"
#include "base/config.h"
#include "base/random.h"
#include "base/sensitivity.h"
#include "base/signals.h"
#include "base/tweak.h"
#include "game/game.h"
#include "game/gamepad.h"
#include "game/mouse_grab.h"
#include "game/probe.h"
#include "math/near_plane.h"
#include "present/font_ogl.h"
#include "present/gl_error.h"
#include "present/help.h"
#include "present/level_title.h"
#include "present/overlay.h"
#include "present/particles.h"
#include "world/cube.h"
#include "world/levels.h"
#include "world/map.h"

namespace drennik {

SDL_Surface* screen = nullptr;

namespace {

// The display's size; 0 while unknown, and setmode then hands SDL the 0 itself.
int display_w = 0;
int display_h = 0;
// Whether the next modes ask for frames paced by the display's refresh.
bool paced_by_display = false;
// The near plane comes no nearer than this, however wide or tall the window, for the depth buffer's
// sake (reached only past 30 to 1).
constexpr double nearest_plane = 0.005;

// Each step of the start-up says itself on a line of its own, so the search lines below
// "Loading audio: " start their lines too.
void progress(const char* text) { std::cout << text << std::endl; }

}  // namespace

void make_text_lines() {
  ortho2d(0, 0);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  Help::controls();
  Help::gameplay();
  Help::mouselock();
  Help::mouselock_off();
  Help::fin();
  Help::end();
  Help::gameover(LOSS_TIME);
  Help::gameover(LOSS_HEALTH);
  Help::paused();
  // The levels played in order and the sandbox after them.
  for (int level = 1; level <= Levels::count + 1; ++level) Leveltitle::draw(level);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  ortho2d_off();
}

void pace_by_display(bool paced) { paced_by_display = paced; }

void display_size(int w, int h) {
  display_w = w;
  display_h = h;
}

bool setmode(int w, int h, bool fullscreen) {
  // SDL 1.2 builds differ on a size of 0: the classic library takes the present mode's, the
  // layer over SDL 2 opens a window 1 pixel wide. The game always means the display's.
  if (w == 0) w = display_w;
  if (h == 0) h = display_h;
  Uint32 flags = SDL_OPENGL | SDL_RESIZABLE;
  if (fullscreen) flags |= SDL_FULLSCREEN;
  // Asked before the mode is set, as SDL 1.2 reads it there; a driver without it draws unpaced.
  SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, paced_by_display ? 1 : 0);
  screen = SDL_SetVideoMode(w, h, 0, flags);
  if (!screen) {
    std::cerr << "SDL_SetVideoMode error " << w << "x" << h << " " << (fullscreen ? 1 : 0) << "  "
              << SDL_GetError() << std::endl;
    return false;
  }
  // With the display's size unknown SDL chose for a 0; the overlay needs the size it really got.
  Config::resolution(static_cast<unsigned>(w != 0 ? w : screen->w),
                     static_cast<unsigned>(h != 0 ? h : screen->h));
  SDL_WM_SetCaption("drennik", "");
  // A new mode puts a grabbed pointer back in the window's middle.
  mouse_jumped();

  perspective(screen->w, screen->h);
  glViewport(0, 0, screen->w, screen->h);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  return true;
}

void perspective(int w, int h) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double aspect = h != 0 ? static_cast<double>(w) / static_cast<double>(h) : 1.0;
  // The near plane stays inside the probe's own box, so that a probe pressed into a wall never sees
  // through it: its corners within a little less than the margin of the eye.
  gluPerspective(Tweak::fov_f(), aspect,
                 near_plane_within(Tweak::fov_f(), aspect, 0.95 * probe_margin, nearest_plane), 250);
}

bool testspeed(bool asks) {
  const Uint32 t0 = SDL_GetTicks();
  ortho2d(0, 0);
  glColor3f(1, 1, 1);
  Font_ogl::write("loading...", false, FONT_TOPLEFT);
  SDL_GL_SwapBuffers();
  ortho2d_off();
  const Uint32 spent = SDL_GetTicks() - t0;
  if (spent <= 599) return true;
  if (asks) return slow_screen();
  // Nobody may be there to answer a playback (a script, a loaded machine), and its verdict is the
  // same at any speed.
  std::cout << "  system slow (" << spent << " ms for one line of text): not asked in a playback, it goes on"
            << std::endl;
  return true;
}

bool slow_screen() {
  for (;;) {
    glLoadIdentity();
    if (Signals::stop_asked() != 0) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          return false;
        case SDL_MOUSEBUTTONDOWN:
          return true;
        case SDL_KEYDOWN:
          return event.key.keysym.sym != SDLK_ESCAPE;
        default:
          break;
      }
    }
    // The screen is not cleared: each pass writes the same lines over the last.
    ortho2d(0, 0);
    for (const char* line : {"  ... system slow", "  probable cause: no properly configured 3d acceleration.",
                             "  ESC to quit. any other key: continue anyway."}) {
      glTranslatef(0, 20, 0);
      Font_ogl::write(line, false, FONT_TOPLEFT);
    }
    ortho2d_off();
    SDL_GL_SwapBuffers();
    SDL_Delay(150);
  }
}

namespace {

// A data directory holds every level the game plays, each a regular file. Looked at, not opened: a
// FIFO in a level's place keeps nobody waiting.
bool holds_levels(const std::string& prefix) {
  for (int number = 1; Levels::played(number); ++number) {
    struct stat st;
    if (::stat((prefix + Levels::at(number).file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  }
  return true;
}

}  // namespace

std::string resource_path(std::string dir) {
  auto holds_data = [](const std::string& candidate) {
    std::cout << "  Looking in " << candidate << std::endl;
    if (holds_levels(candidate)) return true;
    std::cout << "    Not found " << std::endl;
    return false;
  };
  if (dir.empty()) {
    // Below the working directory, where this build installs its data, then where installs with the
    // usual prefixes and packages put it; a folder named twice is looked in once.
    const char* const candidates[] = {"data/", DRENNIK_INSTALL_DATADIR, "/usr/local/share/drennik/",
                                      "/usr/share/drennik/"};
    for (std::size_t i = 0; i < std::size(candidates); ++i) {
      bool seen = false;
      for (std::size_t j = 0; j < i; ++j) seen = seen || std::string(candidates[j]) == candidates[i];
      if (!seen && holds_data(candidates[i])) return candidates[i];
    }
  }
  if (holds_data(dir)) return dir;
  std::cerr << "  Resources not found! " << std::endl;
  return "";
}

void light() {
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);

  const GLfloat above[] = {0, 5, 0, 0};
  const GLfloat ambient[] = {0.6f, 0.6f, 0.6f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, above);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);

  const GLfloat aslant[] = {20, 5, 20, 0};
  const GLfloat blue[] = {0.4f, 0.4f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT1, GL_POSITION, aslant);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, blue);

  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
  glClearColor(0.1f, 0.1f, 1.0f, 1.0f);
}

int SDL_main(int width, int height, bool fullscreen, bool audio, std::string dir) {
  Options options;
  options.width = width;
  options.height = height;
  options.fullscreen = fullscreen;
  options.audio = audio;
  options.dir = std::move(dir);
  return SDL_main(options);
}

std::unique_ptr<Game> first_game(const Options& options, const Demorun& demo, int first_level) {
  const Ownlevel* own = demo.own() ? demo.own() : options.level_file.empty() ? nullptr : &options.own;
  return own ? std::make_unique<Game>(*own, DIFFI_NORMAL) : std::make_unique<Game>(first_level, DIFFI_NORMAL);
}

int SDL_main(const Options& options) {
  Demorun demo;
  int first_level = 1;
  const int early = start_up(options, demo, first_level);
  if (early >= 0) return early;
  Mainloop loop(first_game(options, demo, first_level));
  if (demo.mode() != Demorun::OFF) loop.set_demo(&demo);
  return loop.run();
}

namespace {

bool plays_back(const Options& options) {
  return options.demo == Options::PLAYDEMO || options.demo == Options::TIMEDEMO;
}

void banner() {
  std::cout << std::endl
            << std::endl
            << "drennik"
            << " " << game_version << std::endl;
  std::cout << "\t Using libSDL,SDL_mixer under the terms of the GNU LGPL" << std::endl << std::endl;
}

// A level of one's own without a start line starts where the sandbox does, and says so.
void say_start(const Options& options) {
  if (options.level_file.empty() || options.own.own_start) return;
  std::cout << "Level " << options.level_file << " names no start: the probe starts where it does in the "
            << "sandbox, " << options.own.start.x << " " << options.own.start.y << " " << options.own.start.z
            << std::endl;
}

// A playback reads its file before any window opens; false (said) when it cannot be played.
bool read_playback(const Options& options, Demorun& demo) {
  std::string why;
  if (!demo.play(options.demo_file, options.demo == Options::TIMEDEMO ? Demorun::TIME : Demorun::PLAY, why)) {
    std::cerr << "Demo " << options.demo_file << ": " << why << std::endl;
    return false;
  }
  if (demo.demo().game_version != game_version)
    std::cerr << "Demo " << options.demo_file << ": recorded by drennik " << demo.demo().game_version
              << ", it may end differently here" << std::endl;
  return true;
}

// SDL, the signals and the first mode; false (said) when no window opens.
bool open_window(const Options& options) {
  // SDL 1.2's own handlers of fatal signals call SDL_Quit inside the handler, which locks up in the GL
  // driver: the game's own only write a line and end. Installed first, they keep SDL from setting its
  // handlers for TERM and INT as well.
  Signals::install();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) == -1) {
    std::cerr << "SDL_Init error SDL_INIT_VIDEO" << std::endl;
    return false;
  }
  std::atexit(SDL_Quit);

  // Frames nobody sees cost a core: a game played waits for the display's refresh. A timed playback
  // measures how fast frames can be drawn, so it never waits.
  pace_by_display(options.demo != Options::TIMEDEMO);
  // Before the first mode is set SDL reports the display's own mode; afterwards, the window's.
  if (const SDL_VideoInfo* display = SDL_GetVideoInfo()) display_size(display->current_w, display->current_h);
  if (!setmode(options.width, options.height, options.fullscreen)) {
    std::cerr << "SDL_SetVideoMode error" << std::endl;
    return false;
  }
  end_on_lost_display();
  return true;
}

// The sound, the data directory found by its levels, and what is loaded from it.
void load_data(const Options& options) {
  progress("Starting audio subsys. ");
  if (options.audio) {
    if (!Audio::init()) std::cerr << "  Error in Mix_OpenAudio" << std::endl;
    // The player turned the sound off last time.
    if (Config::start_silent()) Audio::off();
    progress("Loading audio: ");
  } else {
    Audio::off();
  }
  // Found by its levels, with sound or without; the samples are loaded from wherever they are.
  const std::string dir = resource_path(options.dir);
  if (options.audio) Audio::load(dir);

  Map::set_path(dir);
  Particles::load(dir);

  progress("Uploading Models: ");
  Cube::gen_dl();
  error();
}

// The first level and the random seed: a playback's from its file (with its mouse), otherwise the
// options'; a recording starts its file here.
void begin_run(const Options& options, Demorun& demo, int& first_level) {
  unsigned seed =
      options.seed >= 0 ? static_cast<unsigned>(options.seed) : static_cast<unsigned>(std::time(nullptr));
  first_level = options.level;
  if (plays_back(options)) {
    seed = demo.demo().seed;
    first_level = demo.demo().level;
    // The mouse as it was when the run was recorded, whatever the player's settings say now.
    Config::set_mouse_reverse(demo.demo().invert);
    // And by the rules it was played by.
    Config::set_classic_rules(demo.demo().classic);
    Config::set_sensitivity(Sensitivity::degrees(demo.demo().sensitivity));
  } else if (options.demo == Options::RECORD) {
    std::string why;
    if (!demo.record(options.demo_file, seed, first_level, why,
                     options.level_file.empty() ? nullptr : &options.own))
      std::cerr << "Demo file " << options.demo_file << " cannot be written: " << why
                << "; playing without recording" << std::endl;
  }
  Random::sseed(seed);
}

}  // namespace

int start_up(const Options& options, Demorun& demo, int& first_level) {
  banner();
  say_start(options);
  if (plays_back(options) && !read_playback(options, demo)) return 1;
  if (!open_window(options)) return 1;

  progress("Uploading Font. ");
  Font_ogl::genlist();
  error();
  progress("Testing speed: ");
  if (!testspeed(!plays_back(options))) return 0;
  make_text_lines();

  load_data(options);
  // A playback takes its moves from the recording, never from a pad.
  if (!plays_back(options)) Gamepad::open_first(std::cout, std::cerr);
  Audio::play(SAMPLE_TITLE, CHANNEL_RESERVED, 0);
  light();
  begin_run(options, demo, first_level);
  return -1;
}

}  // namespace drennik
