// The moves the tests make, as each protocol spells them. The DevTools
// protocol takes a key by its DOM key and code with the Windows virtual-key
// code; WebDriver, classic and BiDi alike, by the character it stands for
// the key with, in the actions of an input source that keeps its keys and
// buttons held between one request and the next.
'use strict';

const kKeys = {
  Tab: { code: 'Tab', keyCode: 9, webDriver: '\uE004' },
  Enter: { code: 'Enter', keyCode: 13, webDriver: '\uE006', text: '\r' },  // WebDriver's Return: its Enter is the keypad's
  Shift: { code: 'ShiftLeft', keyCode: 16, webDriver: '\uE008', modifier: 8 },
  Escape: { code: 'Escape', keyCode: 27, webDriver: '\uE00C' },
  F1: { code: 'F1', keyCode: 112, webDriver: '\uE031' },
  F3: { code: 'F3', keyCode: 114, webDriver: '\uE033' },
  F5: { code: 'F5', keyCode: 116, webDriver: '\uE035' },
  m: { code: 'KeyM', keyCode: 77, webDriver: 'm' },
};

function keyNamed(key) {
  if (!kKeys[key]) throw new Error(`no key ${key} in the harness's table`);
  return kKeys[key];
}

// type: 'down' or 'up'. The protocol keeps no modifier held between
// events: `modifiers` are the bits of those held, which the caller keeps,
// and a key that types a character brings it, as a key that activates a
// focused button must.
function devToolsKeyEvent(type, key, modifiers = 0) {
  const { code, keyCode, text } = keyNamed(key);
  const typed = type === 'down' && text ? { text } : {};
  return { type: type === 'down' ? 'keyDown' : 'keyUp', key, code, windowsVirtualKeyCode: keyCode, modifiers, ...typed };
}

// The modifier bit a key holds, or 0.
const modifierOf = (key) => keyNamed(key).modifier || 0;

function webDriverKey(type, key) {
  const action = { type: type === 'down' ? 'keyDown' : 'keyUp', value: keyNamed(key).webDriver };
  return [{ type: 'key', id: 'keyboard', actions: [action] }];
}

const mouse = (actions) => [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }];
const moveTo = (x, y) => ({ type: 'pointerMove', x, y, origin: 'viewport', duration: 0 });

function webDriverPointerMove(x, y) {
  return mouse([moveTo(x, y)]);
}

// A button pressed or released at a place, the pointer moved there first.
function webDriverButton(type, button, x, y) {
  const number = { left: 0, right: 2 }[button];
  return mouse([moveTo(x, y), { type: type === 'down' ? 'pointerDown' : 'pointerUp', button: number }]);
}

// A WebDriver engine's pointer, key and button operations, `perform(list)`
// sending the input sources' actions as its protocol does.
function webDriverMoves(perform) {
  return {
    async movePointer(x, y) {
      await perform(webDriverPointerMove(x, y));
    },
    key: (type, key) => perform(webDriverKey(type, key)),
    button: (type, button, x, y) => perform(webDriverButton(type, button, x, y)),
  };
}

module.exports = { devToolsKeyEvent, modifierOf, webDriverMoves };
