// A small stand-in for a 32 x 32 canvas and its 2-D context, for node: it
// keeps real RGBA pixels and honours the two transforms the duck page uses
// (identity and the mirror x -> width - x), so tests can read back what a
// paint left, and the benchmark can time a paint without a browser.
function parseColor(text) {
  const hex = text.replace('#', '');
  const pair = (at) => parseInt(hex.slice(at, at + 2), 16);
  return [pair(0), pair(2), pair(4), hex.length >= 8 ? pair(6) : 255];
}

class FakeContext {
  constructor(canvas) {
    this.canvas = canvas;
    this.imageSmoothingEnabled = true;
    this.fillStyle = '#000000';
    this.transform = [1, 0, 0, 1, 0, 0];
    this.log = [];
  }

  get pixels() {
    return this.canvas.pixels;
  }

  setTransform(a, b, c, d, e, f) {
    this.transform = [a, b, c, d, e, f];
    this.log.push(['setTransform', a, b, c, d, e, f]);
  }

  mapX(x) {
    const [a, , , , e] = this.transform;
    return a * x + e;
  }

  clearRect(x, y, w, h) {
    this.log.push(['clearRect', x, y, w, h]);
    this.pixels.fill(0);
  }

  createImageData(w, h) {
    return { width: w, height: h, data: new Uint8ClampedArray(w * h * 4) };
  }

  putImageData(image, x, y) {
    this.log.push(['putImageData', x, y]);
    this.pixels.set(image.data);
  }

  drawImage(source, x, y) {
    this.log.push(['drawImage', x, y]);
    const mirrored = this.transform[0] === -1;
    const { width } = this.canvas;
    for (let row = 0; row < this.canvas.height; row += 1) {
      for (let column = 0; column < width; column += 1) {
        const from = (row * width + column) * 4;
        if (source.pixels[from + 3] === 0) continue;
        const target = mirrored ? width - 1 - column : column;
        this.pixels.set(source.pixels.subarray(from, from + 4), (row * width + target) * 4);
      }
    }
  }

  fillRect(x, y, w, h) {
    this.log.push(['fillRect', x, y, w, h, this.fillStyle]);
    const colour = parseColor(this.fillStyle);
    for (let row = y; row < y + h; row += 1) {
      for (let column = x; column < x + w; column += 1) {
        // A mirrored 1-pixel fill at x covers [width - x - 1, width - x).
        const target = this.transform[0] === -1 ? this.mapX(column) - 1 : this.mapX(column);
        this.pixels.set(colour, (row * this.canvas.width + target) * 4);
      }
    }
  }
}

export class FakeCanvas {
  constructor(width = 32, height = 32) {
    this.resize(width, height);
    this.ownerDocument = { createElement: () => new FakeCanvas() };
  }

  resize(width, height) {
    this.w = width;
    this.h = height;
    this.pixels = new Uint8ClampedArray(width * height * 4);
  }

  get width() { return this.w; }
  set width(value) { this.resize(value, this.h); }
  get height() { return this.h; }
  set height(value) { this.resize(this.w, value); }

  getContext(kind) {
    if (kind !== '2d') return null;
    this.context ??= new FakeContext(this);
    return this.context;
  }

  pixel(x, y) {
    const at = (y * this.w + x) * 4;
    return Array.from(this.pixels.subarray(at, at + 4));
  }
}

export function fakeDocument(canvas = new FakeCanvas()) {
  return { getElementById: (id) => (id === 'duck' ? canvas : null), canvas };
}
