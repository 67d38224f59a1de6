// OpenGL and GLU, recorded.
#include "platform/gl_api.h"
#include "tests/recording_platform/recorder.h"

extern "C" {

void APIENTRY glClear(GLbitfield mask) { RecordCall("glClear(0x%x)", mask); }

}  // extern "C"
