// particles.cpp: culled, coloured and aged in one pass; the dead are unlinked only once the pass is over.
#include "present/particles.h"

#include <GL/gl.h>
#include <climits>

#include "present/part.h"
#include "shell/playclock.h"
#include "shell/random.h"
#include "shell/tweak.h"
#include "shell/util.h"
#include "world/frustum.h"

namespace drennik {

Particle::Particle(C3_tpl<float> position_)
    : position(position_), lifetime(Random::sget(Tweak::particleticks_i())), birth(Playclock::now()) {}

Particle::Particle(C3_tpl<float> position_, std::int32_t lifetime_, std::uint32_t birth_)
    : position(position_), lifetime(lifetime_), birth(birth_) {}

bool Particles::load(std::string /*dir*/) {
  models::part::gen_dl();
  return true;
}

void Particles::add(C3_tpl<float> position) { particles.emplace_back(position); }

void Particles::add(const Particle& particle) { particles.push_back(particle); }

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

void Particles::draw() { draw(Playclock::now()); }

void Particles::draw(std::uint32_t now) {
  glEnable(GL_COLOR_MATERIAL);
  expired.clear();

  Frustum* frustum = Frustum::instance();
  const float s = Tweak::particle_scale_f();
  const float radius = 1.5f * s;
  for (auto it = particles.begin(); it != particles.end(); ++it) {
    const Particle& particle = *it;
    const C3_tpl<float> w = particle.position * Tweak::blockscale_f();
    // Out of view: not drawn and not aged, so it waits there until it is seen once more.
    if (!frustum->test_point(w, radius)) {
      frustum->notdrawn();
      continue;
    }
    frustum->drawn();
    glPushMatrix();
    glTranslatef(w.x, w.y, w.z);
    glScalef(s, s, s);
    glTranslatef(-0.5f, -0.5f, -0.5f);

    const std::uint32_t age = now - particle.birth;
    // An age past INT_MAX would read as negative and bring the start colour back.
    const int age_ms = age > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(age);
    const C3_tpl<int> color = interpolate(start_color(particle.lifetime), Tweak::particle_color_end_color(),
                                          particle.lifetime, age_ms);
    glColor3ub(static_cast<GLubyte>(color.x & 0xff), static_cast<GLubyte>(color.y & 0xff),
               static_cast<GLubyte>(color.z & 0xff));
    models::part::dldraw();
    glPopMatrix();

    // Judged on the age rather than on birth + lifetime < now: the same answer, but it stays right
    // when the millisecond clock wraps round after 49 days.
    if (age > static_cast<std::uint32_t>(particle.lifetime)) expired.push_back(it);
  }

  for (auto it : expired) particles.erase(it);
  expired.clear();
  glDisable(GL_COLOR_MATERIAL);
}

}  // namespace drennik
