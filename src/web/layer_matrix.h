// layer_matrix.h: the modelview kept by the layer (vertices reach the emulation in eye space), the
// projection's calls passed on once the batch is drawn.
#pragma once

namespace web::layer {

// The modelview's calls stay in the layer and leave the batch alone (it holds eye-space vertices);
// the projection's go to the emulation once the batch, meant for the projection as it was, is drawn.
enum class Matrixop { push, pop, identity, translate, scale, rotate, multiply };

// One matrix call on the matrix of the current mode; a is its numbers.
void matrix(Matrixop op, const float* a);

}  // namespace web::layer
