// Pixel formats, rendering contexts and the buffer swap.
#include "platform/windows_api.h"
#include "tests/recording_platform/call_text.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

extern "C" {

int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor) {
  RecordCall("ChoosePixelFormat(%s, %s)", HandleText(deviceContext).c_str(), PixelFormatText(descriptor).c_str());
  // Zero is the failure value, so a script wanting success needs a non-zero pixelFormatIndex.
  return ScriptedToFail("ChoosePixelFormat") ? 0 : PlatformScript.pixelFormatIndex;
}

BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
  RecordCall("SetPixelFormat(%s, %d, %s)", HandleText(deviceContext).c_str(), format,
             PixelFormatText(descriptor).c_str());
  return ScriptedToFail("SetPixelFormat") ? FALSE : TRUE;
}

BOOL WINAPI SwapBuffers(HDC deviceContext) {
  RecordCall("SwapBuffers(%s)", HandleText(deviceContext).c_str());
  // Counts every call, including one with a null device context that then returns FALSE.
  ++PlatformState.swaps;
  return deviceContext != nullptr ? TRUE : FALSE;
}

HGLRC WINAPI wglCreateContext(HDC deviceContext) {
  RecordCall("wglCreateContext(%s)", HandleText(deviceContext).c_str());
  if (ScriptedToFail("wglCreateContext") || deviceContext == nullptr) return nullptr;
  // The counter moves only on success, so a failed creation uses up no number: the first context
  // made is 0x3001 even after failures.
  return RecordedRenderContext(++PlatformState.contextsCreated);
}

BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC renderContext) {
  RecordCall("wglMakeCurrent(%s, %s)", HandleText(deviceContext).c_str(), HandleText(renderContext).c_str());
  // A scripted failure leaves the current context as it was.
  if (ScriptedToFail("wglMakeCurrent")) return FALSE;
  // Releasing with null, null takes this same path: it stores null and returns TRUE. The handles
  // are not checked against those given out.
  PlatformState.currentContext = renderContext;
  return TRUE;
}

// A context deleted while current stops being current.
BOOL WINAPI wglDeleteContext(HGLRC renderContext) {
  RecordCall("wglDeleteContext(%s)", HandleText(renderContext).c_str());
  if (ScriptedToFail("wglDeleteContext") || renderContext == nullptr) return FALSE;
  // Deleting some other context leaves the current one in place.
  if (PlatformState.currentContext == renderContext) PlatformState.currentContext = nullptr;
  return TRUE;
}

}  // extern "C"
