// glDrawPixels and glPixelZoom: the pixel rectangle at the window origin,
// each image pixel covering zoom x zoom window pixels. WebGL draws it as one
// textured quad whose fragments each fetch the image pixel they lie in,
// worked out from the fragment's own window position, so every window pixel
// gets exactly one image pixel's colour, unblended with its neighbours.
#include <emscripten.h>

#include "platform/web/web_gl.h"

// The image goes to a texture of its own size in the current context; the
// quad, its program and the texture are made on the context's first draw,
// and again on the first after a lost context is given back.
// The quad spans window x 0..width x zoomX and y 0..height x zoomY at the
// raster position's depth 0, which is clip z -1.
EM_JS(void, DrawPixelRectangle, (int width, int height, float zoomX, float zoomY, const void* pixels, int byteCount), {
  const gl = Module.gl;
  if (!gl.pixelRectangle) {
    const compile = (type, source) => {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      return shader;
    };
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER, 'attribute vec2 corner; uniform vec2 extent;' +
                                                           'void main() { gl_Position = vec4(corner * extent * 2.0 - 1.0, -1.0, 1.0); }'));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER, 'precision highp float; uniform sampler2D image;' +
                                                             'uniform vec2 zoom; uniform vec2 size;' +
                                                             'void main() { vec2 pixel = floor(gl_FragCoord.xy / zoom);' +
                                                             ' gl_FragColor = texture2D(image, (pixel + 0.5) / size); }'));
    gl.linkProgram(program);
    const corners = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, corners);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([ 0, 0, 1, 0, 0, 1, 1, 1 ]), gl.STATIC_DRAW);
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    for (const parameter of [ gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER ]) {
      gl.texParameteri(gl.TEXTURE_2D, parameter, gl.NEAREST);
    }
    for (const parameter of [ gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T ]) {
      gl.texParameteri(gl.TEXTURE_2D, parameter, gl.CLAMP_TO_EDGE);
    }
    gl.useProgram(program);
    const corner = gl.getAttribLocation(program, 'corner');
    gl.enableVertexAttribArray(corner);
    gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
    gl.pixelRectangle = {
      extent : gl.getUniformLocation(program, 'extent'),
      zoom : gl.getUniformLocation(program, 'zoom'),
      size : gl.getUniformLocation(program, 'size')
    };
  }
  const uniforms = gl.pixelRectangle;
  const windowWidth = gl.drawingBufferWidth;
  const windowHeight = gl.drawingBufferHeight;
  // A window pixel is screenPixel x screenPixel pixels of the drawing buffer.
  zoomX *= Module.screenPixel;
  zoomY *= Module.screenPixel;
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, width, height, 0, gl.RGB, gl.UNSIGNED_BYTE,
                HEAPU8.subarray(pixels, pixels + byteCount));
  gl.uniform2f(uniforms.extent, width * zoomX / windowWidth, height * zoomY / windowHeight);
  gl.uniform2f(uniforms.zoom, zoomX, zoomY);
  gl.uniform2f(uniforms.size, width, height);
  gl.viewport(0, 0, windowWidth, windowHeight);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  const viewport = gl.kept.viewport;  // [ 'viewport', x, y, width, height ]
  if (viewport) gl.viewport(viewport[1], viewport[2], viewport[3], viewport[4]);
});

// Rows start on 4-byte boundaries, OpenGL's default unpack alignment.
constexpr int kUnpackAlignment = 4;

extern "C" {

void glPixelZoom(GLfloat zoomX, GLfloat zoomY) {
  if (CurrentGl == nullptr) return;
  CurrentGl->zoomX = zoomX;
  CurrentGl->zoomY = zoomY;
}

// Only RGB bytes and positive zooms are drawn; the program uses nothing else.
void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
  if (CurrentGl == nullptr || format != GL_RGB || type != GL_UNSIGNED_BYTE || pixels == nullptr) return;
  if (width <= 0 || height <= 0 || CurrentGl->zoomX <= 0.0f || CurrentGl->zoomY <= 0.0f) return;
  const int rowBytes = (width * 3 + kUnpackAlignment - 1) / kUnpackAlignment * kUnpackAlignment;
  const int byteCount = rowBytes * (height - 1) + width * 3;
  DrawPixelRectangle(width, height, CurrentGl->zoomX, CurrentGl->zoomY, pixels, byteCount);
}

}  // extern "C"
