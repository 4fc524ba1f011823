// The duck window's page: picks a pose from the published view, steps its
// frames, blinks, mirrors for "left" and lays the mood's effect over the
// sprite. It moves nothing; the native side owns the window.
import {
  commandClient, composeSprite, eventNames, moodTable, onEvent, poseTable, defaultLook,
} from './sprites.js';

const size = 32;

export const effectPalette = Object.freeze({
  Y: '#fff7b0',
  R: '#ff5a4a',
  T: '#6ec1ff',
  G: '#8a8a99',
  Z: '#6a7fd6',
});

const effect = (frames, dx, dy, fps) => Object.freeze({ frames: Object.freeze(frames), dx, dy, fps });

export const effectTable = Object.freeze({
  sparkle: effect([['.Y.', 'YYY', '.Y.'], ['...', '.Y.', '...'], ['Y.Y', '.Y.', 'Y.Y']], -9, -7, 3),
  steam: effect([['R.R', '.R.', 'R.R'], ['.R.', 'R.R', '.R.']], -2, -8, 6),
  tear: effect([['T', '.'], ['T', 'T'], ['.', 'T'], ['.', '.']], 2, 3, 2),
  dots: effect([['G..', '...'], ['G.G', '...'], ['G.G', '..G'], ['...', '...']], -4, -7, 2),
  zzz: effect([['ZZZ', '.Z.', 'ZZZ'], ['..ZZ', '...Z', '..ZZ'], ['.....', '.....', '.....']], 2, -9, 1.5),
});

const idleFpsCap = 4;
const blinkMs = 150;
const blinkBaseMs = 3000;
const blinkSpreadMs = 3000;

export function poseFor(view) {
  if (view.mode === 'sleep') return 'sleep';
  if (view.mode === 'grab' || view.mode === 'held') return 'grab';
  if (view.pace === 'fast') return 'run';
  if (view.pace === 'slow') return 'walk';
  return 'idle';
}

// The native side only sends the five moods; anything else is drawn as the
// first one rather than leaving the window empty.
function moodEntryFor(mood) {
  return Object.hasOwn(moodTable, mood) ? moodTable[mood] : moodTable.feliz;
}

export class DuckAnimator {
  constructor(renderer) {
    this.renderer = renderer;
    this.view = null;
    this.look = defaultLook;
    this.frame = 0;
    this.tick = 0;
    this.timer = null;
    this.blinkTimer = null;
    this.blinking = false;
  }

  setLook(look) {
    this.look = look;
    this.paint();
  }

  update(view) {
    const previous = this.view;
    this.view = view;
    if (previous === null || previous.mood !== view.mood || poseFor(previous) !== poseFor(view)) {
      this.frame = 0;
    }
    this.restart();
    this.scheduleBlink();
  }

  fps() {
    const mood = moodEntryFor(this.view?.mood);
    const pose = this.view ? poseFor(this.view) : 'idle';
    if (pose === 'idle') return Math.min(effectTable[mood.effect].fps, idleFpsCap);
    return mood.fps[pose];
  }

  restart() {
    clearTimeout(this.timer);
    this.paint();
    const step = () => {
      this.tick += 1;
      this.frame += 1;
      this.paint();
      this.timer = setTimeout(step, 1000 / this.fps());
    };
    this.timer = setTimeout(step, 1000 / this.fps());
  }

  scheduleBlink() {
    clearTimeout(this.blinkTimer);
    this.blinkTimer = null;
    if (this.view === null || this.view.mode === 'sleep') return;
    this.blinkTimer = setTimeout(() => {
      this.blinkTimer = null;
      this.blinking = true;
      this.paint();
      // Never cancelled: a blink that has begun always ends.
      setTimeout(() => {
        this.blinking = false;
        this.paint();
        this.scheduleBlink();
      }, blinkMs);
    }, blinkBaseMs + Math.random() * blinkSpreadMs);
  }

  paint() {
    if (this.view === null) return;
    const mood = moodEntryFor(this.view.mood);
    const frames = poseTable[poseFor(this.view)];
    const frame = frames[this.frame % frames.length];
    const closed = this.view.mode === 'sleep' || this.blinking;
    this.renderer.draw(mood, frame, this.view.facing, closed, this.tick, this.look);
  }
}

export class DuckRenderer {
  // `makeLayer` builds the 32 x 32 offscreen canvas; the default takes it from
  // the canvas's own document.
  constructor(canvas, makeLayer = () => canvas.ownerDocument.createElement('canvas')) {
    canvas.width = size;
    canvas.height = size;
    this.ctx = canvas.getContext('2d');
    this.ctx.imageSmoothingEnabled = false;
    this.layer = makeLayer();
    this.layer.width = size;
    this.layer.height = size;
    this.layerCtx = this.layer.getContext('2d');
  }

  draw(mood, frame, facing, closed, tick, look) {
    const image = composeSprite(mood, frame, closed, look);
    // Raw pixel writes ignore the transform, so the image reaches the page's
    // canvas only through the layer, where the mirror can apply.
    const pixels = this.layerCtx.createImageData(size, size);
    pixels.data.set(image);
    this.layerCtx.clearRect(0, 0, size, size);
    this.layerCtx.putImageData(pixels, 0, 0);

    const mirrored = facing === 'left';
    const { ctx } = this;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, size, size);
    if (mirrored) ctx.setTransform(-1, 0, 0, 1, size, 0);
    ctx.drawImage(this.layer, 0, 0);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    this.drawEffect(mood, frame, mirrored, tick);
  }

  // Mirrored per pixel rather than through the transform, so single-pixel
  // fills land on exact columns.
  drawEffect(mood, frame, mirrored, tick) {
    const overlay = effectTable[mood.effect];
    if (!overlay) return;
    const pattern = overlay.frames[tick % overlay.frames.length];
    const originX = frame.eye.x + overlay.dx;
    const originY = frame.eye.y + overlay.dy;
    pattern.forEach((row, r) => {
      for (let c = 0; c < row.length; c += 1) {
        const letter = row[c];
        if (!Object.hasOwn(effectPalette, letter)) continue;
        const x = mirrored ? size - 1 - (originX + c) : originX + c;
        const y = originY + r;
        if (x < 0 || x >= size || y < 0 || y >= size) continue;
        this.ctx.fillStyle = effectPalette[letter];
        this.ctx.fillRect(x, y, 1, 1);
      }
    });
  }
}

export async function startDuck(doc = document) {
  try {
    const renderer = new DuckRenderer(doc.getElementById('duck'));
    const animator = new DuckAnimator(renderer);
    animator.setLook(await commandClient.getLook());
    animator.update(await commandClient.getDuckView());
    await onEvent(eventNames.duckView, (view) => animator.update(view));
    await onEvent(eventNames.duckLook, (look) => animator.setLook(look));
    await commandClient.duckReady();
  } catch (error) {
    console.error('[lumbo] falha ao iniciar o pato', error);
  }
}

// Only in a page: node imports this module for its tests.
if (typeof document !== 'undefined') {
  // A Control-click is a secondary click on macOS: no menu on the duck, ever,
  // even when start-up fails.
  document.addEventListener('contextmenu', (event) => event.preventDefault());
  startDuck();
}
