// Choosing among the screen's frame-buffer configurations the one that comes
// closest to a pixel-format descriptor.
#include "platform/x11/x11_pixel_format.h"

#include <vector>

#include "platform/x11/x11_display.h"

// What a configuration offers, in the descriptor's terms.
struct FormatTraits {
  bool usable;  // RGBA, for windows, with an X visual of its own
  bool doubleBuffered;
  int colourBits;  // red, green and blue, without alpha, as Windows counts them
  int alphaBits;
  int depthBits;
  int stencilBits;
  int accumBits;
  int auxBuffers;
  int caveat;  // 0 none, 1 slow, 2 not conformant
  int samples;
  VisualID visual;
  bool onScreenDepth;  // the visual has the screen's own depth
};

// How close a format comes to a request, field by field in order of weight:
// the lower score is the closer format.
constexpr int kScoreFields = 14;

static int Attribute(GLXFBConfig config, int attribute) {
  int value = 0;
  glXGetFBConfigAttrib(X11.display, config, attribute, &value);
  return value;
}

static FormatTraits ReadTraits(GLXFBConfig config) {
  FormatTraits traits = {};
  const int visualType = Attribute(config, GLX_X_VISUAL_TYPE);
  traits.visual = static_cast<VisualID>(Attribute(config, GLX_VISUAL_ID));
  traits.usable = (Attribute(config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0 &&
                  (Attribute(config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) != 0 &&
                  Attribute(config, GLX_X_RENDERABLE) != 0 && Attribute(config, GLX_LEVEL) == 0 && traits.visual != 0 &&
                  (visualType == GLX_TRUE_COLOR || visualType == GLX_DIRECT_COLOR);
  if (!traits.usable) return traits;
  traits.doubleBuffered = Attribute(config, GLX_DOUBLEBUFFER) != 0;
  traits.colourBits =
      Attribute(config, GLX_RED_SIZE) + Attribute(config, GLX_GREEN_SIZE) + Attribute(config, GLX_BLUE_SIZE);
  traits.alphaBits = Attribute(config, GLX_ALPHA_SIZE);
  traits.depthBits = Attribute(config, GLX_DEPTH_SIZE);
  traits.stencilBits = Attribute(config, GLX_STENCIL_SIZE);
  traits.accumBits = Attribute(config, GLX_ACCUM_RED_SIZE) + Attribute(config, GLX_ACCUM_GREEN_SIZE) +
                     Attribute(config, GLX_ACCUM_BLUE_SIZE) + Attribute(config, GLX_ACCUM_ALPHA_SIZE);
  traits.auxBuffers = Attribute(config, GLX_AUX_BUFFERS);
  const int caveat = Attribute(config, GLX_CONFIG_CAVEAT);
  traits.caveat = caveat == GLX_SLOW_CONFIG ? 1 : caveat == GLX_NON_CONFORMANT_CONFIG ? 2 : 0;
  traits.samples = Attribute(config, GLX_SAMPLES);
  XVisualInfo* visual = glXGetVisualFromFBConfig(X11.display, config);
  traits.onScreenDepth = visual != nullptr && visual->depth == DefaultDepth(X11.display, X11.screen);
  if (visual != nullptr) XFree(visual);
  return traits;
}

// The server's configurations do not change while the connection lasts, so
// they are read once: weighing them all anew took tens of milliseconds, and
// a held scale key reopens the window in every frame.
static GLXFBConfig* Configs = nullptr;
static std::vector<FormatTraits> Formats;

static bool LoadFormats() {
  if (Configs != nullptr) return true;
  if (X11.display == nullptr) return false;
  int count = 0;
  Configs = glXGetFBConfigs(X11.display, X11.screen, &count);
  if (Configs == nullptr) return false;
  Formats.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) Formats[static_cast<size_t>(i)] = ReadTraits(Configs[i]);
  return true;
}

static int Shortfall(int offered, int wanted) { return offered < wanted ? wanted - offered : 0; }
static int Excess(int offered, int wanted) { return offered > wanted ? offered - wanted : 0; }

// First what no request asks for but every window wants (a conformant,
// fast format on the screen's own depth, without multisampling), then how
// far each wish falls short, then how far the format goes beyond it.
static void ScoreFormat(const FormatTraits& traits, const PIXELFORMATDESCRIPTOR& request, int score[kScoreFields]) {
  const int fields[kScoreFields] = {
      traits.caveat,
      traits.onScreenDepth ? 0 : 1,
      traits.samples,
      Shortfall(traits.colourBits, request.cColorBits),
      Shortfall(traits.alphaBits, request.cAlphaBits),
      Shortfall(traits.stencilBits, request.cStencilBits),
      Shortfall(traits.accumBits, request.cAccumBits),
      Shortfall(traits.auxBuffers, request.cAuxBuffers),
      Excess(traits.colourBits, request.cColorBits),
      Excess(traits.depthBits, request.cDepthBits),
      Excess(traits.alphaBits, request.cAlphaBits),
      Excess(traits.stencilBits, request.cStencilBits),
      Excess(traits.accumBits, request.cAccumBits),
      Excess(traits.auxBuffers, request.cAuxBuffers),
  };
  for (int i = 0; i < kScoreFields; ++i) score[i] = fields[i];
}

static bool ScoresLower(const int a[kScoreFields], const int b[kScoreFields]) {
  for (int i = 0; i < kScoreFields; ++i) {
    if (a[i] != b[i]) return a[i] < b[i];
  }
  return false;
}

// Only RGBA formats exist here; double buffering is had exactly as asked,
// and the depth buffer has at least the bits asked for. Of equally close
// formats the first in the server's order wins.
int ClosestPixelFormat(const PIXELFORMATDESCRIPTOR& request) {
  if (request.iPixelType != PFD_TYPE_RGBA || !LoadFormats()) return 0;
  const bool wantDoubleBuffer = (request.dwFlags & PFD_DOUBLEBUFFER) != 0;
  int best = 0;
  int bestScore[kScoreFields] = {};
  for (size_t i = 0; i < Formats.size(); ++i) {
    const FormatTraits& traits = Formats[i];
    if (!traits.usable || traits.doubleBuffered != wantDoubleBuffer || traits.depthBits < request.cDepthBits) continue;
    int score[kScoreFields];
    ScoreFormat(traits, request, score);
    if (best == 0 || ScoresLower(score, bestScore)) {
      best = static_cast<int>(i) + 1;
      for (int k = 0; k < kScoreFields; ++k) bestScore[k] = score[k];
    }
  }
  return best;
}

GLXFBConfig PixelFormatConfig(int format) {
  if (!LoadFormats() || format < 1 || static_cast<size_t>(format) > Formats.size()) return nullptr;
  return Formats[static_cast<size_t>(format) - 1].usable ? Configs[format - 1] : nullptr;
}

VisualID PixelFormatVisual(int format) {
  return PixelFormatConfig(format) != nullptr ? Formats[static_cast<size_t>(format) - 1].visual : 0;
}

VisualID DefaultWindowVisual() {
  static VisualID chosen = 0;
  if (chosen != 0) return chosen;
  PIXELFORMATDESCRIPTOR usual = {};
  usual.nSize = sizeof usual;
  usual.nVersion = 1;
  usual.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  usual.iPixelType = PFD_TYPE_RGBA;
  usual.cColorBits = static_cast<BYTE>(DefaultDepth(X11.display, X11.screen));
  usual.cDepthBits = 1;  // any depth buffer, the smallest offered
  chosen = PixelFormatVisual(ClosestPixelFormat(usual));
  if (chosen == 0) chosen = XVisualIDFromVisual(DefaultVisual(X11.display, X11.screen));
  return chosen;
}
