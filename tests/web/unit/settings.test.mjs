import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import {
  escapeHtml, failureMessage, failureText, keyFromCode, shortcutGlyphs, thumbnailKey, toAccelerator,
} from '../../../web/assets/settings.js';

const press = (code, held = '') => ({
  code,
  metaKey: held.includes('cmd'),
  ctrlKey: held.includes('ctrl'),
  altKey: held.includes('alt'),
  shiftKey: held.includes('shift'),
});

describe('toAccelerator', () => {
  // code, modifiers held, expected result
  const cases = [
    ['KeyD', 'cmd shift', { ok: true, accelerator: 'CommandOrControl+Shift+D' }],
    ['KeyK', 'ctrl alt cmd', { ok: true, accelerator: 'CommandOrControl+Control+Alt+K' }],
    ['F5', 'alt', { ok: true, accelerator: 'Alt+F5' }],
    ['F12', 'ctrl', { ok: true, accelerator: 'Control+F12' }],
    ['Digit7', 'ctrl shift', { ok: true, accelerator: 'Control+Shift+7' }],
    ['Space', 'alt', { ok: true, accelerator: 'Alt+Space' }],
    ['ArrowLeft', 'cmd', { ok: true, accelerator: 'CommandOrControl+ArrowLeft' }],
    ['KeyA', 'shift', { ok: false, error: 'needsModifier' }],
    ['KeyA', '', { ok: false, error: 'needsModifier' }],
    ['Tab', '', { ok: false, error: 'unsupportedKey' }],
    ['Tab', 'cmd shift', { ok: false, error: 'unsupportedKey' }],
    ['F13', 'cmd', { ok: false, error: 'unsupportedKey' }],
    ['Numpad1', 'cmd', { ok: false, error: 'unsupportedKey' }],
    ['Comma', 'ctrl', { ok: false, error: 'unsupportedKey' }],
    ['Slash', 'alt', { ok: false, error: 'unsupportedKey' }],
    ['Enter', 'cmd', { ok: false, error: 'unsupportedKey' }],
    ['ShiftLeft', 'shift', { ok: false, error: 'modifierOnly' }],
    ['ShiftRight', 'shift', { ok: false, error: 'modifierOnly' }],
    ['MetaLeft', 'cmd', { ok: false, error: 'modifierOnly' }],
    ['OSRight', '', { ok: false, error: 'modifierOnly' }],
    ['ControlLeft', 'ctrl', { ok: false, error: 'modifierOnly' }],
    ['AltRight', 'alt', { ok: false, error: 'modifierOnly' }],
  ];
  for (const [code, held, expected] of cases) {
    test(`${held || 'no modifier'} + ${code}`, () => {
      assert.deepEqual(toAccelerator(press(code, held)), expected);
    });
  }
});

describe('keyFromCode', () => {
  test('names letters, digits, F1 to F12, Space and the arrows', () => {
    const named = [
      ['KeyA', 'A'], ['KeyZ', 'Z'], ['Digit0', '0'], ['Digit9', '9'], ['F1', 'F1'], ['F9', 'F9'],
      ['F10', 'F10'], ['F12', 'F12'], ['Space', 'Space'], ['ArrowUp', 'ArrowUp'], ['ArrowDown', 'ArrowDown'],
      ['ArrowLeft', 'ArrowLeft'], ['ArrowRight', 'ArrowRight'],
    ];
    for (const [code, key] of named) assert.equal(keyFromCode(code), key, code);
  });

  test('refuses every other code, typed characters included', () => {
    const refused = [
      'F0', 'F13', 'F24', 'F123', 'Numpad0', 'Numpad9', 'NumpadAdd', 'Comma', 'Period', 'Minus', 'Equal',
      'BracketLeft', 'Backquote', 'Tab', 'Enter', 'Backspace', 'Delete', 'Escape', 'CapsLock', 'Keya', 'KeyAB',
      'a', 'A', 'D', '1', '', 'IntlBackslash',
    ];
    for (const code of refused) assert.equal(keyFromCode(code), null, code);
  });
});

describe('shortcutGlyphs', () => {
  // The same cases as the native glyph label's tests: both must agree.
  const cases = [
    ['CommandOrControl+Shift+D', '⇧⌘D'],
    ['Shift+CommandOrControl+D', '⇧⌘D'],
    ['Control+Alt+ArrowLeft', '⌃⌥←'],
    ['Alt+Space', '⌥Space'],
    ['Option+Ctrl+Super+Shift+ArrowUp', '⌃⌥⇧⌘↑'],
    ['Cmd+Command+ArrowDown', '⌘↓'],
    ['Control+ArrowRight', '⌃→'],
    ['commandorcontrol+shift+d', 'd'],
    ['CommandOrCtrl+Shift+D', '⇧D'],
    ['CmdOrControl+Shift+D', '⇧D'],
    ['CmdOrCtrl+Shift+D', '⇧⌘D'],
    [' CommandOrControl + Shift + D ', ' D '],
    ['Control+Up', '⌃Up'],
    ['F5', 'F5'],
    ['ArrowUp', '↑'],
    ['', ''],
    ['CommandOrControl+', '⌘'],
    ['CommandOrControl+Control+Alt+K', '⌃⌥⌘K'],
  ];
  for (const [text, label] of cases) {
    test(JSON.stringify(text), () => assert.equal(shortcutGlyphs(text), label));
  }

  test('a name of the prototype chain is no glyph', () => {
    assert.equal(shortcutGlyphs('Alt+constructor'), '⌥constructor');
  });
});

describe('escapeHtml', () => {
  test('escapes & < > and the double quote, nothing else', () => {
    assert.equal(escapeHtml('a < b & "c" > d'), 'a &lt; b &amp; &quot;c&quot; &gt; d');
    assert.equal(escapeHtml("it's ⌘ é"), "it's ⌘ é");
    assert.equal(escapeHtml('&amp;'), '&amp;amp;');
    assert.equal(escapeHtml(''), '');
  });
});

describe('thumbnailKey', () => {
  test('ends with the separator when nothing is worn', () => {
    assert.equal(thumbnailKey('feliz', { color: 'amarelo', accessories: [] }), 'feliz|amarelo|');
  });

  test('lists the worn ids in list order, without blanks', () => {
    assert.equal(thumbnailKey('feliz', { color: 'amarelo', accessories: ['coroa', 'laco'] }), 'feliz|amarelo|coroa,laco');
    assert.equal(thumbnailKey('sono', { color: 'preto', accessories: ['laco', 'coroa'] }), 'sono|preto|laco,coroa');
  });
});

describe('failure texts', () => {
  test('the message of an error value, else the text form', () => {
    assert.equal(failureMessage({ kind: 'reserved', field: 'toggleChase', message: 'Não.' }), 'Não.');
    assert.equal(failureMessage('comando desconhecido'), 'comando desconhecido');
    assert.equal(failureMessage({ kind: 'x', message: null }), '{"kind":"x","message":null}');
    // Shown to the user: an Error's message, without the English "Error:".
    assert.equal(failureText(new Error('ponte ausente')), 'ponte ausente');
    assert.equal(failureMessage(new TypeError('falhou')), 'falhou');
  });
});

describe('settings.html', () => {
  test('declares language, charset, viewport and title, loads its three files and holds only the empty root', async () => {
    const { readFile } = await import('node:fs/promises');
    const html = await readFile(new URL('../../../web/settings.html', import.meta.url), 'utf8');
    assert.match(html, /<html lang="pt-BR">/);
    assert.match(html, /<meta charset="UTF-8" \/>/);
    assert.match(html, /<meta name="viewport" content="width=device-width, initial-scale=1.0" \/>/);
    assert.match(html, /<title>Lumbo — Configurações<\/title>/);
    assert.match(html, /<script type="module" crossorigin src="\/assets\/settings.js"><\/script>/);
    assert.match(html, /<link rel="modulepreload" crossorigin href="\/assets\/sprites.js" \/>/);
    assert.match(html, /<link rel="stylesheet" crossorigin href="\/assets\/settings.css" \/>/);
    assert.match(html, /<body>\s*<main id="app"><\/main>\s*<\/body>/);
    // The policy admits no inline script; the page carries no inline style or policy of its own either.
    assert.equal((html.match(/<script/g) ?? []).length, 1);
    assert.doesNotMatch(html, /<style|style=|http-equiv/i);
  });
});
