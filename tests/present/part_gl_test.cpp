// part_gl_test.cpp: the rounded particle model: its points, its quads as OpenGL receives them, its
// list.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "present/part.h"
#include "present/particles.h"
#include "support/gl_fixture.h"

namespace {

using models::part;

struct Vec {
  float x, y, z;
};
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// One polygon vertex as feedback mode hands it back: window position and lit colour.
struct FedVertex {
  Vec window;
  float rgb[3];
};

// Draws the model in feedback mode under an orthographic view of the box -2..2 and returns its polygons.
std::vector<std::vector<FedVertex>> feedback_polygons() {
  std::vector<GLfloat> buffer(24 * 4 * 7 * 4);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  part::sdraw();
  const GLint used = glRenderMode(GL_RENDER);
  std::vector<std::vector<FedVertex>> polygons;
  for (GLint i = 0; i < used;) {
    EXPECT_EQ(buffer[i], static_cast<GLfloat>(GL_POLYGON_TOKEN));
    if (buffer[i] != static_cast<GLfloat>(GL_POLYGON_TOKEN)) break;
    const int count = static_cast<int>(buffer[i + 1]);
    i += 2;
    std::vector<FedVertex> polygon;
    for (int k = 0; k < count; ++k, i += 7)
      polygon.push_back(
          {{buffer[i], buffer[i + 1], buffer[i + 2]}, {buffer[i + 3], buffer[i + 4], buffer[i + 5]}});
    polygons.push_back(polygon);
  }
  return polygons;
}

void ortho_view() {
  testgl::clear(0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  glOrtho(-2, 2, -1.5, 1.5, -2, 2);
  glMatrixMode(GL_MODELVIEW);
}

void white_light(float x, float y, float z) {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat position[4] = {x, y, z, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
}

TEST(ParticleModel, NormalsArePositionsPushedToTheUnitSphere) {
  int face_points = 0, edge_points = 0, corner_points = 0;
  std::set<std::tuple<float, float, float>> distinct;
  for (int v = 0; v < part::vertex_count; ++v) {
    const float* p = part::positions[v];
    const float* n = part::normals[v];
    const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(n[axis], p[axis] / length, 1e-6f) << "vertex " << v;
    int nonzero = 0;
    for (int axis = 0; axis < 3; ++axis) nonzero += p[axis] != 0;
    for (int axis = 0; axis < 3; ++axis) {
      const float expected = nonzero == 1 ? 1.0f : nonzero == 2 ? 0.75f : 5.0f / 9.0f;
      if (p[axis] != 0) {
        EXPECT_FLOAT_EQ(std::fabs(p[axis]), expected) << "vertex " << v;
      }
    }
    face_points += nonzero == 1;
    edge_points += nonzero == 2;
    corner_points += nonzero == 3;
    distinct.insert({p[0], p[1], p[2]});
  }
  EXPECT_EQ(face_points, 6);
  EXPECT_EQ(edge_points, 12);
  EXPECT_EQ(corner_points, 8);
  EXPECT_EQ(distinct.size(), 26u);
}

TEST(ParticleModel, OpenGLReceives24OutwardQuadsOver26SmoothPoints) {
  ortho_view();
  glDisable(GL_CULL_FACE);
  white_light(0.3f, 0.5f, 1.0f);
  glDisable(GL_COLOR_MATERIAL);
  const std::vector<std::vector<FedVertex>> polygons = feedback_polygons();
  // The driver may hand a quad back whole or as two triangles: count triangles.
  int triangles = 0;
  for (const auto& polygon : polygons) triangles += static_cast<int>(polygon.size()) - 2;
  EXPECT_EQ(triangles, 2 * 24);

  // Window x and y grow with the model's, depth grows against its z (the view looks down -z);
  // the view box centre (400, 300, 0.5) is the model's origin.
  const Vec centre{400, 300, 0.5f};
  std::map<std::tuple<int, int, int>, std::vector<const FedVertex*>> by_position;
  for (const auto& polygon : polygons) {
    ASSERT_GE(polygon.size(), 3u);
    const Vec a = polygon[0].window, b = polygon[1].window, c = polygon[2].window;
    // 4 model units span 800 px across and a depth range of 1.
    auto model = [&](Vec w) {
      return Vec{(w.x - centre.x) / 200, (w.y - centre.y) / 200, (centre.z - w.z) * 4};
    };
    const Vec normal = cross(sub(model(b), model(a)), sub(model(c), model(a)));
    EXPECT_GT(dot(normal, model(a)), 0.0f) << "a quad faces inwards";
    for (const FedVertex& vertex : polygon) {
      const Vec m = model(vertex.window);
      by_position[{static_cast<int>(std::lround(m.x * 1000)), static_cast<int>(std::lround(m.y * 1000)),
                   static_cast<int>(std::lround(m.z * 1000))}]
          .push_back(&vertex);
    }
  }
  EXPECT_EQ(by_position.size(), 26u);
  // Lit with one light, a point that carried two normals would come back in two colours.
  for (const auto& [position, vertices] : by_position) {
    EXPECT_GE(vertices.size(), 3u);
    for (const FedVertex* vertex : vertices)
      for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(vertex->rgb[k], vertices.front()->rgb[k]);
  }
  glDisable(GL_LIGHTING);
}

std::vector<unsigned char> rgb_frame() {
  std::vector<unsigned char> frame(testgl::width * testgl::height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, testgl::width, testgl::height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
  return frame;
}

std::vector<unsigned char> lit_frame(void (*draw)(), float angle = 30) {
  ortho_view();
  white_light(0.3f, 0.5f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glColor3ub(255, 145, 6);
  glEnable(GL_COLOR_MATERIAL);
  glRotatef(angle, 1, 1, 0);
  draw();
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
  return rgb_frame();
}

TEST(ParticleModel, ListAndImmediateDrawTheSamePixels) {
  ASSERT_EQ(models::part_dl, 0u);
  const std::vector<unsigned char> immediate = lit_frame(part::sdraw);
  // Before the list exists, the list call still draws the model.
  EXPECT_TRUE(lit_frame(part::dldraw) == immediate);

  testing::internal::CaptureStdout();
  EXPECT_TRUE(drennik::Particles::load("ignored/"));
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_NE(models::part_dl, 0u);
  EXPECT_TRUE(glIsList(models::part_dl));
  EXPECT_EQ(printed, " loaded part " + std::to_string(models::part_dl) + "\n");

  EXPECT_TRUE(lit_frame(part::dldraw) == immediate);
  EXPECT_TRUE(lit_frame(part::draw) == immediate);
  for (float angle : {0.0f, 45.0f, 97.0f, 200.0f})
    EXPECT_TRUE(lit_frame(part::dldraw, angle) == lit_frame(part::sdraw, angle)) << "turned by " << angle;

  // The model spans -1..1: 200 px per unit around the centre, lit and shaded (not one flat colour).
  auto at = [&](int x, int y) {
    const unsigned char* p = &immediate[(y * testgl::width + x) * 3];
    return C3_tpl<int>(p[0], p[1], p[2]);
  };
  EXPECT_NE(at(400, 300), C3_tpl<int>(0, 0, 0));
  EXPECT_NE(at(400, 300), at(400 + 150, 300 - 120));
  EXPECT_EQ(at(400 + 230, 300), C3_tpl<int>(0, 0, 0));
  EXPECT_EQ(at(400, 300 + 230), C3_tpl<int>(0, 0, 0));
}

// The model at the origin seen in perspective from an eye at `eye`, looking at `target`, with back faces
// culled as the particle pass culls them.
std::vector<unsigned char> seen_from(Vec eye, Vec target, bool facing) {
  testgl::clear(0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  gluPerspective(50, double(testgl::width) / testgl::height, 0.1, 200);
  glMatrixMode(GL_MODELVIEW);
  gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0, 1, 0.1);
  white_light(0.3f, 0.5f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glColor3ub(255, 145, 6);
  glEnable(GL_COLOR_MATERIAL);
  if (facing)
    part::dldraw_facing(eye.x, eye.y, eye.z);
  else
    part::dldraw();
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  return rgb_frame();
}

size_t lit_pixels(const std::vector<unsigned char>& frame) {
  size_t lit = 0;
  for (size_t i = 0; i < frame.size(); i += 3) lit += frame[i] != 0 || frame[i + 1] != 0 || frame[i + 2] != 0;
  return lit;
}

TEST(ParticleModel, FacingListsDrawTheSamePixelsWithHalfTheTriangles) {
  if (models::part_dl == 0) drennik::Particles::load("ignored/");
  // Along the axes, on the cells' edges and corners, near edge-on to the model's faces, then at random;
  // near (the model fills the window) and far, looking straight at it or past it.
  std::vector<Vec> directions = {{1, 0, 0},           {0, -1, 0},       {0, 0, 1},        {1, 1, 1},
                                 {-1, 0.5f, 0.5f},    {1, 0.5f, 0},     {0.5f, 1, -0.5f}, {1, 1, 0},
                                 {1, 0.999f, 0.001f}, {-0.3f, -1, 0.5f}};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  while (directions.size() < 60) {
    const Vec d = {unit(random), unit(random), unit(random)};
    if (dot(d, d) > 0.01f && dot(d, d) <= 1) directions.push_back(d);
  }
  int drawn = 0, cases = 0;
  for (const Vec& d : directions)
    for (float distance : {2.5f, 4.0f, 40.0f}) {
      const float scale = distance / std::sqrt(dot(d, d));
      const Vec eye = {d.x * scale, d.y * scale, d.z * scale};
      for (Vec target : {Vec{0, 0, 0}, Vec{0.6f, -0.4f, 0.3f}}) {
        const std::vector<unsigned char> all = seen_from(eye, target, false);
        ASSERT_GT(lit_pixels(all), 0u) << d.x << " " << d.y << " " << d.z;
        EXPECT_TRUE(seen_from(eye, target, true) == all)
            << "from " << eye.x << " " << eye.y << " " << eye.z << " towards " << target.x << " " << target.y;
      }
      drawn += part::facing_triangles(eye.x, eye.y, eye.z);
      ++cases;
    }
  // Of 48 triangles about half face any eye; the lists keep those and a rim near edge-on (29 on
  // average over these cases).
  EXPECT_LT(drawn, cases * 31);
  EXPECT_EQ(part::facing_triangles(0, 0, 0), 48);
}

}  // namespace
