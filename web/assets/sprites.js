// Shared by both pages: the command client over the shell's IPC bridge, the
// sprite tables, the pose generator and the sprite composer. Pure module: it
// touches no DOM, so node can import it as it is.

// ---------------------------------------------------------------------------
// Command client

// The shell puts the bridge into every page before the page's scripts run; it
// is looked up on every call so a page opened outside the shell (or a test
// that installs a bridge later) gets a rejection, not a throw at import.
function bridge() {
  const found = globalThis.lumboBridge;
  if (!found) throw new Error('ponte IPC do Lumbo ausente');
  return found;
}

// The bridge's subscription target that admits events from every source.
const everySource = Object.freeze({ kind: 'Any' });

async function invokeCommand(name, args = {}) {
  return bridge().invoke(name, args);
}

async function listenEvent(name, handler) {
  const ipc = bridge();
  const handlerId = ipc.registerCallback(handler, false);
  const listenerId = await ipc.invoke('bridge:listen', {
    event: name,
    target: everySource,
    handler: handlerId,
  });
  return async () => {
    ipc.unregisterListener(name, listenerId);
    await ipc.invoke('bridge:unlisten', { event: name, eventId: listenerId });
  };
}

export function onEvent(name, handler) {
  return listenEvent(name, (record) => handler(record.payload));
}

export const commandClient = Object.freeze({
  duckReady: () => invokeCommand('duck_ready', {}),
  getDuckView: () => invokeCommand('get_duck_view', {}),
  getSettingsView: () => invokeCommand('get_settings_view', {}),
  getLook: () => invokeCommand('get_look', {}),
  setColor: (color) => invokeCommand('set_color', { color }),
  setAccessories: (accessories) => invokeCommand('set_accessories', { accessories }),
  setFreeRoam: (enabled) => invokeCommand('set_free_roam', { enabled }),
  resetHome: () => invokeCommand('reset_home', {}),
  setMood: (mood) => invokeCommand('set_mood', { mood }),
  setChasing: (enabled) => invokeCommand('set_chasing', { enabled }),
  setDragEnabled: (enabled) => invokeCommand('set_drag_enabled', { enabled }),
  releaseMouse: () => invokeCommand('release_mouse', {}),
  updateShortcuts: (shortcuts) => invokeCommand('update_shortcuts', { shortcuts }),
  resetShortcuts: () => invokeCommand('reset_shortcuts', {}),
  validateShortcut: (field, accelerator) =>
    invokeCommand('validate_shortcut', { field, accelerator }),
  pauseShortcuts: (paused) => invokeCommand('pause_shortcuts', { paused }),
  accessibilityStatus: () => invokeCommand('accessibility_status', {}),
  requestAccessibility: () => invokeCommand('request_accessibility', {}),
});

export const eventNames = Object.freeze({
  duckView: 'duck:view',
  settingsChanged: 'settings:changed',
  accessibilityChanged: 'accessibility:changed',
  settingsGoto: 'settings:goto',
  duckLook: 'duck:look',
});

// ---------------------------------------------------------------------------
// Sprite tables

export const basePalette = Object.freeze({
  O: '#4a3320',
  B: '#ffd84d',
  b: '#f2b92b',
  K: '#ff9d1c',
  k: '#e07a10',
  F: '#ff9d1c',
  E: '#1d1612',
  W: '#ffffff',
  C: '#ff9bb0',
  S: '#4a3320',
});

const colorOption = (id, label, palette) => Object.freeze({ id, label, palette: Object.freeze(palette) });

export const colorTable = Object.freeze([
  colorOption('amarelo', 'Amarelo', { B: '#ffd84d', b: '#f2b92b' }),
  colorOption('laranja', 'Laranja', { B: '#ffb347', b: '#e0892a', K: '#e8632a', k: '#c24a14', F: '#e8632a' }),
  colorOption('branco', 'Branco', { B: '#fbfbf8', b: '#dcdcd6' }),
  colorOption('cinza', 'Cinza', { B: '#cfd8e3', b: '#a9b6c6', K: '#e0a04a', k: '#c18530', F: '#e0a04a' }),
  colorOption('creme', 'Creme', { B: '#e9e1b5', b: '#c9bf8c' }),
  colorOption('rosa', 'Rosa', { B: '#ffb6cf', b: '#f08fb0' }),
  colorOption('menta', 'Menta', { B: '#a8e6c8', b: '#7fcaa5' }),
  colorOption('azul', 'Azul', { B: '#86cdfb', b: '#5aaee8' }),
  colorOption('marrom', 'Marrom', { B: '#b98760', b: '#9a6b45', O: '#3a2412', S: '#3a2412' }),
  colorOption('lavanda', 'Lavanda', { B: '#cbb6ff', b: '#a98ee8' }),
  colorOption('preto', 'Preto', {
    B: '#2e2e38', b: '#1f1f27', O: '#0e0e13', E: '#f5f5f5', W: '#1a1a1f', S: '#d9dbe8',
  }),
  colorOption('vermelho', 'Vermelho', { B: '#ff7b72', b: '#e0564e' }),
  colorOption('verde', 'Verde', { B: '#8fd36a', b: '#6bb847' }),
  colorOption('roxo', 'Roxo', { B: '#a77be0', b: '#8657c4' }),
  colorOption('turquesa', 'Turquesa', { B: '#5fd9d0', b: '#3cbab1' }),
]);

const redWigPalette = { R: '#d9531e', r: '#b03a10', h: '#f08040' };
// The short wig is the long one cut after its seventh row.
const redWigTop = [
  '.....RRRR....',
  '...RRhhRRRR..',
  '..RRRRhRRRRRR',
  '.RRRRRRRRRRRR',
  '.RRRrRRRRRR..',
  'RRRRrRRR.....',
  'RRRrRRRR.....',
];

const accessory = (id, label, layer, dx, dy, palette, grid) =>
  Object.freeze({ id, label, layer, dx, dy, palette: Object.freeze({ ...palette }), grid: Object.freeze(grid) });

export const accessoryTable = Object.freeze([
  accessory('peruca-ruiva', 'Peruca ruiva', 'back', -10, -5, redWigPalette, [
    ...redWigTop,
    'RRRrRRR......',
    'RRrRRRR......',
    'RRrRRR.......',
    'RRRrRR.......',
    'RRrRRR.......',
    '.RRrRR.......',
    '.RRRRR.......',
    '.rRRRR.......',
    '..RRR........',
  ]),
  accessory('peruca-curta', 'Peruca ruiva curta', 'back', -10, -5, redWigPalette, [
    ...redWigTop,
    '.RRRRRR......',
    '..rRRr.......',
  ]),
  accessory('chapeu-festa', 'Chapéu de festa', 'back', -5, -9, { P: '#ff5c8a', Y: '#ffe14a', W: '#ffffff' }, [
    '...W...',
    '...P...',
    '..PYP..',
    '..PPP..',
    '.PYPPP.',
    '.PPPPY.',
    'YYYYYYY',
  ]),
  accessory('coroa', 'Coroa', 'back', -6, -7, { G: '#ffd23f', g: '#d9a000', J: '#e63946' }, [
    'G...G...G',
    'GG.GGG.GG',
    'GGGGGGGGG',
    'gJgGgJgGg',
    'ggggggggg',
  ]),
  accessory('cartola', 'Cartola', 'back', -7, -8, { H: '#2a2a33', h: '#4a4a58', B: '#c0392b' }, [
    '..hHHHHH..',
    '..hHHHHH..',
    '..hHHHHH..',
    '..BBBBBB..',
    '..hHHHHH..',
    'HHHHHHHHHH',
  ]),
  accessory('chapeu-seletor', 'Chapéu seletor', 'back', -9, -9,
    { B: '#8a5a2e', b: '#6a4120', L: '#b07c45', D: '#3d2410' }, [
      '..BBB.........',
      '.BBBBB........',
      '..BBLBBB......',
      '...BBBDBBB....',
      '...BBLBBBBB...',
      '..BBBBDBBBBB..',
      '.bBBBBBBBBBBb.',
      'bbbbbbbbbbbbbb',
    ]),
  accessory('oculos', 'Óculos', 'front', -8, -1, { F: '#2b2b36' }, [
    '.......FFFF',
    'FFFFFFFF..F',
    '.......F..F',
    '.......FFFF',
  ]),
  accessory('oculos-escuros', 'Óculos escuros', 'front', -8, -1, { F: '#15151c', W: '#7a7f99' }, [
    '.......FFFF',
    'FFFFFFFFWFF',
    '.......FFFF',
    '.......FFF.',
  ]),
  accessory('fones', 'Fones de ouvido', 'front', -6, -4, { D: '#2c2f3a', d: '#4a4e5e', A: '#ff4d6d' }, [
    '..DDDDDD',
    '..D.....',
    '..D.....',
    '..D.....',
    '.dDDd...',
    '.DAAD...',
    '.DAAD...',
    '.DAAD...',
    '.DDDD...',
    '..dd....',
  ]),
  accessory('laco', 'Laço', 'front', -3, 6, { B: '#ff6f9c', b: '#d94a78', K: '#ffb3cc' }, [
    'BB...BB',
    'bBBKBBb',
    'BB...BB',
  ]),
  accessory('flor', 'Flor', 'front', -9, -6, { O: '#4a3320', P: '#ff7eb6', Y: '#ffd23f' }, [
    '..OOO..',
    '.OPPPO.',
    'OPPYPPO',
    '.OPPPO.',
    '..OOO..',
  ]),
  accessory('varinha', 'Varinha de bruxo', 'front', -7, 6,
    { H: '#4a2e16', h: '#d9a05b', Y: '#ffe680', W: '#ffffff' }, [
      '.........Y.',
      '........YWY',
      '.......HhY.',
      '......Hh...',
      '.....Hh....',
      '....Hh.....',
      '...Hh......',
      '..Hh.......',
      '.Hh........',
      'Hh.........',
    ]),
]);

export const defaultFps = Object.freeze({ walk: 6, run: 10, grab: 8, sleep: 2 });

const moodSprite = (entry, fpsOverrides) =>
  Object.freeze({ ...entry, fps: Object.freeze({ ...defaultFps, ...fpsOverrides }) });

export const moodTable = Object.freeze({
  feliz: moodSprite({
    mood: 'feliz', label: 'Feliz', cheekColor: '#ff9bb0',
    eyes: ['WE', 'EE'], eyesClosed: ['.E.', 'E.E'],
    cheek: true, effect: 'sparkle',
  }, {}),
  raiva: moodSprite({
    mood: 'raiva', label: 'Com raiva', cheekColor: '#e8423f',
    eyes: ['EE', 'EE'], eyesClosed: ['EE'],
    brow: { grid: ['SS.', '.SS'], dx: -1, dy: -2 },
    cheek: true, effect: 'steam',
  }, { run: 14 }),
  triste: moodSprite({
    mood: 'triste', label: 'Triste', cheekColor: '#b9c7e6',
    eyes: ['EE', 'EW', '.E'], eyesClosed: ['EE'],
    brow: { grid: ['.SS', 'SS.'], dx: -1, dy: -2 },
    cheek: false, effect: 'tear',
  }, { walk: 4, run: 6 }),
  sozinho: moodSprite({
    mood: 'sozinho', label: 'Sozinho', cheekColor: '#d9b6a6',
    eyes: ['EW', 'EE'], eyesClosed: ['EE'],
    cheek: false, effect: 'dots',
  }, { walk: 5 }),
  sono: moodSprite({
    mood: 'sono', label: 'Com sono', cheekColor: '#e9b9a0',
    eyes: ['EE', '..'], eyesClosed: ['EE'],
    cheek: true, effect: 'zzz',
  }, { walk: 4, run: 6, sleep: 1.5 }),
});

export const defaultLook = Object.freeze({ color: 'amarelo', accessories: Object.freeze([]) });

export function findColor(id) {
  return colorTable.find((option) => option.id === id) ?? colorTable[0];
}

export function findAccessory(id) {
  return accessoryTable.find((option) => option.id === id);
}

export function spritePalette(mood, look) {
  return { ...basePalette, ...findColor(look.color).palette, C: mood.cheekColor };
}

// ---------------------------------------------------------------------------
// Pose generator

const gridSize = 32;

export function blankGrid() {
  return Array.from({ length: gridSize }, () => new Array(gridSize).fill('.'));
}

export function setCell(grid, x, y, letter) {
  if (x >= 0 && x < gridSize && y >= 0 && y < gridSize) grid[y][x] = letter;
}

export function fillEllipse(grid, cx, cy, rx, ry, letter) {
  for (let y = Math.floor(cy - ry); y <= Math.ceil(cy + ry); y += 1) {
    for (let x = Math.floor(cx - rx); x <= Math.ceil(cx + rx); x += 1) {
      const u = (x + 0.5 - cx) / rx;
      const v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1) setCell(grid, x, y, letter);
    }
  }
}

export function fillBlock(grid, x, y, w, h, letter) {
  for (let row = y; row < y + h; row += 1) {
    for (let column = x; column < x + w; column += 1) setCell(grid, column, row, letter);
  }
}

export function outlineGrid(grid) {
  const before = grid.map((row) => row.slice());
  const solid = (x, y) =>
    x >= 0 && x < gridSize && y >= 0 && y < gridSize && before[y][x] !== '.' && before[y][x] !== 'O';
  for (let y = 0; y < gridSize; y += 1) {
    for (let x = 0; x < gridSize; x += 1) {
      if (before[y][x] !== '.') continue;
      if (solid(x, y - 1) || solid(x, y + 1) || solid(x - 1, y) || solid(x + 1, y)) grid[y][x] = 'O';
    }
  }
}

// Nearest integer, halves upwards.
const roundHalfUp = (value) => Math.floor(value + 0.5);

export function makePose(options = {}) {
  const {
    bob = 0, headDx = 0, headDy = 0, footBack = 0, footFront = 0, beakOpen = false, tuck = false,
  } = options;
  const grid = blankGrid();
  fillBlock(grid, 9, 29 - footBack, 5, 2, 'F');
  fillBlock(grid, footFront === 0 ? 17 : 18, 29 - footFront, 5, 2, 'F');
  fillEllipse(grid, 14, 21 + bob, 11, 7, 'B');
  fillEllipse(grid, 4.5, 18 + bob, 3.5, 2.5, 'B');
  fillEllipse(grid, 19 + headDx, 16 + bob, 5, 5, 'B');
  fillEllipse(grid, 20 + headDx, 11.5 + headDy, 6.2, 6, 'B');
  fillEllipse(grid, 11.5, 21 + bob, 5.5, 3.2, 'b');
  for (let y = 25 + bob; y <= 28 + bob; y += 1) {
    if (y < 0 || y >= gridSize) continue;
    for (let x = 6; x <= 21; x += 1) if (grid[y][x] === 'B') grid[y][x] = 'b';
  }
  const top = roundHalfUp(12 + headDy);
  const left = 25 + headDx;
  if (beakOpen) {
    fillBlock(grid, left, top - 1, 5, 2, 'K');
    fillBlock(grid, left, top + 2, 4, 2, 'k');
  } else {
    fillBlock(grid, left, top, 5, 2, 'K');
    fillBlock(grid, left, top + 2, 4, 1, 'k');
  }
  outlineGrid(grid);
  return Object.freeze({
    grid: Object.freeze(grid.map((row) => row.join(''))),
    eye: Object.freeze({ x: 22 + headDx, y: roundHalfUp(9 + headDy) + (tuck ? 1 : 0) }),
  });
}

const poseFrames = (...optionList) => Object.freeze(optionList.map(makePose));

export const poseTable = Object.freeze({
  idle: poseFrames({}),
  walk: poseFrames({ footBack: 1 }, { bob: -1, footFront: 1 }),
  run: poseFrames({ bob: -1, headDx: 1, footBack: 2 }, { headDx: 1, footFront: 2 }),
  grab: poseFrames(
    { headDx: 1, footBack: 1, beakOpen: true },
    { bob: -1, headDx: 1, footFront: 1, beakOpen: true },
  ),
  sleep: poseFrames({ headDx: -4, headDy: 4, tuck: true }, { bob: 1, headDx: -4, headDy: 5, tuck: true }),
});

// ---------------------------------------------------------------------------
// Sprite composer

export function parseHexColor(text) {
  const hex = text.replace('#', '');
  const pair = (at) => parseInt(hex.slice(at, at + 2), 16);
  return [pair(0), pair(2), pair(4), hex.length >= 8 ? pair(6) : 255];
}

// Colour texts repeat across every paint; parsing each once keeps a
// composition down to plain byte writes.
const parsedColors = new Map();
function colorBytes(text) {
  let bytes = parsedColors.get(text);
  if (bytes === undefined) {
    bytes = parseHexColor(text);
    parsedColors.set(text, bytes);
  }
  return bytes;
}

const dotCode = '.'.charCodeAt(0);

export function stampGrid(image, rows, x0, y0, palette) {
  // Letters by character code: this loop runs for every cell of every paint.
  const colours = [];
  for (const letter of Object.keys(palette)) colours[letter.charCodeAt(0)] = colorBytes(palette[letter]);
  for (let r = 0; r < rows.length; r += 1) {
    const y = y0 + r;
    if (y < 0 || y >= gridSize) continue;
    const row = rows[r];
    for (let c = 0; c < row.length; c += 1) {
      const code = row.charCodeAt(c);
      const x = x0 + c;
      if (code === dotCode || x < 0 || x >= gridSize) continue;
      const bytes = colours[code];
      if (bytes === undefined) continue;
      const at = (y * gridSize + x) * 4;
      image[at] = bytes[0];
      image[at + 1] = bytes[1];
      image[at + 2] = bytes[2];
      image[at + 3] = bytes[3];
    }
  }
}

const cheekPatch = Object.freeze(['CC', 'CC']);

export function composeSprite(mood, frame, closed, look = defaultLook) {
  const image = new Uint8ClampedArray(gridSize * gridSize * 4);
  const { x: ex, y: ey } = frame.eye;
  const palette = spritePalette(mood, look);
  const worn = look.accessories.map(findAccessory).filter((item) => item !== undefined);
  const stampAccessories = (layer) => {
    for (const item of worn) {
      if (item.layer === layer) stampGrid(image, item.grid, ex + item.dx, ey + item.dy, item.palette);
    }
  };
  stampGrid(image, frame.grid, 0, 0, palette);
  stampAccessories('back');
  if (mood.cheek) stampGrid(image, cheekPatch, ex - 3, ey + 4, palette);
  stampGrid(image, closed ? mood.eyesClosed : mood.eyes, ex, ey, palette);
  if (mood.brow && !closed) stampGrid(image, mood.brow.grid, ex + mood.brow.dx, ey + mood.brow.dy, palette);
  stampAccessories('front');
  return image;
}
