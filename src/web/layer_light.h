// layer_light.h: fixed-function lighting on the CPU, as the desktop's GL lights each vertex.
#pragma once

#include "web/layer_state.h"

namespace web::layer {

// The normals' matrix made for the modelview as it is now (once after each change).
void know_normals();
// A vertex carried to eye space and lit (or given its colour) as the state is now.
void eye_vertex(const Vertex& v, Eyevertex& out);
// Whether a colour material under lights at infinity lets a list keep its lighting factors.
bool lit_by_factors();
// A list's primitive lit by its kept factors; false when its vertices have no normals of their own.
bool emit_lit(Command& c, List& list);

}  // namespace web::layer
