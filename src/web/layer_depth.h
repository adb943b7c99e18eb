// layer_depth.h: the walls' depth, worked out by the layer from the triangles drawn since depth was
// cleared (WebGL reads no depth back), and the trials that judge whether working it out pays.
#pragma once

namespace web::layer {

// The batch's triangles, when they write depth, kept in eye space for the walls' depth.
void keep_depth();
// At the frame's end: a trial's frame counted.
void judge_frame();

}  // namespace web::layer
