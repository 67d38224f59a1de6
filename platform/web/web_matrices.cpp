// The projection and modelview matrices, kept for the current context. They
// place primitives, of which the program draws none: its pixel rectangle
// lands at the window origin, the raster position it never sets.
#include "platform/web/web_gl.h"

#include <cmath>

static double* CurrentMatrix() {
  return CurrentGl->matrixMode == GL_PROJECTION ? CurrentGl->projection : CurrentGl->modelview;
}

// current <- current x factor, both column-major.
static void MultiplyCurrentMatrix(const double factor[16]) {
  double* matrix = CurrentMatrix();
  double product[16];
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += matrix[k * 4 + row] * factor[column * 4 + k];
      product[column * 4 + row] = sum;
    }
  }
  for (int i = 0; i < 16; ++i) matrix[i] = product[i];
}

extern "C" {

void glMatrixMode(GLenum mode) {
  if (CurrentGl != nullptr && (mode == GL_MODELVIEW || mode == GL_PROJECTION)) CurrentGl->matrixMode = mode;
}

void glLoadIdentity() {
  if (CurrentGl == nullptr) return;
  double* matrix = CurrentMatrix();
  for (int i = 0; i < 16; ++i) matrix[i] = i % 5 == 0 ? 1.0 : 0.0;
}

// The perspective of a vertical field of view, multiplied onto the current
// matrix. A degenerate frustum leaves the matrix as it was.
void gluPerspective(GLdouble fieldOfViewDegrees, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  if (CurrentGl == nullptr) return;
  const double halfAngle = fieldOfViewDegrees / 2.0 * M_PI / 180.0;
  const double depth = zFar - zNear;
  const double sine = std::sin(halfAngle);
  if (depth == 0.0 || sine == 0.0 || aspect == 0.0) return;
  const double cotangent = std::cos(halfAngle) / sine;
  // Column by column.
  const double perspective[16] = {
      cotangent / aspect, 0.0, 0.0, 0.0,                //
      0.0, cotangent, 0.0, 0.0,                         //
      0.0, 0.0, -(zFar + zNear) / depth, -1.0,          //
      0.0, 0.0, -2.0 * zNear * zFar / depth, 0.0,       //
  };
  MultiplyCurrentMatrix(perspective);
}

}  // extern "C"
