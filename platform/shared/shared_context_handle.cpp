// The rendering context's handle: like the window's, a number never given
// out twice, so that a handle that outlived its context finds nothing.
#include "platform/shared/shared_layer.h"

static bool ContextHeld = false;
static uintptr_t ContextHandle = 0;
static uintptr_t NextContextHandle = 0x100000;

HGLRC OpenContextHandle() {
  ContextHeld = true;
  ContextHandle = NextContextHandle++;
  return reinterpret_cast<HGLRC>(ContextHandle);
}

void CloseContextHandle() {
  ContextHeld = false;
  ContextHandle = 0;
}

bool HasContext() { return ContextHeld; }

bool IsTheContext(HGLRC renderContext) {
  const uintptr_t handle = reinterpret_cast<uintptr_t>(renderContext);
  return ContextHeld && handle != 0 && ContextHandle == handle;
}
