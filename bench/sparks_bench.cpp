// sparks_bench.cpp: sparks in view counted in the real renderer, beside the level kit's simulated count.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "app/main.h"
#include "base/playclock.h"
#include "base/random.h"
#include "base/tweak.h"
#include "bench_window.h"
#include "game/game.h"
#include "levelkit/compile.h"
#include "levelkit/inspect.h"
#include "levelkit/sparks.h"
#include "present/part.h"
#include "present/particles.h"
#include "world/frustum.h"
#include "world/levels.h"
#include "world/map.h"

namespace {

constexpr int width = 800;
constexpr int height = 600;
constexpr std::uint32_t frames_per_second = 60;
constexpr std::uint32_t fill_ms = 20000;

bool ready() {
  static bool done = false;
  if (done) return true;
  if (!bench_game_window(width, height)) return false;
  GLint bits[3] = {0, 0, 0};
  glGetIntegerv(GL_RED_BITS, &bits[0]);
  glGetIntegerv(GL_GREEN_BITS, &bits[1]);
  glGetIntegerv(GL_BLUE_BITS, &bits[2]);
  // Every particle is told apart by its colour, so the colours must come back exactly.
  done = bits[0] >= 8 && bits[1] >= 8 && bits[2] >= 8;
  return done;
}

// A camera in world units.
struct View {
  C3_tpl<float> eye;
  C3_tpl<float> direction;
};

// The probe's view angles (pitch, yaw) that look along d: the camera the game builds from them looks
// along (sin yaw cos pitch, -sin pitch, -cos yaw cos pitch).
C3_tpl<float> angles_along(C3_tpl<float> d) {
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float degrees = 180.0f / static_cast<float>(M_PI);
  const float pitch = std::asin(std::clamp(-d.y / length, -1.0f, 1.0f)) * degrees;
  const float yaw = std::atan2(d.x, -d.z) * degrees;
  return {pitch, yaw, 0};
}

// The direction the probe looks along at the view angles (pitch, yaw), as the game's camera turns.
C3_tpl<float> direction_of(C3_tpl<float> angles) {
  const float radians = static_cast<float>(M_PI) / 180.0f;
  const float pitch = angles.x * radians;
  const float yaw = angles.y * radians;
  return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
}

// The level played from its start for fill_ms of game time as the main loop plays it at 60 frames a
// second: each frame a tick of the time since the last and a whole draw, on a clock of play driven
// frame by frame, so the particles are born, age and, once seen past their life, go as in play. The
// probe turns slowly on the spot meanwhile; facing is where it looked when the level began.
std::unique_ptr<drennik::Game> filled_level(int level, std::uint32_t* now, C3_tpl<float>* facing) {
  drennik::Random::sseed(level);
  auto game = std::make_unique<drennik::Game>(nullptr, drennik::DIFFI_NORMAL);
  while (game->get_level() < level) game = std::make_unique<drennik::Game>(game.get(), drennik::DIFFI_NORMAL);
  *facing = direction_of(game->get_player()->get_position().get_rotation());
  std::uint32_t last = 1;
  for (std::uint32_t frame = 1; frame <= fill_ms * frames_per_second / 1000; ++frame) {
    const std::uint32_t clock = 1 + frame * 1000 / frames_per_second;
    drennik::Playclock::drive(clock);
    drennik::Playclock::frame();
    game->action(drennik::ACTION_TURN, 3, 0);
    game->tick(clock - last);
    last = clock;
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game->draw();
  }
  glFinish();
  *now = last;
  return game;
}

// Counts the particles alive at now that have at least one pixel on screen from the view: the walls
// are drawn as the game's frame in play draws them, into the depth buffer only; then every live particle is
// drawn as the game draws it, in a colour of its own, unlit, and the colours left on screen are read back.
class Counter {
 public:
  int count(drennik::Game& game, const View& view, std::uint32_t now) {
    drennik::Entity* probe = game.get_player();
    probe->set_pos(view.eye);
    probe->get_position().set_rotation(angles_along(view.direction));

    game.rotrans();
    // The camera must look where asked: the view's third row is minus the direction it looks along.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const C3_tpl<float> d = view.direction;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (-(m[2] * d.x + m[6] * d.y + m[10] * d.z) < 0.9999f * length) return -1;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    Frustum::instance()->calculate();
    game.get_map().draw();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DITHER);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    const float scale = Tweak::particle_scale_f();
    std::uint32_t id = 0;
    for (const drennik::Particle& particle : game.get_particles().list()) {
      ++id;
      if (now - particle.birth > static_cast<std::uint32_t>(particle.lifetime)) continue;
      // The game never draws a particle made wholly inside the walls. The cells it finds hidden
      // behind them are not asked here: that test only leaves out what would show no pixel.
      if (particle.buried) continue;
      const C3_tpl<float> w = particle.position * Tweak::blockscale_f();
      // The same placement as the game's particle pass, back faces culled as there.
      glPushMatrix();
      glTranslatef(w.x, w.y, w.z);
      glScalef(scale, scale, scale);
      glTranslatef(-0.5f, -0.5f, -0.5f);
      glColor3ub(static_cast<GLubyte>(id & 0xff), static_cast<GLubyte>((id >> 8) & 0xff),
                 static_cast<GLubyte>((id >> 16) & 0xff));
      models::part::dldraw();
      glPopMatrix();
    }
    pixels.resize(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    seen.assign(id + 1, 0);
    int shown = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) {
      const std::uint32_t p =
          pixels[i] | (pixels[i + 1] << 8) | (static_cast<std::uint32_t>(pixels[i + 2]) << 16);
      if (p == 0 || p > id) continue;
      if (seen[p]++ == 0) ++shown;
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_DITHER);
    glEnable(GL_LIGHTING);
    drennik::light();
    return shown;
  }

  // The pixels the id-th particle of the store (counting from 1) had in the last count.
  int pixels_of(std::uint32_t id) const { return id < seen.size() ? seen[id] : 0; }

 private:
  std::vector<unsigned char> pixels;
  std::vector<int> seen;
};

float median(std::vector<float> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t half = v.size() / 2;
  return v.size() % 2 == 1 ? v[half] : (v[half - 1] + v[half]) / 2;
}

// Start (best axis), median along the way and dark share, from one count per view.
struct Figure {
  float start = 0;
  float median = 0;
  int dark = 0;
  int counted = 0;
  float dark_share() const { return counted ? static_cast<float>(dark) / static_cast<float>(counted) : 0; }
};

Figure figure_of(const std::vector<float>& at_start, const std::vector<levelkit::WayView>& views,
                 const std::vector<float>& along) {
  Figure f;
  for (float n : at_start) f.start = std::max(f.start, n);
  std::vector<float> counted;
  for (size_t i = 0; i < views.size(); ++i) {
    if (views[i].outside) continue;
    counted.push_back(along[i]);
    if (along[i] < levelkit::dark_below) ++f.dark;
  }
  f.counted = static_cast<int>(counted.size());
  f.median = median(counted);
  return f;
}

const C3_tpl<float> axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// The level kit's rule for one particle of the game's store, with the face it sits on found from
// the cells: the particle lies on a grid plane of the finest cells; the cells on its two sides say
// whether the face is buried between two solid cells or looks out, and which way.
enum Kind { KIND_COUNTED, KIND_BURIED, KIND_AWAY, KIND_HIDDEN, KIND_COUNT };

Kind kind_of(const levelkit::Voxels& cells, C3_tpl<float> at, const View& view) {
  const float c = cells.cell();
  const float p[3] = {at.x / c, at.y / c, at.z / c};
  int axis = 0;
  float nearest = 1;
  for (int k = 0; k < 3; ++k) {
    const float off = std::fabs(p[k] - std::round(p[k]));
    if (off < nearest) {
      nearest = off;
      axis = k;
    }
  }
  int low[3] = {static_cast<int>(std::floor(p[0])), static_cast<int>(std::floor(p[1])),
                static_cast<int>(std::floor(p[2]))};
  int high[3] = {low[0], low[1], low[2]};
  low[axis] = static_cast<int>(std::round(p[axis])) - 1;
  high[axis] = low[axis] + 1;
  const bool below = cells.at(low[0], low[1], low[2]);
  const bool above = cells.at(high[0], high[1], high[2]);
  if (below && above) return KIND_BURIED;
  C3_tpl<float> normal(0, 0, 0);
  const float sign = below ? 1.0f : -1.0f;
  if (axis == 0) normal.x = sign;
  if (axis == 1) normal.y = sign;
  if (axis == 2) normal.z = sign;
  levelkit::SparkStore one;
  one.attempts = 1;
  one.weight = 1;
  one.sparks.push_back({at, normal});
  if (levelkit::sparks_in_view(cells, one, view.eye, view.direction) > 0) return KIND_COUNTED;
  const C3_tpl<float> to = at - view.eye;
  if (to.x * normal.x + to.y * normal.y + to.z * normal.z >= 0) return KIND_AWAY;
  // Facing the eye and not counted: the line to its point meets a wall, or the point lies outside
  // the view while some of its ball is inside.
  return KIND_HIDDEN;
}

// Per level: the real renderer's figure (_real) beside the level kit's (_sim), and the kit's rule
// applied to the game's own store (median_rule). Over the counted points, the particles with a pixel
// by the kind the rule gives them (the rest are the ones it counts), the rule's particles that had no
// pixel (missed%), and the median pixels a counted and a buried particle cover.
void BM_SparksInView(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no display with 8 bits per colour");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  const C3_tpl<float> start = drennik::Levels::at(level).start;
  // The level kit's figure from a map of its own, before the game's dice are seeded for play.
  drennik::Map map;
  map.init(drennik::Levels::at(level).file);
  const levelkit::Figures simulated = levelkit::measure(map, start);
  const levelkit::Voxels cells = levelkit::cells_of(map.get_root());
  const std::vector<levelkit::WayView>& views = simulated.sparks.views;

  std::uint32_t now = 0;
  C3_tpl<float> facing;
  auto game = filled_level(level, &now, &facing);
  long alive = 0;
  for (const drennik::Particle& particle : game->get_particles().list())
    if (now - particle.birth <= static_cast<std::uint32_t>(particle.lifetime)) ++alive;

  Counter counter;
  std::vector<float> real_start, real_along, model_along;
  int real_facing = 0;
  // Over the points of the way: the particles with a pixel by the kind the level kit's rule gives
  // them, and the particles the rule counts that showed no pixel.
  long kinds[KIND_COUNT] = {};
  std::vector<float> kind_pixels[KIND_COUNT];
  long missed = 0;
  const bool print_points = std::getenv("DRENNIK_SPARKS_POINTS") != nullptr;
  for (auto _ : state) {
    for (const C3_tpl<float>& axis : axes) {
      real_start.push_back(static_cast<float>(counter.count(*game, {start, axis}, now)));
      if (print_points)
        std::fprintf(stderr, "level %d at the start looking along (%2.0f %2.0f %2.0f): real %4.0f\n", level,
                     axis.x, axis.y, axis.z, real_start.back());
    }
    real_facing = counter.count(*game, {start, facing}, now);
    for (const levelkit::WayView& v : views) {
      const View view{v.eye, v.direction};
      const int real = counter.count(*game, view, now);
      real_along.push_back(static_cast<float>(real));
      long model = 0;
      std::uint32_t id = 0;
      for (const drennik::Particle& particle : game->get_particles().list()) {
        ++id;
        if (now - particle.birth > static_cast<std::uint32_t>(particle.lifetime)) continue;
        const Kind kind = kind_of(cells, particle.position * Tweak::blockscale_f(), view);
        if (kind == KIND_COUNTED) ++model;
        if (v.outside) continue;
        if (const int pixels = counter.pixels_of(id)) {
          ++kinds[kind];
          kind_pixels[kind].push_back(static_cast<float>(pixels));
        } else if (kind == KIND_COUNTED)
          ++missed;
      }
      model_along.push_back(static_cast<float>(model));
      if (print_points)
        std::fprintf(stderr,
                     "level %d at %5.1f (%5.1f %5.1f %5.1f)%s: real %4d, rule on the game's store %4ld, "
                     "simulated %5.1f\n",
                     level, v.along, v.eye.x, v.eye.y, v.eye.z, v.outside ? " outside ahead" : "", real,
                     model, v.sparks);
    }
  }
  drennik::Playclock::reset();
  const bool camera_ok = real_facing >= 0 &&
                         std::none_of(real_start.begin(), real_start.end(), [](float n) { return n < 0; }) &&
                         std::none_of(real_along.begin(), real_along.end(), [](float n) { return n < 0; });
  if (!camera_ok) {
    state.SkipWithError("the camera did not look where asked");
    return;
  }
  const Figure real = figure_of(real_start, views, real_along);
  const Figure rule = figure_of({}, views, model_along);
  long shown = 0;
  for (long n : kinds) shown += n;
  const double per_shown = shown > 0 ? 100.0 / static_cast<double>(shown) : 0;
  state.SetLabel(drennik::Levels::at(level).file);
  state.counters["start_real"] = real.start;
  // The view the level begins with, before the player turns.
  state.counters["facing_real"] = real_facing;
  state.counters["start_sim"] = simulated.sparks.start;
  state.counters["median_real"] = real.median;
  state.counters["median_sim"] = simulated.sparks.median;
  state.counters["median_rule"] = rule.median;
  state.counters["dark%_real"] = 100 * real.dark_share();
  state.counters["dark%_sim"] = 100 * simulated.sparks.dark_share();
  state.counters["points"] = real.counted;
  state.counters["alive"] = static_cast<double>(alive);
  state.counters["alive_sim"] = static_cast<double>(simulated.landing.landed) *
                                levelkit::store_attempts_alive /
                                static_cast<double>(std::max(1L, simulated.landing.attempts));
  state.counters["buried%"] = per_shown * static_cast<double>(kinds[KIND_BURIED]);
  state.counters["away%"] = per_shown * static_cast<double>(kinds[KIND_AWAY]);
  state.counters["hidden%"] = per_shown * static_cast<double>(kinds[KIND_HIDDEN]);
  state.counters["missed%"] = per_shown * static_cast<double>(missed);
  // How big a speck each kind makes on screen, the median of its pixels: a counted one shows most
  // of its ball, a buried one what pokes out of the wall.
  for (const auto& [kind, name] :
       {std::pair{KIND_COUNTED, "px_counted"}, std::pair{KIND_BURIED, "px_buried"}})
    state.counters[name] = median(kind_pixels[kind]);
}
BENCHMARK(BM_SparksInView)->DenseRange(1, 6)->ArgName("level")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
