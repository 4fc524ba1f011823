import { test, describe, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  DuckAnimator, DuckRenderer, effectPalette, effectTable, poseFor, startDuck,
} from '../../../web/assets/duck.js';
import { composeSprite, defaultLook, moodTable, poseTable } from '../../../web/assets/sprites.js';
import { FakeCanvas, fakeDocument } from '../harness/fake-canvas.js';
import { installFakeBridge, removeFakeBridge } from '../harness/fake-bridge.js';

const view = (fields = {}) => ({
  mode: 'idle', mood: 'feliz', facing: 'right', pace: 'still', chasing: false, dragEnabled: false, ...fields,
});

// A renderer that only records what each paint asked for.
class RecordingRenderer {
  constructor() { this.draws = []; }
  draw(mood, frame, facing, closed, tick, look) {
    this.draws.push({ mood: mood.mood, frame, facing, closed, tick, look });
  }
  get last() { return this.draws.at(-1); }
}

// The mock clock jumps to the end of a tick before it runs what falls due, so
// timers armed inside callbacks need the time handed over in small steps.
const advance = (t, ms, step = 10) => {
  for (let done = 0; done < ms; done += step) t.mock.timers.tick(Math.min(step, ms - done));
};

const frameIndex = (draw, pose) => poseTable[pose].indexOf(draw.frame);

test('poseFor', () => {
  const cases = [
    [{ mode: 'sleep', pace: 'fast' }, 'sleep'],
    [{ mode: 'sleep', pace: 'still' }, 'sleep'],
    [{ mode: 'grab', pace: 'still' }, 'grab'],
    [{ mode: 'held', pace: 'fast' }, 'grab'],
    [{ mode: 'chase', pace: 'fast' }, 'run'],
    [{ mode: 'chase', pace: 'still' }, 'idle'],
    [{ mode: 'walk', pace: 'slow' }, 'walk'],
    [{ mode: 'idle', pace: 'still' }, 'idle'],
    [{ mode: 'dance', pace: 'hop' }, 'idle'],
  ];
  for (const [fields, pose] of cases) assert.equal(poseFor(view(fields)), pose, JSON.stringify(fields));
});

describe('animator', () => {
  let renderer;
  let animator;
  beforeEach((t) => {
    t.mock.timers.enable({ apis: ['setTimeout'] });
    // Blink starts at the earliest moment, 3 s after it is armed.
    t.mock.method(Math, 'random', () => 0);
    renderer = new RecordingRenderer();
    animator = new DuckAnimator(renderer);
  });

  test('frame rates and waits', (t) => {
    const cases = [
      [{ mood: 'raiva', mode: 'chase', pace: 'fast' }, 14],
      [{ mood: 'sono', mode: 'sleep' }, 1.5],
      [{ mood: 'feliz' }, 3],
      [{ mood: 'raiva' }, 4],
      [{ mood: 'triste' }, 2],
      [{ mood: 'sozinho' }, 2],
      [{ mood: 'sono' }, 1.5],
      [{ mood: 'triste', mode: 'walk', pace: 'slow' }, 4],
      [{ mood: 'sozinho', mode: 'walk', pace: 'slow' }, 5],
      [{ mood: 'feliz', mode: 'grab' }, 8],
    ];
    for (const [fields, fps] of cases) {
      animator.update(view(fields));
      assert.equal(animator.fps(), fps, JSON.stringify(fields));
    }
    // The wait is 1000 / fps: "raiva" running steps after 71.4 ms, not at 71.
    animator.update(view({ mood: 'raiva', mode: 'chase', pace: 'fast' }));
    const ticks = renderer.last.tick;
    t.mock.timers.tick(71);
    assert.equal(renderer.last.tick, ticks);
    t.mock.timers.tick(1);
    assert.equal(renderer.last.tick, ticks + 1);
    animator.update(view({ mood: 'sono', mode: 'sleep' }));
    t.mock.timers.tick(666);
    assert.equal(renderer.last.tick, ticks + 1);
    t.mock.timers.tick(1);
    assert.equal(renderer.last.tick, ticks + 2);
  });

  test('a mood outside the table is drawn and timed as "feliz"', () => {
    animator.update(view({ mood: 'contente' }));
    assert.equal(renderer.last.mood, 'feliz');
    assert.equal(animator.fps(), 3);
  });

  test('setLook before the first view draws nothing; the first view draws at once', () => {
    const look = { color: 'azul', accessories: ['coroa'] };
    animator.setLook(look);
    assert.equal(renderer.draws.length, 0);
    animator.update(view());
    assert.equal(renderer.draws.length, 1);
    assert.deepEqual(renderer.last.look, look);
    assert.equal(renderer.last.tick, 0);
    animator.setLook(defaultLook);
    assert.equal(renderer.draws.length, 2);
    assert.equal(renderer.last.look, defaultLook);
  });

  test('each step grows frame and tick; one frame timeout is pending at a time', (t) => {
    const walking = view({ mode: 'walk', pace: 'slow' });
    animator.update(walking);
    animator.update(walking);
    animator.update(walking);
    const before = renderer.draws.length;
    t.mock.timers.tick(1000 / 6);
    assert.equal(renderer.draws.length, before + 1);
    assert.equal(frameIndex(renderer.last, 'walk'), 1);
    t.mock.timers.tick(1000 / 6);
    assert.equal(frameIndex(renderer.last, 'walk'), 0);
    assert.equal(renderer.last.tick, 2);
  });

  test('same mood and pose keeps the frame; views faster than the period hold it', (t) => {
    const walking = view({ mode: 'walk', pace: 'slow' });
    animator.update(walking);
    t.mock.timers.tick(1000 / 6);
    assert.equal(frameIndex(renderer.last, 'walk'), 1);
    // Same pose from another mode and facing: frame kept, repainted at once.
    const count = renderer.draws.length;
    animator.update(view({ mode: 'chase', pace: 'slow', facing: 'left' }));
    assert.equal(renderer.draws.length, count + 1);
    assert.equal(frameIndex(renderer.last, 'walk'), 1);
    assert.equal(renderer.last.facing, 'left');
    for (let i = 0; i < 10; i += 1) {
      t.mock.timers.tick(100);
      animator.update(walking);
    }
    assert.equal(frameIndex(renderer.last, 'walk'), 1);
    assert.equal(renderer.last.tick, 1);
  });

  test('a change of mood or pose puts the frame back to 0 and keeps tick', (t) => {
    animator.update(view({ mode: 'walk', pace: 'slow' }));
    t.mock.timers.tick(1000 / 6);
    assert.equal(frameIndex(renderer.last, 'walk'), 1);
    animator.update(view({ mode: 'walk', pace: 'slow', mood: 'raiva' }));
    assert.equal(frameIndex(renderer.last, 'walk'), 0);
    assert.equal(renderer.last.tick, 1);
    t.mock.timers.tick(1000 / 6);
    animator.update(view({ mood: 'raiva', mode: 'chase', pace: 'fast' }));
    assert.equal(frameIndex(renderer.last, 'run'), 0);
    assert.equal(renderer.last.tick, 2);
  });

  test('blinks close the eyes for 150 ms every 3 to 6 s', (t) => {
    animator.update(view());
    t.mock.timers.tick(2999);
    assert.ok(renderer.draws.every((draw) => !draw.closed));
    t.mock.timers.tick(1);
    assert.equal(renderer.last.closed, true);
    t.mock.timers.tick(149);
    assert.equal(renderer.last.closed, true);
    t.mock.timers.tick(1);
    assert.equal(renderer.last.closed, false);
    // The next blink is armed when this one ends.
    t.mock.timers.tick(3000);
    assert.equal(renderer.last.closed, true);
  });

  test('the random draw spreads the blink start up to 6 s', (t) => {
    Math.random.mock.mockImplementation(() => 0.999);
    animator.update(view({ mood: 'raiva' }));
    t.mock.timers.tick(5990);
    assert.ok(renderer.draws.every((draw) => !draw.closed));
    t.mock.timers.tick(10);
    assert.equal(renderer.last.closed, true);
  });

  test('views less than 3 s apart keep the duck from blinking', (t) => {
    for (let i = 0; i < 10; i += 1) {
      animator.update(view());
      t.mock.timers.tick(2900);
    }
    assert.ok(renderer.draws.every((draw) => !draw.closed));
  });

  test('asleep the eyes stay closed and no blink is armed; a blink under way still ends', (t) => {
    animator.update(view());
    t.mock.timers.tick(3000);
    assert.equal(animator.blinking, true);
    t.mock.timers.tick(50);
    animator.update(view({ mode: 'sleep', mood: 'sono' }));
    assert.equal(animator.blinkTimer, null);
    t.mock.timers.tick(100);
    assert.equal(animator.blinking, false);
    assert.equal(animator.blinkTimer, null);
    assert.equal(renderer.last.closed, true);
    advance(t, 20000);
    assert.equal(animator.blinking, false);
    assert.ok(renderer.last.tick >= 13);
    assert.ok(renderer.draws.slice(-5).every((draw) => draw.closed));
    // Waking arms a new blink.
    animator.update(view());
    assert.notEqual(animator.blinkTimer, null);
    assert.equal(renderer.last.closed, false);
  });
});

describe('renderer', () => {
  const look = defaultLook;
  const drawOnce = (moodId, pose, index, facing, tick) => {
    const canvas = new FakeCanvas(300, 150);
    const renderer = new DuckRenderer(canvas);
    renderer.draw(moodTable[moodId], poseTable[pose][index], facing, false, tick, look);
    return { canvas, renderer };
  };
  const effectCells = (canvas, colour) => {
    const cells = [];
    for (let y = 0; y < 32; y += 1) {
      for (let x = 0; x < 32; x += 1) if (canvas.pixel(x, y).join() === colour) cells.push([x, y]);
    }
    return cells;
  };
  const sparkle = [255, 247, 176, 255].join();
  const sleepLetters = [106, 127, 214, 255].join();

  test('sizes the canvas to 32 x 32 and switches smoothing off', () => {
    const { canvas, renderer } = drawOnce('feliz', 'idle', 0, 'right', 0);
    assert.equal(canvas.width, 32);
    assert.equal(canvas.height, 32);
    assert.equal(renderer.ctx.imageSmoothingEnabled, false);
    assert.equal(renderer.layer.width, 32);
  });

  test('right: the composed sprite unchanged, sparkle in columns 13 to 15', () => {
    const { canvas } = drawOnce('feliz', 'idle', 0, 'right', 0);
    const sprite = composeSprite(moodTable.feliz, poseTable.idle[0], false, look);
    const cells = effectCells(canvas, sparkle);
    assert.deepEqual(cells, [[14, 2], [13, 3], [14, 3], [15, 3], [14, 4]]);
    for (let y = 0; y < 32; y += 1) {
      for (let x = 0; x < 32; x += 1) {
        if (cells.some(([cx, cy]) => cx === x && cy === y)) continue;
        const at = (y * 32 + x) * 4;
        assert.deepEqual(canvas.pixel(x, y), Array.from(sprite.slice(at, at + 4)), `${x},${y}`);
      }
    }
  });

  test('left: the sprite mirrored column x to 31 - x, sparkle in columns 16 to 18', () => {
    const { canvas, renderer } = drawOnce('feliz', 'idle', 0, 'left', 0);
    const sprite = composeSprite(moodTable.feliz, poseTable.idle[0], false, look);
    assert.deepEqual(effectCells(canvas, sparkle), [[17, 2], [16, 3], [17, 3], [18, 3], [17, 4]]);
    const at = (9 * 32 + 22) * 4;
    assert.deepEqual(canvas.pixel(31 - 22, 9), Array.from(sprite.slice(at, at + 4)));
    assert.deepEqual(renderer.ctx.transform, [1, 0, 0, 1, 0, 0]);
    assert.ok(renderer.ctx.log.some((entry) => entry.join() === 'setTransform,-1,0,0,1,32,0'));
  });

  test('the sparkle steps through its three frames with tick', () => {
    const patterns = [0, 1, 2, 3].map((tick) => effectCells(drawOnce('feliz', 'walk', 1, 'right', tick).canvas,
      sparkle));
    assert.equal(patterns[0].length, 5);
    assert.deepEqual(patterns[1], [[14, 3]]);
    assert.equal(patterns[2].length, 5);
    assert.notDeepEqual(patterns[2], patterns[0]);
    assert.deepEqual(patterns[3], patterns[0]);
  });

  test('sleep letters from (20, 5) on sleep 0 and (20, 6) on sleep 1', () => {
    const first = effectCells(drawOnce('sono', 'sleep', 0, 'right', 0).canvas, sleepLetters);
    assert.deepEqual(first.slice(0, 3), [[20, 5], [21, 5], [22, 5]]);
    const second = effectCells(drawOnce('sono', 'sleep', 1, 'right', 0).canvas, sleepLetters);
    assert.deepEqual(second.slice(0, 3), [[20, 6], [21, 6], [22, 6]]);
  });

  test('every effect letter has a colour and every effect stays on the canvas', () => {
    for (const [name, overlay] of Object.entries(effectTable)) {
      for (const pattern of overlay.frames) {
        for (const row of pattern) for (const letter of row.replaceAll('.', '')) assert.ok(effectPalette[letter], name);
      }
      for (const frames of Object.values(poseTable)) {
        for (const frame of frames) {
          const x0 = frame.eye.x + overlay.dx;
          const y0 = frame.eye.y + overlay.dy;
          const width = Math.max(...overlay.frames.flat().map((row) => row.length));
          const height = Math.max(...overlay.frames.map((pattern) => pattern.length));
          assert.ok(x0 >= 0 && y0 >= 0 && x0 + width <= 32 && y0 + height <= 32, name);
        }
      }
    }
  });
});

describe('start-up', () => {
  let bridge;
  let errors;
  beforeEach((t) => {
    t.mock.timers.enable({ apis: ['setTimeout'] });
    bridge = installFakeBridge({
      answers: { get_look: { color: 'rosa', accessories: [] }, get_duck_view: view() },
    });
    errors = [];
    t.mock.method(console, 'error', (...items) => errors.push(items));
  });
  afterEach(removeFakeBridge);

  test('fetches look and view, subscribes, then calls duck_ready', async () => {
    const doc = fakeDocument();
    await startDuck(doc);
    assert.deepEqual(bridge.names(), ['get_look', 'get_duck_view', 'bridge:listen', 'bridge:listen', 'duck_ready']);
    assert.deepEqual(bridge.callsOf('bridge:listen').map((call) => call.args.event), ['duck:view', 'duck:look']);
    assert.deepEqual(errors, []);
    assert.ok(doc.canvas.pixel(22, 13).some((byte) => byte !== 0));
    // Events reach the animator.
    bridge.emit('duck:view', view({ facing: 'left' }));
    assert.equal(doc.canvas.pixel(31 - 22, 9).join(), '255,255,255,255');
  });

  test('a failed get_look writes the console line and does nothing more', async () => {
    const failure = { kind: 'internal', message: 'falhou' };
    bridge.setFailure('get_look', failure);
    const doc = fakeDocument();
    await startDuck(doc);
    assert.deepEqual(errors, [['[lumbo] falha ao iniciar o pato', failure]]);
    assert.deepEqual(bridge.names(), ['get_look']);
    assert.ok(doc.canvas.pixels.every((byte) => byte === 0));
  });

  test('a failed subscription stops before duck_ready but keeps the picture', async () => {
    bridge.setFailure('bridge:listen', 'refused');
    const doc = fakeDocument();
    await startDuck(doc);
    assert.deepEqual(errors, [['[lumbo] falha ao iniciar o pato', 'refused']]);
    assert.equal(bridge.callsOf('duck_ready').length, 0);
    assert.ok(doc.canvas.pixels.some((byte) => byte !== 0));
  });
});
