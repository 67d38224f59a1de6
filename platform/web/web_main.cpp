// The program in a web page: the same WinMain, started when the page has
// loaded. When it returns, its window is gone, and the page says so, and
// why it showed nothing when the browser gave it no WebGL.
#include <emscripten.h>

#include "platform/web/web_focus.h"
#include "platform/web/web_input.h"
#include "platform/web/web_screen.h"
#include "platform/win32_subset.h"

// The ended page takes the focus on its one button, and a screen reader is
// told, in its own time, that the demo ended and how to start it again.
EM_JS(void, ShowEndedPage, (), {
  Module.ended = true;
  document.getElementById('ended').hidden = false;
  document.getElementById('no-webgl').hidden = !Module.noWebGL;
  document.getElementById('touch-keys').hidden = true;
  const again = document.querySelector('#ended button');
  again.focus({preventScroll : true});
  document.getElementById('ended-said').textContent =
    'The demo has ended. The button Start it again, which has the focus, runs it once more.';
});

int main() {
  StartPageScreen(kStartWindowWidth, kStartWindowHeight);
  ListenToPageInput();
  KeepFocusInPage();
  char commandLine[] = "";
  const int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOW);
  ShowEndedPage();
  return result;
}
