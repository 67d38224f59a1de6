// OpenGL and GLU, recorded: enums by name, bit masks in hex, floats and
// doubles with all their digits.

#include "platform/gl_api.h"
#include "tests/recording_platform/call_text.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

static std::string FloatsText(const GLfloat* values, int count) {
  if (values == nullptr) return "0";
  std::string text = "{";
  for (int i = 0; i < count; ++i) text += (i == 0 ? "" : ", ") + FloatText(values[i]);
  return text + "}";
}

extern "C" {

// Unlike HexText, this format keeps the prefix for zero: an empty mask is written 0x0, and the
// colour and depth bits, 0x4000 and 0x100, together as 0x4100.
void APIENTRY glClear(GLbitfield mask) { RecordCall("glClear(0x%x)", mask); }

void APIENTRY glPixelZoom(GLfloat xfactor, GLfloat yfactor) {
  RecordCall("glPixelZoom(%s, %s)", FloatText(xfactor).c_str(), FloatText(yfactor).c_str());
}

// The image is copied as it is at the moment of the call, for tests that
// compare what was shown with a frame drawn on its own.
void APIENTRY glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
  // The pointer is logged as the word pixels because its address can differ between runs.
  RecordCall("glDrawPixels(%d, %d, %s, %s, %s)", width, height, GlEnumText(format).c_str(), GlEnumText(type).c_str(),
             pixels == nullptr ? "0" : "pixels");
  // Kept even when no copy is made below. It tells where the image was and owns nothing, so it may
  // dangle once the caller frees the buffer.
  PlatformState.drawnPixels = pixels;
  // Clearing first means a call that cannot be copied leaves an empty image, not the one from an
  // earlier call.
  PlatformState.drawnImage.clear();
  // Only RGB bytes have the three-bytes-per-pixel layout assumed below. The size checks also keep
  // a negative width or height from turning into a huge size_t.
  if (pixels != nullptr && format == GL_RGB && type == GL_UNSIGNED_BYTE && width > 0 && height > 0) {
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    // Rows are taken as tightly packed, so a 320 x 240 image copies 230400 bytes. Widening each
    // factor before multiplying keeps the product out of int arithmetic.
    PlatformState.drawnImage.assign(bytes, bytes + size_t(width) * size_t(height) * 3);
  }
}

void APIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  RecordCall("glViewport(%d, %d, %d, %d)", x, y, width, height);
}

void APIENTRY glMatrixMode(GLenum mode) { RecordCall("glMatrixMode(%s)", GlEnumText(mode).c_str()); }

void APIENTRY glLoadIdentity() { RecordCall("glLoadIdentity()"); }

void APIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  RecordCall("gluPerspective(%s, %s, %s, %s)", DoubleText(fovy).c_str(), DoubleText(aspect).c_str(),
             DoubleText(zNear).c_str(), DoubleText(zFar).c_str());
}

// A capability without a name in GlEnumText shows in hex: GL_BLEND is logged as 0xbe2.
void APIENTRY glEnable(GLenum cap) { RecordCall("glEnable(%s)", GlEnumText(cap).c_str()); }

void APIENTRY glShadeModel(GLenum mode) { RecordCall("glShadeModel(%s)", GlEnumText(mode).c_str()); }

// The components are logged as passed, without the clamping to 0..1 that OpenGL applies.
void APIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  RecordCall("glClearColor(%s, %s, %s, %s)", FloatText(red).c_str(), FloatText(green).c_str(), FloatText(blue).c_str(),
             FloatText(alpha).c_str());
}

void APIENTRY glClearDepth(GLclampd depth) { RecordCall("glClearDepth(%s)", DoubleText(depth).c_str()); }

void APIENTRY glDepthFunc(GLenum func) { RecordCall("glDepthFunc(%s)", GlEnumText(func).c_str()); }

void APIENTRY glHint(GLenum target, GLenum mode) {
  RecordCall("glHint(%s, %s)", GlEnumText(target).c_str(), GlEnumText(mode).c_str());
}

// Four floats are read whatever pname is, so params must be null or point at four, the length that
// GL_AMBIENT, GL_DIFFUSE and GL_POSITION take.
void APIENTRY glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
  RecordCall("glLightfv(%s, %s, %s)", GlEnumText(light).c_str(), GlEnumText(pname).c_str(),
             FloatsText(params, 4).c_str());
}

void APIENTRY glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  RecordCall("glColor4f(%s, %s, %s, %s)", FloatText(red).c_str(), FloatText(green).c_str(), FloatText(blue).c_str(),
             FloatText(alpha).c_str());
}

void APIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor) {
  RecordCall("glBlendFunc(%s, %s)", GlEnumText(sfactor).c_str(), GlEnumText(dfactor).c_str());
}

}  // extern "C"
