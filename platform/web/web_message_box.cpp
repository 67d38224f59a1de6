// MessageBoxA: a modal dialog in the page with the caption, the text and an
// OK button, and the same "CAPTION: text" line on the browser's console. The
// program waits, suspended, until the dialog is dismissed, as on the desktop.
#include <emscripten.h>

#include "platform/win32_subset.h"

// OK is focused, so Enter or the space bar dismisses the box as a click on
// it does. Esc does not: the program's key never reaches the browser.
EM_ASYNC_JS(void, ShowPageMessageBox, (const char* caption, const char* text), {
  const captionText = UTF8ToString(caption);
  const bodyText = UTF8ToString(text);
  console.log(captionText + ': ' + bodyText);
  const dialog = document.createElement('dialog');
  const heading = document.createElement('h2');
  heading.id = 'message-box-caption';
  heading.textContent = captionText;
  const message = document.createElement('p');
  message.textContent = bodyText;
  const form = document.createElement('form');
  form.method = 'dialog';
  const ok = document.createElement('button');
  ok.textContent = 'OK';
  form.append(ok);
  dialog.append(heading, message, form);
  dialog.setAttribute('aria-labelledby', heading.id);
  document.querySelector('main').append(dialog);
  const closed = new Promise((resolve) => dialog.addEventListener('close', resolve));
  dialog.showModal();
  ok.focus();
  await closed;
  dialog.remove();
});

// Only MB_OK boxes are asked for, so the answer is always OK.
int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
  ShowPageMessageBox(caption != nullptr ? caption : "Error", text != nullptr ? text : "");
  return IDOK;
}
