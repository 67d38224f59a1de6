#include "platform/gl_state.h"

#include "platform/gl_api.h"

const float LightAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
const float LightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float LightPosition[4] = {0.0f, 0.0f, 2.0f, 1.0f};

constexpr double kFieldOfViewDegrees = 45.0;
constexpr float kNearDistance = 0.1f;
constexpr double kFarDistance = 100.0;

// The aspect is divided in single precision and only then widened: 4/3 as a
// float, not the double nearest 4/3. So is the near distance.
void ResizeViewport(int32_t width, int32_t height) {
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  gluPerspective(kFieldOfViewDegrees, static_cast<double>(aspect), static_cast<double>(kNearDistance), kFarDistance);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Under this state the presented image reaches the window unchanged: the
// pixels drawn at depth 0 pass the LEQUAL test against the cleared depth 1,
// and texturing without a texture image leaves them as they are. Lighting
// and blending are never enabled.
void InitGLState() {
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glLightfv(GL_LIGHT1, GL_AMBIENT, LightAmbient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, LightDiffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, LightPosition);
  glEnable(GL_LIGHT1);
  glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}
