import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  accessoryTable, composeSprite, defaultLook, moodTable, parseHexColor, poseTable, stampGrid,
} from '../../../web/assets/sprites.js';

const pixel = (image, x, y) => Array.from(image.slice((y * 32 + x) * 4, (y * 32 + x) * 4 + 4));
const [idle] = poseTable.idle;
const eye = [29, 22, 18, 255];
const body = [255, 216, 77, 255];

test('feliz, idle 0, eyes open', () => {
  const image = composeSprite(moodTable.feliz, idle, false, defaultLook);
  assert.equal(image.length, 4096);
  assert.deepEqual(pixel(image, 22, 9), [255, 255, 255, 255]);
  for (const [x, y] of [[23, 9], [22, 10], [23, 10]]) assert.deepEqual(pixel(image, x, y), eye, `${x},${y}`);
  for (const [x, y] of [[19, 13], [20, 13], [19, 14], [20, 14]]) {
    assert.deepEqual(pixel(image, x, y), [255, 155, 176, 255], `cheek ${x},${y}`);
  }
  assert.deepEqual(pixel(image, 0, 0), [0, 0, 0, 0]);
});

test('feliz, idle 0, eyes closed', () => {
  const image = composeSprite(moodTable.feliz, idle, true);
  for (const [x, y] of [[23, 9], [22, 10], [24, 10]]) assert.deepEqual(pixel(image, x, y), eye, `${x},${y}`);
  for (const [x, y] of [[22, 9], [23, 10]]) assert.deepEqual(pixel(image, x, y), body, `${x},${y}`);
});

test('raiva draws its brow only with the eyes open', () => {
  const brow = [[21, 7], [22, 7], [22, 8], [23, 8]];
  const open = composeSprite(moodTable.raiva, idle, false, defaultLook);
  for (const [x, y] of brow) assert.deepEqual(pixel(open, x, y), [74, 51, 32, 255], `${x},${y}`);
  const closed = composeSprite(moodTable.raiva, idle, true, defaultLook);
  for (const [x, y] of brow) assert.deepEqual(pixel(closed, x, y), body, `${x},${y}`);
});

test('dark glasses cover the eyes in every mood, open or closed', () => {
  const look = { color: 'amarelo', accessories: ['oculos-escuros'] };
  // Glasses pattern placed at (ex - 8, ey - 1): the eye cells are its columns 8-9, rows 1-2.
  const glasses = { '22,9': [122, 127, 153, 255], '23,9': [21, 21, 28, 255], '22,10': [21, 21, 28, 255],
    '23,10': [21, 21, 28, 255] };
  for (const mood of Object.values(moodTable)) {
    for (const closed of [false, true]) {
      const image = composeSprite(mood, idle, closed, look);
      for (const [key, colour] of Object.entries(glasses)) {
        const [x, y] = key.split(',').map(Number);
        assert.deepEqual(pixel(image, x, y), colour, `${mood.mood} closed=${closed} ${key}`);
      }
    }
  }
});

test('unknown accessory ids are skipped; later items lie over earlier ones', () => {
  const withCrown = composeSprite(moodTable.feliz, idle, false, { color: 'amarelo', accessories: ['coroa'] });
  const withUnknown = composeSprite(moodTable.feliz, idle, false,
    { color: 'amarelo', accessories: ['capacete', 'coroa', 'cabeca'] });
  assert.deepEqual(withUnknown, withCrown);
  // Crown and top hat overlap at the hat's brim row; the later one wins.
  const crownThenHat = composeSprite(moodTable.feliz, idle, false,
    { color: 'amarelo', accessories: ['coroa', 'cartola'] });
  const hatThenCrown = composeSprite(moodTable.feliz, idle, false,
    { color: 'amarelo', accessories: ['cartola', 'coroa'] });
  // Hat brim row is ey - 8 + 5 = 6, columns 15..24; crown rows 2..6 at columns 16..24.
  assert.deepEqual(pixel(crownThenHat, 16, 6), parseHexColor('#2a2a33'));
  assert.deepEqual(pixel(hatThenCrown, 16, 6), parseHexColor('#d9a000'));
});

test('back items lie under the face', () => {
  // The sorting hat's bottom row (row 7) runs under raiva's brow.
  const look = { color: 'amarelo', accessories: ['chapeu-seletor'] };
  const open = composeSprite(moodTable.raiva, idle, false, look);
  assert.deepEqual(pixel(open, 21, 7), [74, 51, 32, 255]);
  const closed = composeSprite(moodTable.raiva, idle, true, look);
  assert.deepEqual(pixel(closed, 21, 7), parseHexColor('#6a4120'));
});

test('the colour recolours the body and falls back to amarelo', () => {
  const mint = composeSprite(moodTable.feliz, idle, false, { color: 'menta', accessories: [] });
  assert.deepEqual(pixel(mint, 22, 9 + 4), parseHexColor('#a8e6c8'));
  const unknown = composeSprite(moodTable.feliz, idle, false, { color: 'dourado', accessories: [] });
  assert.deepEqual(unknown, composeSprite(moodTable.feliz, idle, false, defaultLook));
});

test('no accessory cell falls outside the image in any pose frame', () => {
  for (const [pose, frames] of Object.entries(poseTable)) {
    frames.forEach((frame, index) => {
      for (const item of accessoryTable) {
        const x0 = frame.eye.x + item.dx;
        const y0 = frame.eye.y + item.dy;
        const inside = x0 >= 0 && y0 >= 0 && x0 + item.grid[0].length <= 32 && y0 + item.grid.length <= 32;
        assert.ok(inside, `${item.id} on ${pose} ${index}`);
      }
    });
  }
});

test('stampGrid drops cells outside the image and letters without a colour', () => {
  const image = new Uint8ClampedArray(4096);
  stampGrid(image, ['AX', 'AA'], 31, 31, { A: '#010203' });
  assert.deepEqual(pixel(image, 31, 31), [1, 2, 3, 255]);
  stampGrid(image, ['AX'], 0, 0, { A: '#0a0b0c80' });
  assert.deepEqual(pixel(image, 0, 0), [10, 11, 12, 128]);
  assert.deepEqual(pixel(image, 1, 0), [0, 0, 0, 0]);
  assert.equal(image.filter((byte) => byte !== 0).length, 8);
});

test('parseHexColor reads six or eight digits', () => {
  assert.deepEqual(parseHexColor('#ff9bb0'), [255, 155, 176, 255]);
  assert.deepEqual(parseHexColor('#11223344'), [17, 34, 51, 68]);
  assert.deepEqual(parseHexColor('#FFFFFF'), [255, 255, 255, 255]);
});
