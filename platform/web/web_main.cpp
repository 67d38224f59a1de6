// The program in a web page: the same WinMain, started when the page has
// loaded. When it returns, its window is gone, and the page says so, and
// why it showed nothing when the browser gave it no WebGL.
#include <emscripten.h>

#include "platform/web/web_input.h"
#include "platform/web/web_screen.h"
#include "platform/win32_subset.h"

EM_JS(void, ShowEndedPage, (), {
  Module.ended = true;
  document.getElementById('ended').hidden = false;
  document.getElementById('no-webgl').hidden = !Module.noWebGL;
  document.getElementById('touch-keys').hidden = true;
});

int main() {
  StartPageScreen(kStartWindowWidth, kStartWindowHeight);
  ListenToPageInput();
  char commandLine[] = "";
  const int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOW);
  ShowEndedPage();
  return result;
}
