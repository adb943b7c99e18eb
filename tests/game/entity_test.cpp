// entity_test.cpp: the probe's marks, steps and mouse turning, and the container that owns it.
#include <gtest/gtest.h>

#include <cmath>

#include "base/config.h"
#include "game/container.h"
#include "game/entity.h"
#include "game/probe.h"

namespace drennik {
namespace {

// Compares each component by itself within an absolute 1e-5. That leaves room for rounding in
// steps taken around 40, where neighbouring floats lie about 4e-6 apart.
void expect_near3(C3_tpl<float> got, C3_tpl<float> want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

// One bit per direction, so that a table row can hold several marks in one int: F | L is 5.
enum Mark { F = 1, B = 2, L = 4, R = 8 };

void mark(Entity& e, int marks) {
  if (marks & F) e.mark_move_forward();
  if (marks & B) e.mark_move_backward();
  if (marks & L) e.mark_move_left();
  if (marks & R) e.mark_move_right();
}

// Steps of a loose entity: it belongs to no level, so nothing stands in its way.
TEST(Entity, TickTurnsMarksIntoOneStep) {
  // Two marks add up without being scaled back to the length of one: each axis gets its full 0.03,
  // so the diagonal step is about 0.042 long.
  const float diag = 0.03f;
  struct Case {
    const char* name;
    C3_tpl<float> rotation;
    int marks;
    unsigned ms;
    C3_tpl<float> want_delta;
  };
  // At 0.03 units per ms, 10 ms backward give 0.3 along +z. Rotations are in degrees, pitch first,
  // then yaw: yaw 90 swings "right" from +x to +z. A pitch of 60 splits 0.3 forward into about
  // 0.26 down and 0.15 ahead, and shortens a sideways step to 0.15 without tilting it.
  const Case cases[] = {
      {"no marks", {0, 0, 0}, 0, 16, {0, 0, 0}},
      {"forward 1 ms", {0, 0, 0}, F, 1, {0, 0, -0.03f}},
      {"backward 10 ms", {0, 0, 0}, B, 10, {0, 0, 0.3f}},
      {"left 1 ms", {0, 0, 0}, L, 1, {-0.03f, 0, 0}},
      {"right at yaw 90", {0, 90, 0}, R, 1, {0, 0, 0.03f}},
      {"forward and back cancel", {0, 0, 0}, F | B, 100, {0, 0, 0}},
      {"left and right cancel", {20, 0, 0}, L | R, 100, {0, 0, 0}},
      {"forward and left add up", {0, 0, 0}, F | L, 1, {-diag, 0, -diag}},
      {"forward looking down sinks",
       {60, 0, 0},
       F,
       10,
       {0, -0.3f * std::sin(60 / 180.0f * 3.14159265f), -0.3f * std::cos(60 / 180.0f * 3.14159265f)}},
      {"sideways stays level", {60, 0, 0}, R, 10, {0.3f * std::cos(60 / 180.0f * 3.14159265f), 0, 0}},
      {"zero ms", {0, 0, 0}, F, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A new entity for each case, since movement left pending would carry over into the next one.
    Entity e;
    e.set_pos(C3_tpl<float>(40, 40, 40));
    e.get_position().set_rotation(c.rotation);
    mark(e, c.marks);
    e.tick(c.ms);
    expect_near3(e.get_pos() - C3_tpl<float>(40, 40, 40), c.want_delta, c.name);
    // Cancelled directions may leave a rounding residue pending, far below the smallest step.
    expect_near3(e.get_position().get_movement(), {0, 0, 0}, c.name);
    // The marks held for that tick only.
    const C3_tpl<float> after = e.get_pos();
    e.tick(c.ms);
    EXPECT_EQ(e.get_pos(), after) << c.name << ": a second tick without marks moves";
  }
}

// The speed the level kit and the demo pilot plan with is the one the game flies at.
TEST(Entity, ForwardHeldFliesAtTheProbesSpeed) {
  for (unsigned ms : {1u, 16u, 1000u}) {
    Entity e;
    e.set_pos(C3_tpl<float>(40, 40, 40));
    e.mark_move_forward();
    // The whole time passes in a single tick, so 1000 ms is one step of about 30 units, from z =
    // 40 to 10. The tolerance grows with the time.
    e.tick(ms);
    const float flown = 40 - e.get_pos().z;
    EXPECT_NEAR(flown, probe_speed * ms, 1e-4 * ms) << ms << " ms";
  }
}

TEST(Entity, RepeatedMarksCountOnce) {
  Entity e;
  // A mark is a flag and not a counter: five of them give 0.03, not 0.15.
  for (int i = 0; i < 5; ++i) e.mark_move_forward();
  e.tick(1);
  expect_near3(e.get_pos(), {0, 0.4f, -0.03f}, "five marks");
}

TEST(Entity, TooSmallAStepStaysPendingAndGathers) {
  Entity e;
  // The result is true although the position stays put, so it must not be read as "it moved".
  EXPECT_TRUE(e.trymove(C3_tpl<float>(0.004f, 0.004f, 0.0f)));
  EXPECT_EQ(e.get_pos(), C3_tpl<float>(0, 0.4f, 0));
  // The speed turns 1 ms of marks into 0.003 units: below the threshold, kept pending.
  e.set_speed(0.1f);
  e.mark_move_right();
  e.tick(1);
  EXPECT_EQ(e.get_pos(), C3_tpl<float>(0, 0.4f, 0));
  // Exactly one tick's worth is pending: the small step passed to trymove above was not added to
  // it.
  expect_near3(e.get_position().get_movement(), {0.003f, 0, 0}, "pending");
  for (int i = 0; i < 3; ++i) {
    e.mark_move_right();
    e.tick(1);
  }
  // The fourth request brings the sum to 0.012 and the whole gathered step is taken.
  expect_near3(e.get_pos(), {0.012f, 0.4f, 0}, "taken at last");
  // Taking the step must empty the pending sum, or the same 0.012 would be taken again.
  EXPECT_EQ(e.get_position().get_movement(), C3_tpl<float>(0, 0, 0));
}

TEST(Entity, MouseTurnsFivePixelsPerDegree) {
  struct Case {
    int dx, dy;
    bool reversed;
    C3_tpl<float> want;
  };
  // Vertical motion turns the pitch, horizontal motion the yaw, so dx = -12, dy = 3 gives {0.6,
  // -2.4, 0}. Pitch is clamped to -70..60: 1000 pixels ask for 200 degrees and get 60. Yaw is
  // neither clamped nor wrapped, and reversing flips the pitch alone.
  const Case cases[] = {
      {5, 5, false, {1, 1, 0}},      {5, 5, true, {-1, 1, 0}},       {-12, 3, false, {0.6f, -2.4f, 0}},
      {0, 1000, false, {60, 0, 0}},  {0, -1000, false, {-70, 0, 0}}, {0, 1000, true, {-70, 0, 0}},
      {1800, 0, false, {0, 360, 0}},
  };
  for (const Case& c : cases) {
    // The direction is shared by the whole program, so it is flipped for this one turn and flipped
    // back before the result is checked.
    if (c.reversed) Config::toggle_mouse_reverse();
    ASSERT_EQ(Config::mouse_reverse(), c.reversed ? -1 : 1);
    Entity e;
    e.turn(c.dx, c.dy);
    if (c.reversed) Config::toggle_mouse_reverse();
    expect_near3(e.get_rot(), c.want, "turn");
  }
}

TEST(Entity, SensitivityIsDegreesPer100Pixels) {
  struct Case {
    double sensitivity;
    int dx, dy;
    bool reversed;
    C3_tpl<float> want;
  };
  // Degrees are pixels * sensitivity / 100: at 40, dy = -50 gives a pitch of -20. The limits on
  // pitch stay the same at any of these settings, and 36 pixels at 1000 are a full turn of yaw.
  const Case cases[] = {
      {20, 100, 100, false, {20, 20, 0}}, {40, 100, -50, false, {-20, 40, 0}},
      {40, 100, 50, true, {-20, 40, 0}},  {2.5, -400, 0, false, {0, -10, 0}},
      {1000, 0, 100, false, {60, 0, 0}},  {1000, 36, 0, false, {0, 360, 0}},
  };
  for (const Case& c : cases) {
    Config::set_sensitivity(c.sensitivity);
    Config::set_mouse_reverse(c.reversed);
    Entity e;
    e.turn(c.dx, c.dy);
    expect_near3(e.get_rot(), c.want, "turn");
  }
  // Puts back the settings the five-pixels-per-degree tests count on: 20 degrees per 100 pixels is
  // one degree per 5.
  Config::set_sensitivity(20);
  Config::set_mouse_reverse(false);
}

TEST(Entity, InitKeepsThePositionAndDropsTheRest) {
  Container box;
  // Made through a container so that init has a container pointer to drop.
  Entity* e = box.create(ENTITY_PROBE);
  e->set_pos(C3_tpl<float>(1, 2, 3));
  e->set_speed(4);
  e->mark_move_forward();
  e->init();
  EXPECT_EQ(e->get_container(), nullptr);
  EXPECT_EQ(e->get_speed(), 1.0f);
  EXPECT_EQ(e->get_pos(), C3_tpl<float>(1, 2, 3));
  // At the restored speed of 1, a mark that outlived init would show as 0.3 units along -z.
  e->tick(10);
  EXPECT_EQ(e->get_pos(), C3_tpl<float>(1, 2, 3)) << "the mark survived init";
}

TEST(Container, CreateOwnsAnEntityAtTheStart) {
  Container box;
  EXPECT_EQ(box.get_game(), nullptr);
  Entity* e = box.create(ENTITY_PROBE);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->get_container(), &box);
  EXPECT_EQ(e->get_pos(), C3_tpl<float>(0, 0.4f, 0));
  EXPECT_EQ(e->get_rot(), C3_tpl<float>(0, 0, 0));
  EXPECT_EQ(box.size(), 1u);
  box.add(new Entity(), false);
  EXPECT_EQ(box.size(), 2u);
  box.clear();
  EXPECT_EQ(box.size(), 0u);
}

TEST(Container, ZeroTickReachesNoEntityButTicksReachAllInOrder) {
  Container box;
  Entity* first = box.create(ENTITY_PROBE);
  Entity* second = box.create(ENTITY_PROBE);
  // Different directions, so that marks landing on the wrong entity would show in the positions
  // below.
  first->mark_move_forward();
  second->mark_move_left();
  box.act(0);
  box.tick(0);
  EXPECT_EQ(first->get_pos(), C3_tpl<float>(0, 0.4f, 0));
  EXPECT_EQ(second->get_pos(), C3_tpl<float>(0, 0.4f, 0));
  // The marks are still there: a zero tick did not consume them.
  box.tick(1);
  expect_near3(first->get_pos(), {0, 0.4f, -0.03f}, "first");
  expect_near3(second->get_pos(), {-0.03f, 0.4f, 0}, "second");
}

}  // namespace
}  // namespace drennik
