// The program in a web page: the same WinMain, started when the page has
// loaded. When it returns, its window is gone, and the page says so.
#include <emscripten.h>

#include "platform/web/web_input.h"
#include "platform/win32_subset.h"

EM_JS(void, ShowEndedPage, (), { document.getElementById('ended').hidden = false; });

int main() {
  ListenToPageInput();
  char commandLine[] = "";
  const int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOW);
  ShowEndedPage();
  return result;
}
