import { test, before, after, afterEach, describe } from 'node:test';
import assert from 'node:assert/strict';
import { startBrowserHarness } from '../harness/browser.js';
import { defaults, settingsView } from '../settings-harness/settings-view.js';

const dragRefusal = {
  kind: 'accessibilityRequired',
  message: 'Para mexer no mouse de verdade, o Lumbo precisa da permissão de Acessibilidade.',
};
const noModifierHint = 'Use pelo menos Ctrl, Alt ou ⌘ junto com a tecla.';
const badKeyHint = 'Essa tecla não pode ser usada. Use letras, números, F1–F12, espaço ou setas.';
const grantedNote = 'Pronto! Se o arrasto não funcionar, saia e abra o Lumbo de novo.';

let harness;
let opened = [];
before(async () => { harness = await startBrowserHarness(); });
after(async () => { await harness?.close(); });
afterEach(async () => {
  await Promise.all(opened.map(({ page }) => page.close()));
  opened = [];
});

// Opens the page on `view` and waits for its start-up to finish.
async function open(view = settingsView(), { bridge = {}, clock = false, address = '/settings.html' } = {}) {
  const session = await harness.open(address, {
    bridge: { ...bridge, answers: { get_settings_view: view, ...bridge.answers } },
    clock,
    viewport: { width: 460, height: 720 },
  });
  opened.push(session);
  if (!bridge.failures && !bridge.hold) {
    await session.page.waitForFunction(() => fakeBridge.listenerCount('settings:goto') === 1);
  }
  return session;
}

const calls = (page) => page.evaluate(() => fakeBridge.calls
  .filter((call) => !call.name.startsWith('bridge:'))
  .map((call) => [call.name, call.args]));
const commandNames = async (page) => (await calls(page)).map(([name]) => name);
const emit = (page, event, payload) => page.evaluate(([e, p]) => fakeBridge.emit(e, p), [event, payload]);
const setAnswer = (page, name, value) => page.evaluate(([n, v]) => fakeBridge.setAnswer(n, v), [name, value]);
const setFailure = (page, name, value) => page.evaluate(([n, v]) => fakeBridge.setFailure(n, v), [name, value]);
const waitForCall = (page, name, count = 1) => page.waitForFunction(
  ([n, c]) => fakeBridge.callsOf(n).length >= c, [name, count],
);
const selected = (page, attribute) => page.$$eval(`.mood.on[${attribute}]`, (tiles, a) => tiles.map((t) => t.getAttribute(a)), attribute);
const texts = (page, selector) => page.$$eval(selector, (nodes) => nodes.map((node) => node.textContent));
const rowErrors = (page) => page.$$eval('.row', (rows) => rows.map((row) => row.querySelector('.err')?.textContent ?? null));
const keyCaps = (page) => page.$$eval('.row kbd', (caps) => caps.map((cap) => [cap.className, cap.textContent]));

describe('start-up', () => {
  test('fetches the view, subscribes to both events and draws the eight sections in order', async () => {
    const { page, errors } = await open(settingsView({ config: { mood: 'sono', color: 'menta', accessories: ['coroa'] } }));
    assert.deepEqual(await page.evaluate(() => fakeBridge.calls.map((call) => [call.name, call.args.event ?? null])), [
      ['get_settings_view', null],
      ['bridge:listen', 'settings:changed'],
      ['bridge:listen', 'settings:goto'],
    ]);
    assert.equal(await page.title(), 'Lumbo — Configurações');
    assert.deepEqual(await texts(page, 'h1'), ['Lumbo']);
    assert.deepEqual(await page.$$eval('#app > section', (sections) => sections.map((s) => [
      s.firstElementChild.tagName, s.firstElementChild.textContent, s.id,
    ])), [
      ['H2', 'Humor', ''],
      ['H2', 'Cor', ''],
      ['H2', 'Acessórios', ''],
      ['H2', 'Passeio', ''],
      ['H2', 'Atalhos', ''],
      ['H2', 'Arrastar o mouse', ''],
      ['H2', 'Permissão de Acessibilidade', 'accessibility'],
    ]);
    assert.deepEqual(await page.$$eval('[data-mood]', (tiles) => tiles.map((t) => [t.dataset.mood, t.textContent])), [
      ['feliz', 'Feliz'], ['raiva', 'Com raiva'], ['triste', 'Triste'], ['sozinho', 'Sozinho'], ['sono', 'Com sono'],
    ]);
    assert.equal(await page.$$eval('[data-color]', (tiles) => tiles.length), 15);
    assert.equal(await page.$$eval('[data-acc]', (tiles) => tiles.length), 12);
    assert.deepEqual(await selected(page, 'data-mood'), ['sono']);
    assert.deepEqual(await selected(page, 'data-color'), ['menta']);
    assert.deepEqual(await selected(page, 'data-acc'), ['coroa']);
    assert.deepEqual(await page.$$eval('.mood', (tiles) => [...new Set(tiles.map((t) => t.getAttribute('aria-pressed')))]), ['false', 'true']);
    const picture = await page.$eval('[data-color="preto"] img', (img) => [img.src.slice(0, 22), img.width, img.height, img.alt]);
    assert.deepEqual(picture, ['data:image/png;base64,', 64, 64, '']);
    assert.deepEqual(await texts(page, '.row strong'), ['Perseguir o cursor', 'Trocar de humor']);
    assert.deepEqual(await keyCaps(page), [['', '⇧⌘D'], ['', '⇧⌘M']]);
    assert.match(await page.textContent('#accessibility'), /o macOS pede a permissão de Acessibilidade\. O Lumbo só usa/);
    assert.equal(await page.$$eval('[data-access]', (buttons) => buttons.length), 1);
    assert.deepEqual(errors, []);
  });

  test('tile pictures are drawn once per distinct key', async () => {
    const { page } = await open();
    const before = await page.$eval('[data-acc="laco"] img', (img) => img.src);
    await emit(page, 'settings:changed', settingsView({ config: { freeRoam: true } }));
    assert.equal(await page.$eval('[data-acc="laco"] img', (img) => img.src), before);
    // The feliz tile of the mood row and the amarelo colour tile share a key.
    assert.equal(await page.$eval('[data-mood="feliz"] img', (img) => img.src),
      await page.$eval('[data-color="amarelo"] img', (img) => img.src));
    assert.notEqual(before, await page.$eval('[data-acc="coroa"] img', (img) => img.src));
  });

  test('a failed fetch shows the failure as text', async () => {
    const { page } = await open(settingsView(), { bridge: { failures: { get_settings_view: '<b>sem ponte</b> & "x"' } } });
    await page.waitForFunction(() => document.getElementById('app').textContent !== '');
    assert.equal(await page.textContent('#app'), 'Erro ao carregar: <b>sem ponte</b> & "x"');
    assert.equal(await page.$$eval('#app *', (nodes) => nodes.length), 0);
    assert.deepEqual(await page.evaluate(() => fakeBridge.names()), ['get_settings_view']);
  });

  test('without the bridge the page says so in Portuguese, with no English error name', async () => {
    const { page } = await harness.open('/settings.html', { bridge: null });
    await page.waitForFunction(() => document.getElementById('app').textContent !== '');
    assert.equal(await page.textContent('#app'), 'Erro ao carregar: ponte IPC do Lumbo ausente');
    await page.close();
  });

  test('a failed subscription replaces the drawn view with the failure text and stops the poll', async () => {
    const { page } = await open(settingsView(), {
      bridge: { failures: { 'bridge:listen': 'escuta recusada' } }, clock: true,
    });
    await page.waitForFunction(() => document.getElementById('app').textContent.startsWith('Erro'));
    assert.equal(await page.textContent('#app'), 'Erro ao carregar: escuta recusada');
    await page.clock.runFor(4000);
    assert.deepEqual(await page.evaluate(() => fakeBridge.names()), ['get_settings_view', 'bridge:listen']);
  });

  test('the root stays empty and clicks do nothing until the first view is applied', async () => {
    const { page } = await open(settingsView(), { bridge: { hold: ['get_settings_view'] } });
    await page.waitForFunction(() => fakeBridge.pending('get_settings_view') === 1);
    await page.evaluate(() => document.getElementById('app').click());
    assert.equal(await page.innerHTML('#app'), '');
    await page.evaluate(() => fakeBridge.release('get_settings_view'));
    await page.waitForFunction(() => fakeBridge.listenerCount('settings:goto') === 1);
    assert.equal(await page.$$eval('#app > section', (sections) => sections.length), 7);
    assert.deepEqual(await commandNames(page), ['get_settings_view']);
  });
});

describe('style sheet', () => {
  test('the last note of a section keeps its 8 px margin below', async () => {
    const { page } = await open();
    const lastNotes = await page.$$eval('#app > section', (sections) => sections
      .filter((section) => section.lastElementChild.classList.contains('note'))
      .map((section) => [section.firstElementChild.textContent, getComputedStyle(section.lastElementChild).marginBottom]));
    assert.deepEqual(lastNotes, [['Humor', '8px'], ['Arrastar o mouse', '8px']]);
  });
});

describe('tiles and options', () => {
  test('each kind of tile sends its command, and the page redraws only when the view is announced', async () => {
    const { page } = await open(settingsView({ config: { accessories: ['coroa'] } }));
    await page.click('[data-mood="raiva"]');
    await page.click('[data-color="azul"]');
    await page.click('[data-acc="laco"] span');
    await page.click('[data-acc="coroa"] img');
    await page.click('[data-acc-clear]');
    await waitForCall(page, 'set_accessories', 3);
    assert.deepEqual((await calls(page)).slice(1), [
      ['set_mood', { mood: 'raiva' }],
      ['set_color', { color: 'azul' }],
      ['set_accessories', { accessories: ['coroa', 'laco'] }],
      ['set_accessories', { accessories: [] }],
      ['set_accessories', { accessories: [] }],
    ]);
    assert.deepEqual(await selected(page, 'data-mood'), ['feliz']);
    assert.deepEqual(await selected(page, 'data-acc'), ['coroa']);
    await emit(page, 'settings:changed', settingsView({ config: { mood: 'raiva', color: 'azul', accessories: ['laco', 'fones'] } }));
    assert.deepEqual(await selected(page, 'data-mood'), ['raiva']);
    assert.deepEqual(await selected(page, 'data-color'), ['azul']);
    assert.deepEqual(await selected(page, 'data-acc'), ['fones', 'laco']);
    // The list comes from the stored view: a second head item is appended, the native side keeps one per slot.
    await page.click('[data-acc="cartola"]');
    await waitForCall(page, 'set_accessories', 4);
    assert.deepEqual((await calls(page)).at(-1), ['set_accessories', { accessories: ['laco', 'fones', 'cartola'] }]);
  });

  test('"Tirar todos os acessórios" is disabled exactly when nothing is worn', async () => {
    const { page } = await open();
    assert.equal(await page.isDisabled('[data-acc-clear]'), true);
    await emit(page, 'settings:changed', settingsView({ config: { accessories: ['flor'] } }));
    assert.equal(await page.isDisabled('[data-acc-clear]'), false);
  });

  test('"Voltar para o canto" is disabled only for a null home', async () => {
    const { page } = await open();
    assert.equal(await page.isDisabled('[data-home-reset]'), true);
    await page.click('[data-home-reset]', { force: true });
    await emit(page, 'settings:changed', settingsView({ config: { home: { x: 0, y: 0 } } }));
    assert.equal(await page.isDisabled('[data-home-reset]'), false);
    await page.click('[data-home-reset]');
    await waitForCall(page, 'reset_home');
    assert.deepEqual((await calls(page)).slice(1), [['reset_home', {}]]);
  });

  test('the free-roam checkbox sends its new state', async () => {
    const { page } = await open();
    await page.click('text=Passear pela tela toda');
    await emit(page, 'settings:changed', settingsView({ config: { freeRoam: true } }));
    assert.equal(await page.isChecked('[data-roam]'), true);
    await page.click('[data-roam]');
    await waitForCall(page, 'set_free_roam', 2);
    assert.deepEqual((await calls(page)).slice(1), [
      ['set_free_roam', { enabled: true }],
      ['set_free_roam', { enabled: false }],
    ]);
  });

  test('a refused drag request unticks the box and keeps its message across redraws', async () => {
    const { page } = await open(settingsView(), { bridge: { failures: { set_drag_enabled: dragRefusal } } });
    await page.click('[data-drag]');
    await page.waitForSelector('p.err');
    assert.deepEqual(await texts(page, 'p.err'), [dragRefusal.message]);
    assert.equal(await page.isChecked('[data-drag]'), false);
    await emit(page, 'settings:changed', settingsView({ config: { mood: 'triste' } }));
    assert.deepEqual(await texts(page, 'p.err'), [dragRefusal.message]);
    assert.equal(await page.isChecked('[data-drag]'), false);
    // With the permission, the next change empties the message; it leaves with the next redraw.
    await setAnswer(page, 'set_drag_enabled', true);
    await page.click('[data-drag]');
    await waitForCall(page, 'set_drag_enabled', 2);
    await emit(page, 'settings:changed', settingsView({ dragEnabled: true }));
    assert.deepEqual(await texts(page, 'p.err'), []);
    assert.equal(await page.isChecked('[data-drag]'), true);
  });

  test('"Abrir Ajustes do Sistema" asks for the permission', async () => {
    const { page } = await open();
    await page.click('[data-access]');
    await waitForCall(page, 'request_accessibility');
    assert.deepEqual((await calls(page)).slice(1), [['request_accessibility', {}]]);
  });

  test('texts from data show "<", "&" and double quotes as text', async () => {
    const odd = 'a <b>negrito</b> & "aspas" \'simples\'';
    const { page } = await open(settingsView({ shortcutStatus: { toggleChase: odd, cycleMood: null } }), {
      bridge: { failures: { set_drag_enabled: { kind: 'accessibilityRequired', message: odd } } },
    });
    assert.deepEqual(await rowErrors(page), [odd, null]);
    await page.click('[data-drag]');
    await page.waitForSelector('p.err');
    assert.deepEqual(await texts(page, 'p.err'), [odd]);
    assert.equal(await page.$$eval('.row b, p.err b', (nodes) => nodes.length), 0);
  });
});

describe('accessibility', () => {
  test('the poll asks every 1500 ms and, once trusted, shows the grant and the note', async () => {
    const { page } = await open(settingsView(), { clock: true });
    await setAnswer(page, 'accessibility_status', { required: true, trusted: false });
    await page.clock.runFor(1499);
    assert.deepEqual(await commandNames(page), ['get_settings_view']);
    await page.clock.runFor(1);
    await waitForCall(page, 'accessibility_status', 1);
    await page.clock.runFor(1500);
    await waitForCall(page, 'accessibility_status', 2);
    await setAnswer(page, 'accessibility_status', { required: true, trusted: true });
    await setAnswer(page, 'get_settings_view', settingsView({ accessibility: { required: true, trusted: true } }));
    await page.clock.runFor(1500);
    await page.waitForSelector('#accessibility .ok');
    assert.deepEqual(await texts(page, '#accessibility p'), ['✅ Permissão concedida.', grantedNote]);
    assert.equal(await page.$$eval('[data-access]', (buttons) => buttons.length), 0);
    await page.clock.runFor(6000);
    assert.deepEqual(await commandNames(page), [
      'get_settings_view', 'accessibility_status', 'accessibility_status', 'accessibility_status', 'get_settings_view',
    ]);
    // The note stays for the life of the page, even when trust is withdrawn.
    await emit(page, 'settings:changed', settingsView());
    assert.deepEqual(await texts(page, '#accessibility .ok'), [grantedNote]);
  });

  test('every applied view restarts the poll, and a grant in an announced view shows no note', async () => {
    const { page } = await open(settingsView(), { clock: true });
    await page.clock.runFor(1000);
    await emit(page, 'settings:changed', settingsView({ config: { mood: 'raiva' } }));
    await page.clock.runFor(1000);
    assert.deepEqual(await commandNames(page), ['get_settings_view']);
    await page.clock.runFor(500);
    await waitForCall(page, 'accessibility_status', 1);
    await emit(page, 'settings:changed', settingsView({ accessibility: { required: true, trusted: true } }));
    assert.deepEqual(await texts(page, '#accessibility p'), ['✅ Permissão concedida.']);
    await page.clock.runFor(5000);
    assert.equal((await commandNames(page)).filter((name) => name === 'accessibility_status').length, 1);
  });

  test('a failed poll is ignored and the next tick asks again', async () => {
    const { page } = await open(settingsView(), { clock: true });
    await setFailure(page, 'accessibility_status', 'falhou');
    await page.clock.runFor(1500);
    await waitForCall(page, 'accessibility_status', 1);
    await page.clock.runFor(1500);
    await waitForCall(page, 'accessibility_status', 2);
  });

  test('"settings:goto" scrolls to the accessibility section and flashes that element for 1600 ms', async () => {
    const { page } = await open(settingsView(), { clock: true });
    await emit(page, 'settings:goto', 'accessibility');
    assert.equal(await page.$eval('#accessibility', (s) => s.classList.contains('flash')), true);
    await page.waitForFunction(() => {
      const box = document.getElementById('accessibility').getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight + 1;
    });
    await page.clock.runFor(1599);
    assert.equal(await page.$eval('#accessibility', (s) => s.classList.contains('flash')), true);
    await page.clock.runFor(1);
    assert.equal(await page.$eval('#accessibility', (s) => s.classList.contains('flash')), false);
    // A redraw puts a fresh section without the class in place of a flashing one.
    await emit(page, 'settings:goto', 'accessibility');
    await emit(page, 'settings:changed', settingsView());
    assert.equal(await page.$eval('#accessibility', (s) => s.classList.contains('flash')), false);
  });

  test('the address\'s section is flashed after start-up; other names do nothing', async () => {
    const { page } = await open(settingsView(), { address: '/settings.html?section=accessibility', clock: true });
    assert.equal(await page.$eval('#accessibility', (s) => s.classList.contains('flash')), true);
    const { page: other } = await open(settingsView(), { address: '/settings.html?section=atalhos', clock: true });
    assert.equal(await other.$$eval('.flash', (nodes) => nodes.length), 0);
    await emit(other, 'settings:goto', 'Atalhos');
    assert.equal(await other.$$eval('.flash', (nodes) => nodes.length), 0);
  });

  test('without "required" there is no section, no poll and "settings:goto" does nothing', async () => {
    const { page, errors } = await open(settingsView({ accessibility: { required: false, trusted: false } }), { clock: true });
    assert.equal(await page.$$eval('#accessibility', (nodes) => nodes.length), 0);
    await emit(page, 'settings:goto', 'accessibility');
    await page.clock.runFor(5000);
    assert.deepEqual(await commandNames(page), ['get_settings_view']);
    assert.deepEqual(errors, []);
  });
});

describe('shortcut recorder', () => {
  async function startRecording(page, field = 'toggleChase') {
    await page.click(`[data-record="${field}"]`);
    await page.waitForSelector('kbd.rec');
  }
  const recorded = (page, count = 1) => waitForCall(page, 'pause_shortcuts', 2 * count)
    .then(() => waitForCall(page, 'get_settings_view', 1 + count));

  test('a full recording pauses, captures, validates, stores, resumes and refreshes', async () => {
    const stored = settingsView({ config: { shortcuts: { toggleChase: 'Control+Alt+K', cycleMood: defaults.cycleMood } } });
    const { page } = await open(settingsView({ shortcutStatus: { toggleChase: null, cycleMood: 'ocupado' } }));
    await startRecording(page);
    assert.deepEqual(await keyCaps(page), [['rec', 'Pressione… (Esc cancela)'], ['', '⇧⌘M']]);
    assert.deepEqual(await page.$$eval('[data-record]', (buttons) => buttons.map((b) => b.disabled)), [true, true]);
    // Announced views are stored, not drawn, while recording.
    await emit(page, 'settings:changed', settingsView({ config: { mood: 'sono' } }));
    assert.deepEqual(await selected(page, 'data-mood'), ['feliz']);
    await setAnswer(page, 'get_settings_view', stored);
    await page.keyboard.press('Control+Alt+KeyK');
    await recorded(page);
    await page.waitForFunction(() => document.querySelectorAll('kbd.rec').length === 0);
    assert.deepEqual((await calls(page)).slice(1), [
      ['pause_shortcuts', { paused: true }],
      ['validate_shortcut', { field: 'toggleChase', accelerator: 'Control+Alt+K' }],
      ['update_shortcuts', { shortcuts: { toggleChase: 'Control+Alt+K', cycleMood: defaults.cycleMood } }],
      ['pause_shortcuts', { paused: false }],
      ['get_settings_view', {}],
    ]);
    assert.deepEqual(await keyCaps(page), [['', '⌃⌥K'], ['', '⇧⌘M']]);
    assert.deepEqual(await page.$$eval('[data-record]', (buttons) => buttons.map((b) => b.disabled)), [false, false]);
    assert.deepEqual(await rowErrors(page), [null, null]);
  });

  test('modifiers alone show nothing; a hint shown during the capture stays after the press that was stored', async () => {
    const { page } = await open(settingsView({ shortcutStatus: { toggleChase: null, cycleMood: 'Não consegui registrar ⇧⌘M: x. Outro app pode estar usando.' } }));
    await startRecording(page, 'cycleMood');
    await page.keyboard.press('Meta');
    await page.keyboard.press('Shift');
    assert.deepEqual(await rowErrors(page), [null, 'Não consegui registrar ⇧⌘M: x. Outro app pode estar usando.']);
    await page.keyboard.press('KeyD');
    await page.waitForFunction((hint) => document.querySelectorAll('.row')[1].textContent.includes(hint), noModifierHint);
    assert.deepEqual(await rowErrors(page), [null, noModifierHint]);
    await page.keyboard.press('Meta');
    assert.deepEqual(await rowErrors(page), [null, noModifierHint]);
    await page.keyboard.press('Meta+Shift+KeyY');
    await recorded(page);
    assert.deepEqual((await calls(page)).slice(2, 4), [
      ['validate_shortcut', { field: 'cycleMood', accelerator: 'CommandOrControl+Shift+Y' }],
      ['update_shortcuts', { shortcuts: { toggleChase: defaults.toggleChase, cycleMood: 'CommandOrControl+Shift+Y' } }],
    ]);
    await page.waitForFunction(() => document.querySelectorAll('kbd.rec').length === 0);
    assert.deepEqual(await rowErrors(page), [null, noModifierHint]);
  });

  test('keys that cannot be used show the key hint, and Tab moves no focus', async () => {
    const { page } = await open();
    await startRecording(page);
    const focused = () => page.evaluate(() => document.activeElement?.tagName ?? null);
    const focusBefore = await focused();
    // playwright's keyboard has no F13: that one goes in as a raw key event.
    const cdp = await page.context().newCDPSession(page);
    const pressF13 = async () => {
      const key = { code: 'F13', key: 'F13', windowsVirtualKeyCode: 124, modifiers: 4 };
      await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    };
    for (const key of ['F13', 'Numpad1', 'Meta+Comma', 'Tab', 'Control+Enter']) {
      await page.evaluate(() => { for (const err of document.querySelectorAll('.row .err')) err.remove(); });
      if (key === 'F13') await pressF13();
      else await page.keyboard.press(key);
      assert.deepEqual(await rowErrors(page), [badKeyHint, null], key);
    }
    assert.equal(await focused(), focusBefore);
    assert.deepEqual(await commandNames(page), ['get_settings_view', 'pause_shortcuts']);
    await page.keyboard.press('Escape');
    await recorded(page);
  });

  for (const [name, cancel] of [
    ['Escape with modifiers held', (page) => page.keyboard.press('Control+Shift+Escape')],
    ['the loss of focus', (page) => page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')))],
  ]) {
    test(`${name} cancels: only the pause, the resume and the refresh are sent`, async () => {
      const { page } = await open();
      await startRecording(page);
      await cancel(page);
      await recorded(page);
      assert.deepEqual((await calls(page)).slice(1), [
        ['pause_shortcuts', { paused: true }],
        ['pause_shortcuts', { paused: false }],
        ['get_settings_view', {}],
      ]);
      await page.waitForFunction(() => document.querySelectorAll('kbd.rec').length === 0);
      assert.deepEqual(await keyCaps(page), [['', '⇧⌘D'], ['', '⇧⌘M']]);
      // The listeners are gone: a later key press records nothing.
      await page.keyboard.press('Meta+KeyJ');
      assert.equal((await commandNames(page)).length, 4);
    });
  }

  test('a reserved combination is refused under the recorded row and nothing is stored', async () => {
    const reserved = { kind: 'reserved', field: 'toggleChase', message: 'Essa combinação é usada pelo sistema. Escolha outra.' };
    const { page } = await open(settingsView(), { bridge: { failures: { validate_shortcut: reserved } } });
    await startRecording(page);
    await page.keyboard.press('Meta+KeyT');
    await recorded(page);
    assert.deepEqual(await commandNames(page), [
      'get_settings_view', 'pause_shortcuts', 'validate_shortcut', 'pause_shortcuts', 'get_settings_view',
    ]);
    await page.waitForFunction(() => document.querySelectorAll('kbd.rec').length === 0);
    assert.deepEqual(await rowErrors(page), [reserved.message, null]);
  });

  test('a duplicate is refused under the field the error names; an error without a field counts for the recorded one', async () => {
    const duplicate = { kind: 'duplicate', field: 'cycleMood', message: 'As duas ações não podem usar a mesma combinação.' };
    const { page } = await open(settingsView(), { bridge: { failures: { update_shortcuts: duplicate } } });
    await startRecording(page);
    await page.keyboard.press('Meta+Shift+KeyM');
    await recorded(page);
    await page.waitForFunction(() => document.querySelectorAll('kbd.rec').length === 0);
    assert.deepEqual(await rowErrors(page), [null, duplicate.message]);
    assert.deepEqual(await keyCaps(page), [['', '⇧⌘D'], ['', '⇧⌘M']]);
    // Starting again empties both rows' errors; a bridge text has no field and no message.
    await setFailure(page, 'update_shortcuts', 'argumentos inválidos');
    await startRecording(page, 'cycleMood');
    assert.deepEqual(await rowErrors(page), [null, null]);
    await page.keyboard.press('Alt+F5');
    await recorded(page, 2);
    await page.waitForFunction(() => document.querySelectorAll('kbd.rec').length === 0);
    assert.deepEqual(await rowErrors(page), [null, 'argumentos inválidos']);
  });

  test('a refused pause still ends the recording with the resume and a fresh view', async () => {
    const { page } = await open(settingsView(), { bridge: { failures: { pause_shortcuts: 'recusado' } } });
    await page.click('[data-record="toggleChase"]');
    await recorded(page);
    await page.waitForFunction(() => document.querySelectorAll('kbd.rec').length === 0);
    assert.deepEqual(await page.$$eval('[data-record]', (buttons) => buttons.map((b) => b.disabled)), [false, false]);
    await page.click('[data-record="cycleMood"]');
    await recorded(page, 2);
  });

  test('"Restaurar padrões" applies the answered view; a refusal shows under the first row', async () => {
    const changed = { toggleChase: 'Alt+K', cycleMood: 'Alt+J' };
    const { page } = await open(settingsView({ config: { shortcuts: changed } }));
    assert.deepEqual(await keyCaps(page), [['', '⌥K'], ['', '⌥J']]);
    await setAnswer(page, 'reset_shortcuts', settingsView());
    await page.click('[data-reset]');
    await page.waitForFunction(() => document.querySelector('.row kbd').textContent === '⇧⌘D');
    assert.deepEqual(await keyCaps(page), [['', '⇧⌘D'], ['', '⇧⌘M']]);
    const inUse = { kind: 'inUse', field: 'cycleMood', message: 'Essa combinação não está disponível (BadAccess). Outro app pode estar usando.' };
    await setFailure(page, 'reset_shortcuts', inUse);
    await page.click('[data-reset]');
    await page.waitForSelector('.row .err');
    assert.deepEqual(await rowErrors(page), [inUse.message, null]);
    assert.deepEqual(await commandNames(page), ['get_settings_view', 'reset_shortcuts', 'reset_shortcuts']);
  });
});
