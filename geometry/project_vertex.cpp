#include "geometry/project_vertex.h"

#include <limits>

#include "app/scene.h"

constexpr float kProjectionDistance = 200.0f;
constexpr float kProjectionScale = 100.0f;

int32_t TruncateToInt32(float value) {
  // -2^31 itself is in range; 2^31 is the first value above it. The negated
  // test also catches NaN.
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Divide first, then scale: the order decides the truncation at the edges
// (21 / -20 * 100 gives -104, not -105).
void ProjectVertex(int32_t slot, int32_t index) {
  Vertex& vertex = SlotVertex(slot, index);
  const float depth = vertex.tz - kProjectionDistance;
  vertex.sx = TruncateToInt32(vertex.tx / depth * kProjectionScale);
  vertex.sy = TruncateToInt32(vertex.ty / -depth * kProjectionScale);
}
