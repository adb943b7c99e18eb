// near_plane.h: how near the view's near plane must be for its corners to stay within a ball around
// the eye, whatever the window's shape.
#pragma once

// The distance of the near plane of a perspective of fov_y degrees (vertical) and aspect (width over
// height) whose four corners lie within reach of the eye; never below nearest, so that a window of
// any shape keeps the depth buffer's precision.
double near_plane_within(double fov_y, double aspect, double reach, double nearest);
