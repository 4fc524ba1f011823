import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { composeSprite, defaultLook, moodTable, poseTable } from '../../../web/assets/sprites.js';
import { screenshotPath, startBrowserHarness } from '../harness/browser.js';

const view = (fields = {}) => ({
  mode: 'idle', mood: 'feliz', facing: 'right', pace: 'still', chasing: false, dragEnabled: false, ...fields,
});
const bridgeWith = (duckView = view(), look = defaultLook, extra = {}) => ({
  answers: { get_look: look, get_duck_view: duckView }, ...extra,
});

const sparkle = [255, 247, 176, 255];

let harness;
let opened = [];
before(async () => { harness = await startBrowserHarness(); });
after(async () => { await harness?.close(); });
afterEach(async () => {
  await Promise.all(opened.map(({ page }) => page.close()));
  opened = [];
});

async function open(options) {
  const session = await harness.open('/index.html', options);
  opened.push(session);
  return session;
}

const readCanvas = (page) => page.evaluate(() => {
  const canvas = document.getElementById('duck');
  return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
});
const pixelOf = (pixels, x, y) => pixels.slice((y * 32 + x) * 4, (y * 32 + x) * 4 + 4);
const isBlank = (pixels) => pixels.every((byte) => byte === 0);
const duckReadySent = (page) => page.evaluate(() => fakeBridge.names().includes('duck_ready'));

test('the first picture comes with the get_duck_view answer, then duck_ready', async () => {
  const { page, errors } = await open({ bridge: bridgeWith(view(), defaultLook, { hold: ['get_duck_view'] }) });
  await page.waitForFunction(() => fakeBridge.pending('get_duck_view') === 1);
  assert.ok(isBlank(await readCanvas(page)), 'nothing drawn before the view');
  assert.deepEqual(await page.evaluate(() => fakeBridge.names()), ['get_look', 'get_duck_view']);
  await page.evaluate(() => fakeBridge.release('get_duck_view'));
  await page.waitForFunction(() => fakeBridge.names().includes('duck_ready'));
  assert.ok(!isBlank(await readCanvas(page)));
  assert.deepEqual(await page.evaluate(() => fakeBridge.calls.map((call) => [call.name, call.args])), [
    ['get_look', {}],
    ['get_duck_view', {}],
    ['bridge:listen', { event: 'duck:view', target: { kind: 'Any' }, handler: 1 }],
    ['bridge:listen', { event: 'duck:look', target: { kind: 'Any' }, handler: 2 }],
    ['duck_ready', {}],
  ]);
  assert.deepEqual(errors, []);
});

test('the page draws the composed sprite, and "left" mirrors it with the sparkle in columns 16 to 18', async () => {
  const expected = composeSprite(moodTable.feliz, poseTable.idle[0], false, defaultLook);
  const sparkleRight = [[14, 2], [13, 3], [14, 3], [15, 3], [14, 4]];
  for (const facing of ['right', 'left']) {
    const { page } = await open({ bridge: bridgeWith(view({ facing })), clock: true });
    await page.waitForFunction(() => fakeBridge.names().includes('duck_ready'));
    const pixels = await readCanvas(page);
    const sparkleCells = sparkleRight.map(([x, y]) => (facing === 'left' ? [31 - x, y] : [x, y]));
    for (let y = 0; y < 32; y += 1) {
      for (let x = 0; x < 32; x += 1) {
        const isSparkle = sparkleCells.some(([sx, sy]) => sx === x && sy === y);
        const source = facing === 'left' ? 31 - x : x;
        const want = isSparkle ? sparkle : Array.from(expected.slice((y * 32 + source) * 4, (y * 32 + source) * 4 + 4));
        assert.deepEqual(pixelOf(pixels, x, y), want, `${facing} ${x},${y}`);
      }
    }
    if (facing === 'left') {
      for (const [x] of sparkleCells) assert.ok(x >= 16 && x <= 18);
    }
  }
});

test('frames and effects step with the page timers, and events redraw', async () => {
  const { page } = await open({ bridge: bridgeWith(), clock: true });
  await page.waitForFunction(() => fakeBridge.names().includes('duck_ready'));
  // The sparkle's three frames in turn, one per frame step (1000 / 3 ms).
  const sparkleCells = async () => {
    const pixels = await readCanvas(page);
    const cells = [];
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels.slice(i, i + 4).join() === sparkle.join()) cells.push([(i / 4) % 32, Math.floor(i / 128)]);
    }
    return cells;
  };
  const sparkleFrames = [
    [[14, 2], [13, 3], [14, 3], [15, 3], [14, 4]],
    [[14, 3]],
    [[13, 2], [15, 2], [14, 3], [13, 4], [15, 4]],
  ];
  for (const step of [0, 1, 2, 3]) {
    assert.deepEqual(await sparkleCells(), sparkleFrames[step % 3], `step ${step}`);
    await page.clock.runFor(334);
  }

  const before = await readCanvas(page);
  await page.evaluate(() => fakeBridge.emit('duck:look', { color: 'azul', accessories: ['cartola'] }));
  const azul = await readCanvas(page);
  assert.notDeepEqual(azul, before);
  assert.deepEqual(pixelOf(azul, 22, 13), [134, 205, 251, 255]);
  await page.evaluate(() => fakeBridge.emit('duck:view', {
    mode: 'sleep', mood: 'sono', facing: 'right', pace: 'still', chasing: false, dragEnabled: false,
  }));
  const asleep = await readCanvas(page);
  const expected = composeSprite(moodTable.sono, poseTable.sleep[0], true, { color: 'azul', accessories: ['cartola'] });
  // Outside the sleep letters the canvas is the composed sleeping sprite.
  assert.deepEqual(pixelOf(asleep, 18, 20), Array.from(expected.slice((20 * 32 + 18) * 4, (20 * 32 + 18) * 4 + 4)));
  // "tick" kept counting across the change: four steps in, the sleep letters
  // show their second frame from the origin (20, 5).
  const letters = [];
  for (let i = 0; i < asleep.length; i += 4) {
    if (asleep.slice(i, i + 4).join() === '106,127,214,255') letters.push([(i / 4) % 32, Math.floor(i / 128)]);
  }
  assert.deepEqual(letters, [[22, 5], [23, 5], [23, 6], [22, 7], [23, 7]]);
});

test('a failed get_look writes the console line, draws nothing and sends no duck_ready', async () => {
  const failure = { kind: 'internal', message: 'sem aparência' };
  const { page, waitForConsole } = await open({ bridge: bridgeWith(view(), defaultLook, { failures: { get_look: failure } }) });
  const line = await waitForConsole('[lumbo]');
  assert.equal(line.type(), 'error');
  assert.equal(await line.args()[0].jsonValue(), '[lumbo] falha ao iniciar o pato');
  assert.deepEqual(await line.args()[1].jsonValue(), failure);
  assert.deepEqual(await page.evaluate(() => fakeBridge.names()), ['get_look']);
  assert.equal(await duckReadySent(page), false);
  assert.ok(isBlank(await readCanvas(page)));
  // The context menu stays suppressed after a failed start-up.
  assert.equal(await rightClickPrevented(page), true);
});

test('a right click on the duck opens no menu', async () => {
  const { page } = await open({ bridge: bridgeWith() });
  await page.waitForFunction(() => fakeBridge.names().includes('duck_ready'));
  assert.equal(await rightClickPrevented(page), true);
});

test('the style sheet: transparent page, 128 x 128 pixelated canvas, grab cursor, no selection', async () => {
  const { page, errors } = await open({ bridge: bridgeWith() });
  await page.waitForFunction(() => fakeBridge.names().includes('duck_ready'));
  const styles = await page.evaluate(() => {
    const canvas = getComputedStyle(document.getElementById('duck'));
    const body = getComputedStyle(document.body);
    const html = getComputedStyle(document.documentElement);
    return {
      canvas: [canvas.width, canvas.height, canvas.imageRendering, canvas.cursor, canvas.display],
      body: [body.margin, body.padding, body.backgroundColor, body.overflow, body.userSelect],
      html: [html.margin, html.backgroundColor, html.userSelect],
      lang: document.documentElement.lang,
      title: document.title,
      bodyChildren: Array.from(document.body.children).map((child) => child.id),
      inline: document.querySelectorAll('script:not([src]), style').length,
    };
  });
  assert.deepEqual(styles, {
    canvas: ['128px', '128px', 'pixelated', 'grab', 'block'],
    body: ['0px', '0px', 'rgba(0, 0, 0, 0)', 'hidden', 'none'],
    html: ['0px', 'rgba(0, 0, 0, 0)', 'none'],
    lang: 'pt-BR',
    title: 'Lumbo',
    bodyChildren: ['duck'],
    inline: 0,
  });
  assert.deepEqual(errors, []);
  // Holding the button on the duck shows the closed hand.
  const box = await page.locator('#duck').boundingBox();
  await page.mouse.move(box.x + 64, box.y + 64);
  await page.mouse.down();
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('duck')).cursor), 'grabbing');
  await page.mouse.up();
});

test('screenshots of moods and poses', async () => {
  const shots = [
    ['feliz-idle', view(), defaultLook],
    ['raiva-run-left', view({ mood: 'raiva', mode: 'chase', pace: 'fast', facing: 'left' }), defaultLook],
    ['triste-walk', view({ mood: 'triste', mode: 'walk', pace: 'slow' }), { color: 'azul', accessories: ['oculos'] }],
    ['sozinho-idle', view({ mood: 'sozinho' }), { color: 'lavanda', accessories: ['peruca-ruiva', 'laco'] }],
    ['sono-sleep', view({ mood: 'sono', mode: 'sleep' }), { color: 'branco', accessories: ['cartola'] }],
    ['feliz-grab', view({ mode: 'grab' }), { color: 'preto', accessories: ['chapeu-seletor', 'oculos-escuros', 'varinha'] }],
    ['raiva-held', view({ mood: 'raiva', mode: 'held', facing: 'left' }), { color: 'laranja', accessories: ['coroa', 'fones', 'flor'] }],
  ];
  for (const [name, duckView, look] of shots) {
    const { page } = await open({ bridge: bridgeWith(duckView, look), clock: true });
    await page.waitForFunction(() => fakeBridge.names().includes('duck_ready'));
    await page.locator('#duck').screenshot({ path: await screenshotPath(`duck-${name}.png`), omitBackground: true });
  }
});

// A real right click on the duck; a listener on the window (after the page's
// own) sees whether the menu request was cancelled.
async function rightClickPrevented(page) {
  await page.evaluate(() => {
    window.lastMenuPrevented = null;
    window.addEventListener('contextmenu', (event) => { window.lastMenuPrevented = event.defaultPrevented; });
  });
  const box = await page.locator('#duck').boundingBox();
  await page.mouse.click(box.x + 64, box.y + 64, { button: 'right' });
  return page.evaluate(() => window.lastMenuPrevented);
}
