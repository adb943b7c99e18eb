// particles.cpp: aged and removed by the clock of play; culled and coloured by their age when drawn.
#include "present/particles.h"

#include <GL/gl.h>
#include <climits>

#include "base/playclock.h"
#include "base/random.h"
#include "base/tweak.h"
#include "math/colour_blend.h"
#include "present/part.h"
#include "present/wall_depth.h"
#include "world/frustum.h"
#include "world/map.h"
#include "world/walls.h"

namespace drennik {

namespace {
// Boxes are grown by this much (world units) before they are judged buried or hidden, so that rounding
// never hides a pixel the plain pass would show.
constexpr float box_margin = 0.05f;

Box3_tpl<float> grown(Box3_tpl<float> box) {
  const C3_tpl<float> margin(box_margin, box_margin, box_margin);
  return Box3_tpl<float>(box.min + margin * -1.0f, box.max + margin);
}

// The walls' depth of the frame, shared by every store: one frame draws one store.
Walldepth wall_depth;
int depth_cull_from = Particles::depth_cull_fewest;
// Handing the driver this many particles at a time lets it rasterise them while the next are sent.
constexpr int flush_every = 256;
}  // namespace

void Particles::cull_by_depth_from(int in_view) { depth_cull_from = in_view; }

namespace {

// Where the camera stands in world units, from the model-view matrix of the view (a rotation and a
// translation): minus the translation turned back.
C3_tpl<float> eye_position() {
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  return C3_tpl<float>(-(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]),
                       -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]),
                       -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]));
}

}  // namespace

Particle::Particle(C3_tpl<float> position_)
    : position(position_),
      lifetime(Random::sget(Tweak::particleticks_i())),
      birth(Playclock::now()),
      cell(Particlecells::cell_of(position_ * Tweak::blockscale_f())) {}

Particle::Particle(C3_tpl<float> position_, std::int32_t lifetime_, std::uint32_t birth_)
    : position(position_),
      lifetime(lifetime_),
      birth(birth_),
      cell(Particlecells::cell_of(position_ * Tweak::blockscale_f())) {}

// The model spans -1 to 1 scaled by s around w - s / 2 on each axis (see the pass below).
Box3_tpl<float> Particle::drawn_box() const {
  const float s = Tweak::particle_scale_f();
  const C3_tpl<float> w = position * Tweak::blockscale_f();
  return Box3_tpl<float>(w + C3_tpl<float>(-1.5f * s, -1.5f * s, -1.5f * s),
                         w + C3_tpl<float>(0.5f * s, 0.5f * s, 0.5f * s));
}

bool Particles::load(std::string /*dir*/) {
  models::part::gen_dl();
  return true;
}

void Particles::add(C3_tpl<float> position) { particles.emplace_back(position); }

void Particles::add(const Particle& particle) { particles.push_back(particle); }

void Particles::add(C3_tpl<float> position, const Map& level) {
  particles.emplace_back(position);
  Particle& made = particles.back();
  made.buried = is_buried(level.get_root(), grown(made.drawn_box()));
}

namespace {

C3_tpl<int> start_color(std::int32_t lifetime) {
  switch (lifetime & 3) {
    case 0:
      return Tweak::particle_color_start_color();
    case 1:
      return Tweak::particle_color_start2_color();
    case 2:
      return Tweak::particle_color_start3_color();
    default:
      return Tweak::particle_color_start4_color();
  }
}

}  // namespace

void Particles::age() { age(Playclock::now()); }

void Particles::age(std::uint32_t now) {
  for (auto it = particles.begin(); it != particles.end();) {
    // Judged on the age rather than on birth + lifetime < now: the same answer, but it stays right
    // when the millisecond clock wraps round after 49 days.
    if (now - it->birth > static_cast<std::uint32_t>(it->lifetime))
      it = particles.erase(it);
    else
      ++it;
  }
}

void Particles::draw() { draw(Playclock::now()); }

void Particles::draw(std::uint32_t now) { pass(now, true); }

void Particles::draw_all() { draw_all(Playclock::now()); }

void Particles::draw_all(std::uint32_t now) { pass(now, false); }

void Particles::pass(std::uint32_t now, bool culled) {
  glEnable(GL_COLOR_MATERIAL);
  if (culled) glEnable(GL_CULL_FACE);

  Frustum* frustum = Frustum::instance();
  const float s = Tweak::particle_scale_f();
  const float radius = 1.5f * s;
  // One walk of the whole store finds those in view; the drawing walks only them, in the same order.
  in_view.clear();
  for (const Particle& particle : particles)
    if (frustum->test_point(particle.position * Tweak::blockscale_f(), radius))
      in_view.push_back(&particle);
    else
      frustum->notdrawn();
  bool tiles = false;
  if (culled) {
    cells.begin();
    int unburied = 0;
    for (const Particle* particle : in_view)
      if (!particle->buried) {
        cells.add(particle->cell, grown(particle->drawn_box()));
        ++unburied;
      }
    // Reading the depth back waits for the walls to be drawn, as the queries' answers do: it pays once
    // there are enough particles to ask about. The queries are not asked then; on every frame measured
    // they left out nothing the depth did not. Where the read fails they are asked as before.
    tiles = unburied >= depth_cull_from && wall_depth.read();
    if (tiles)
      cells.all_seen();
    else
      cells.test();
  }
  // With back faces culled each particle is drawn from the list of the triangles that can face the eye:
  // the same pixels from about 29 of the 48 triangles, fewer for the driver to transform and cull.
  const C3_tpl<float> eye = eye_position();
  const C3_tpl<float> to_centre(-0.5f * s, -0.5f * s, -0.5f * s);
  int unflushed = 0;
  drawn = 0;
  for (const Particle* seen : in_view) {
    const Particle& particle = *seen;
    const C3_tpl<float> w = particle.position * Tweak::blockscale_f();
    if ((culled && (particle.buried || !cells.seen(particle.cell))) ||
        (tiles && wall_depth.hidden(grown(particle.drawn_box())))) {
      frustum->notdrawn();
      continue;
    }
    frustum->drawn();
    ++drawn;
    glPushMatrix();
    glTranslatef(w.x, w.y, w.z);
    glScalef(s, s, s);
    glTranslatef(-0.5f, -0.5f, -0.5f);

    // An age past INT_MAX would read as negative and bring the start colour back.
    const std::uint32_t age = now - particle.birth;
    const int age_ms = age > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(age);
    const C3_tpl<int> color = interpolate(start_color(particle.lifetime), Tweak::particle_color_end_color(),
                                          particle.lifetime, age_ms);
    glColor3ub(static_cast<GLubyte>(color.x & 0xff), static_cast<GLubyte>(color.y & 0xff),
               static_cast<GLubyte>(color.z & 0xff));
    if (culled) {
      const C3_tpl<float> to_eye = eye - (w + to_centre);
      models::part::dldraw_facing(to_eye.x, to_eye.y, to_eye.z);
    } else {
      models::part::dldraw();
    }
    glPopMatrix();
    if (tiles && ++unflushed == flush_every) {
      glFlush();
      unflushed = 0;
    }
  }

  if (culled) glDisable(GL_CULL_FACE);
  glDisable(GL_COLOR_MATERIAL);
}

}  // namespace drennik
