// sparks_test.cpp: which of the detector's sparks the player's view holds, and where it looks from.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "levelkit/figures.h"
#include "levelkit/sparks.h"
#include "levelkit/voxels.h"

namespace {

float degrees(float d) { return d * static_cast<float>(M_PI) / 180.0f; }

// Cells of 1.25 units: a wall in the cell column x = 40 (world 50..51.25, y and z 25..56.25), a pillar
// of one cell between the eye and the wall, and one cell pressed against the wall's front.
levelkit::Voxels wall_room() {
  levelkit::Voxels v(6);
  for (int y = 20; y < 45; ++y)
    for (int z = 20; z < 45; ++z) v.set(40, y, z, true);
  v.set(36, 32, 32, true);  // world 45..46.25, 40..41.25, 40..41.25
  v.set(39, 28, 28, true);  // world 48.75..50, 35..36.25, 35..36.25
  return v;
}

const C3_tpl<float> eye(40, 39, 39);
const C3_tpl<float> east(1, 0, 0);

struct Seen {
  const char* what;
  C3_tpl<float> at, normal;
  bool counted;
};

TEST(SparksInView, CountsSparksInsideTheViewOnFacesTowardTheEyeInOpenSight) {
  const levelkit::Voxels cells = wall_room();
  // The view is 75 degrees high and 4:3 wide: 37.5 degrees up and down, 45.6 to each side.
  const float side_in = 10 * std::tan(degrees(44)), side_out = 10 * std::tan(degrees(47));
  const float up_in = 10 * std::tan(degrees(36)), up_out = 10 * std::tan(degrees(39));
  const Seen cases[] = {
      {"on the wall straight ahead", {50, 39, 39}, {-1, 0, 0}, true},
      {"the same point on a face looking away", {50, 39, 39}, {1, 0, 0}, false},
      {"behind the eye", {30, 39, 39}, {1, 0, 0}, false},
      {"44 degrees to the side", {50, 39, 39 + side_in}, {-1, 0, 0}, true},
      {"47 degrees to the side", {50, 39, 39 + side_out}, {-1, 0, 0}, false},
      {"36 degrees up", {50, 39 + up_in, 39}, {-1, 0, 0}, true},
      {"39 degrees down", {50, 39 - up_out, 39}, {-1, 0, 0}, false},
      {"behind the pillar", {50, 41.5f, 41.5f}, {-1, 0, 0}, false},
      {"on the pillar's front", {45, 40.5f, 40.5f}, {-1, 0, 0}, true},
      {"on the wall where a cell is pressed against it", {50, 35.6f, 35.6f}, {-1, 0, 0}, false},
      {"on the front of that cell", {48.75f, 35.6f, 35.6f}, {-1, 0, 0}, true},
      {"nearer than the near plane", {40.05f, 39, 39}, {-1, 0, 0}, false},
  };
  levelkit::SparkStore all;
  all.weight = 0.25f;
  int counted = 0;
  for (const Seen& c : cases) {
    SCOPED_TRACE(c.what);
    levelkit::SparkStore one;
    one.sparks.push_back({c.at, c.normal});
    one.weight = 1;
    EXPECT_EQ(levelkit::sparks_in_view(cells, one, eye, east), c.counted ? 1.0f : 0.0f);
    all.sparks.push_back({c.at, c.normal});
    counted += c.counted ? 1 : 0;
  }
  // Each simulated spark stands for the store's weight, and a direction need not be of unit length.
  EXPECT_FLOAT_EQ(levelkit::sparks_in_view(cells, all, eye, east * 3), 0.25f * counted);
  // Turned around, the eye sees only the spark that was behind it.
  EXPECT_FLOAT_EQ(levelkit::sparks_in_view(cells, all, eye, east * -1), 0.25f);
}

TEST(SparksInView, OutsideAheadWhenTheRayLeavesTheCubeWithoutMeetingAWall) {
  const levelkit::Voxels cells = wall_room();
  struct Ray {
    C3_tpl<float> from, direction;
    bool outside;
  } rays[] = {
      {eye, east, false},
      {eye, {-1, 0, 0}, true},
      {{40, 60, 39}, east, true},       // above the wall
      {eye, {1, 0.05f, 0.05f}, false},  // onto the pillar
      {eye, {0, 1, 0}, true},
  };
  for (const Ray& r : rays)
    EXPECT_EQ(levelkit::outside_ahead(cells, r.from, r.direction), r.outside)
        << r.direction.x << ' ' << r.direction.y << ' ' << r.direction.z;
}

TEST(SparksInView, WayIsSampledEveryTwoUnitsLookingFiveAhead) {
  const levelkit::Voxels cells = wall_room();
  // 6 units east, then south and out of the cube's south face at z = 80, 46 units from the start.
  const std::vector<C3_tpl<float>> path = {{70, 40, 40}, {76, 40, 40}, {76, 40, 90}};
  const std::vector<levelkit::WayView> views = levelkit::way_views(cells, path);
  ASSERT_EQ(views.size(), 24u);
  for (size_t i = 0; i < views.size(); ++i) EXPECT_FLOAT_EQ(views[i].along, 2.0f * i);
  EXPECT_EQ(views[1].eye, C3_tpl<float>(72, 40, 40));
  EXPECT_EQ(views[0].direction, C3_tpl<float>(1, 0, 0));
  // From 4 units along, 5 ahead is round the corner: 2 east and 3 south.
  const float k = 1 / std::sqrt(13.0f);
  EXPECT_NEAR(views[2].direction.x, 2 * k, 1e-5f);
  EXPECT_NEAR(views[2].direction.z, 3 * k, 1e-5f);
  EXPECT_EQ(views[5].direction, C3_tpl<float>(0, 0, 1));
  EXPECT_EQ(views.back().eye, C3_tpl<float>(76, 40, 80));
  for (const levelkit::WayView& v : views) EXPECT_TRUE(v.outside);
}

// A closed room of cells with one door, the start in it: the door's view is out, the walls' are lit.
TEST(SparksInView, FiguresLeaveOutViewsThroughTheDoorAndCountTheDarkOnes) {
  levelkit::Voxels cells(5);  // cells of 2.5 units
  for (int x = 12; x < 20; ++x)
    for (int y = 12; y < 20; ++y)
      for (int z = 12; z < 20; ++z)
        cells.set(x, y, z, x == 12 || y == 12 || z == 12 || x == 19 || y == 19 || z == 19);
  cells.set(19, 15, 15, false);  // the door, east
  const levelkit::SparkStore store = levelkit::simulate_store(levelkit::cell_sampler(cells), 20000, 7);
  EXPECT_FLOAT_EQ(store.weight, 0.15f);
  EXPECT_EQ(static_cast<long>(store.sparks.size()),
            levelkit::simulate_detector(cells, levelkit::cell_sampler(cells), {}, 20000, 7).landed);
  levelkit::WayOut way;
  way.found = true;
  way.path = {{35, 38.75f, 38.75f}, {90, 38.75f, 38.75f}};  // through the door and out of the cube
  const levelkit::SparkFigures f = levelkit::measure_sparks(cells, store, {35, 38.75f, 38.75f}, way);
  // Every view looks through the door or out of the cube: none counts.
  ASSERT_EQ(f.views.size(), 23u);
  EXPECT_EQ(f.counted, 0);
  EXPECT_EQ(f.dark_share(), 0.0f);
  // The start's figure is the best of the six axis directions, and they differ.
  const C3_tpl<float> axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  float best = 0, worst = 1e9f;
  for (const C3_tpl<float>& axis : axes) {
    const float n = levelkit::sparks_in_view(cells, store, {35, 38.75f, 38.75f}, axis);
    best = std::fmax(best, n);
    worst = std::fmin(worst, n);
  }
  EXPECT_FLOAT_EQ(f.start, best);
  EXPECT_GT(best, worst);
  // Walking from the door toward the west wall: every view meets the wall and counts; the nearer the
  // wall, the less of it the view holds, and the last two, 2.5 and 0.5 units from it, are dark.
  way.path = {{45, 38.75f, 38.75f}, {33.75f, 38.75f, 38.75f}};
  const levelkit::SparkFigures back = levelkit::measure_sparks(cells, store, {45, 38.75f, 38.75f}, way);
  ASSERT_GE(back.views.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(back.views[i].eye.x);
    EXPECT_FALSE(back.views[i].outside);
    if (i > 0) {
      EXPECT_LT(back.views[i].sparks, back.views[i - 1].sparks);
    }
    EXPECT_EQ(back.views[i].sparks < levelkit::dark_below, i >= 5);
  }
  EXPECT_GE(back.dark, 2);
}

// The view a level begins with looks north (-z): from beside the room's south wall it takes in the
// whole room, from beside its north wall a patch of that wall.
TEST(SparksInView, NorthFigureIsTheViewAlongMinusZFromTheStart) {
  levelkit::Voxels cells(5);  // cells of 2.5 units, a closed room from 30 to 50 on each axis
  for (int x = 12; x < 20; ++x)
    for (int y = 12; y < 20; ++y)
      for (int z = 12; z < 20; ++z)
        cells.set(x, y, z, x == 12 || y == 12 || z == 12 || x == 19 || y == 19 || z == 19);
  const levelkit::SparkStore store = levelkit::simulate_store(levelkit::cell_sampler(cells), 20000, 7);
  const levelkit::WayOut none;
  const levelkit::SparkFigures south = levelkit::measure_sparks(cells, store, {40, 40, 46.5f}, none);
  const levelkit::SparkFigures north = levelkit::measure_sparks(cells, store, {40, 40, 33.5f}, none);
  EXPECT_FLOAT_EQ(south.north, levelkit::sparks_in_view(cells, store, {40, 40, 46.5f}, {0, 0, -1}));
  EXPECT_LT(levelkit::sparks_in_view(cells, store, {40, 40, 46.5f}, {0, 0, 1}), south.north);
  EXPECT_LE(south.north, south.start);
  EXPECT_GT(south.north, 2 * north.north);
  EXPECT_FLOAT_EQ(north.north, levelkit::sparks_in_view(cells, store, {40, 40, 33.5f}, {0, 0, -1}));
}

// A tube of cells 1.25 units, 10 units wide inside, running north from z = 60 (world) to end either in
// the cube's north face or 25 units short of it; the way runs down its middle and on out of the cube.
levelkit::Voxels tube_north(int end_cell) {
  levelkit::Voxels v(6);
  for (int z = end_cell; z < 48; ++z)
    for (int a = 24; a < 33; ++a) {
      v.set(a, 24, z, true);
      v.set(a, 32, z, true);
      v.set(24, a, z, true);
      v.set(32, a, z, true);
    }
  for (int a = 24; a < 33; ++a)
    for (int b = 24; b < 33; ++b) v.set(a, b, 48, true);  // closed behind the start
  return v;
}

TEST(BlueAhead, AWayEndingInAFaceShowsTheOutsideOnlyAsTheProbeLeaves) {
  struct Case {
    const char* what;
    int end_cell;
    float least, most;  // the longest all-blue stretch inside the cube, in units
  };
  const Case cases[] = {
      // Down the middle, the walls leave the view's sides (45.6 degrees out) half the tube's width
      // before its end: 4.4 units of blue, a seventh of a second.
      {"open in the face", 0, 3.5f, 5},
      {"open 25 units inside", 20, 25, 30},
  };
  const std::vector<C3_tpl<float>> way = {{35.625f, 35.625f, 55}, {35.625f, 35.625f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const levelkit::Voxels cells = tube_north(c.end_cell);
    const float stretch = levelkit::blue_stretch(cells, way);
    EXPECT_GE(stretch, c.least);
    EXPECT_LE(stretch, c.most);
    // Halfway along the tube the walls are in view; past its end, in the empty cube, only the outside.
    EXPECT_FALSE(levelkit::view_all_outside(cells, {35.625f, 35.625f, 40}, {0, 0, -1}));
    EXPECT_EQ(levelkit::view_all_outside(cells, {35.625f, 35.625f, 10}, {0, 0, -1}), c.end_cell > 10);
  }
}

TEST(BlueAhead, APocketSeesTheOutsideOnlyThroughAnOpening) {
  const levelkit::Voxels closed = tube_north(20);
  EXPECT_TRUE(levelkit::sees_outside(closed, {35.625f, 35.625f, 40})) << "along the tube, out of its end";
  levelkit::Voxels shut = closed;
  for (int a = 24; a < 33; ++a)
    for (int b = 24; b < 33; ++b) shut.set(a, b, 20, true);
  EXPECT_FALSE(levelkit::sees_outside(shut, {35.625f, 35.625f, 40}));
}

}  // namespace
