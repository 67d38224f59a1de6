// Tab would take the focus out of the page once it passed the page's last
// control, to the browser's toolbar, and with it the keys: Esc would no
// longer end the demo, F5 would reload and F1 open the browser's help. So
// Tab and Shift+Tab go round what the page shows that takes the focus (the
// window, then the touch keys; an open message box's button alone; on the
// ended page, its button) and never leave it. The browser's own ways out
// of a page (F6, Ctrl+L) stay.
#include "platform/web/web_focus.h"

#include <emscripten.h>

EM_JS(void, ListenForTab, (), {
  const shownControls = () => {
    const box = document.querySelector('dialog[open]');
    const candidates = box ? box.querySelectorAll('button') : document.querySelectorAll('canvas.shown, #touch-keys button, #ended button');
    return [...candidates].filter((element) => element.getClientRects().length > 0);
  };
  addEventListener('keydown', (event) => {
    if (event.code != 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    const controls = shownControls();
    if (controls.length == 0) return;
    const at = controls.indexOf(document.activeElement);
    const step = event.shiftKey ? controls.length - 1 : 1;
    const next = at < 0 ? (event.shiftKey ? controls.length - 1 : 0) : (at + step) % controls.length;
    controls[next].focus({preventScroll : true});
  }, true);
});

void KeepFocusInPage() { ListenForTab(); }
