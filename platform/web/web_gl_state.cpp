// The state calls of OpenGL 1.1 that the program makes. Those that WebGL
// has go on to the current canvas context; the rest belong to the fixed
// pipeline's drawing of primitives, which the program never uses: its one
// drawing call is a pixel rectangle, which brings its own colours and is
// neither shaded nor lit, and texturing without a texture image, as the
// program has, leaves it as it is.
#include <emscripten.h>

#include "platform/web/web_gl.h"

// What the program sets is kept on the context, under one key for each
// thing it sets, so that a context lost and given back gets it again.
EM_JS(void, ClearCanvas, (unsigned mask), { Module.gl.clear(mask); });
EM_JS(void, SetClearColour, (float red, float green, float blue, float alpha),
      { Module.gl.keep('clearColor', 'clearColor', red, green, blue, alpha); });
EM_JS(void, SetClearDepth, (double depth), { Module.gl.keep('clearDepth', 'clearDepth', depth); });
EM_JS(void, SetCapability, (unsigned capability, bool enabled),
      { Module.gl.keep('capability' + capability, enabled ? 'enable' : 'disable', capability); });
EM_JS(void, SetDepthFunction, (unsigned test), { Module.gl.keep('depthFunc', 'depthFunc', test); });
EM_JS(void, SetBlendFunction, (unsigned source, unsigned destination),
      { Module.gl.keep('blendFunc', 'blendFunc', source, destination); });
// The pixel rectangle is drawn in window coordinates, which the viewport does
// not move, so its drawing sets the whole canvas as viewport for itself and
// then restores this one.
EM_JS(void, SetViewport, (int x, int y, int width, int height), { Module.gl.setWindowViewport(x, y, width, height); });

constexpr GLbitfield kBufferBits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

void ResetGlState(GlContextRecord& context) {
  context.zoomX = 1.0f;
  context.zoomY = 1.0f;
  context.matrixMode = GL_MODELVIEW;
  for (int i = 0; i < 16; ++i) {
    context.modelview[i] = i % 5 == 0 ? 1.0 : 0.0;
    context.projection[i] = context.modelview[i];
  }
}

extern "C" {

void glClear(GLbitfield mask) {
  if (CurrentGl != nullptr) ClearCanvas(mask & kBufferBits);
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  if (CurrentGl != nullptr) SetClearColour(red, green, blue, alpha);
}

void glClearDepth(GLclampd depth) {
  if (CurrentGl != nullptr) SetClearDepth(depth);
}

// The two capabilities that act on a drawn pixel rectangle here.
void glEnable(GLenum capability) {
  if (CurrentGl != nullptr && (capability == GL_DEPTH_TEST || capability == GL_BLEND)) {
    SetCapability(capability, true);
  }
}

void glDepthFunc(GLenum function) {
  if (CurrentGl != nullptr) SetDepthFunction(function);
}

void glBlendFunc(GLenum source, GLenum destination) {
  if (CurrentGl != nullptr) SetBlendFunction(source, destination);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (CurrentGl != nullptr && width >= 0 && height >= 0) SetViewport(x, y, width, height);
}

void glShadeModel(GLenum) {}

void glHint(GLenum, GLenum) {}

void glLightfv(GLenum, GLenum, const GLfloat*) {}

void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}

}  // extern "C"
