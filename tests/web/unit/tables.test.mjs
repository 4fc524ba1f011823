import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  accessoryTable, basePalette, colorTable, defaultFps, defaultLook, findAccessory, findColor,
  moodTable, spritePalette,
} from '../../../web/assets/sprites.js';

const hexColor = /^#[0-9a-f]{6}$/;

test('colour ids in the native order, each override a lower-case colour', () => {
  assert.deepEqual(colorTable.map((option) => option.id), [
    'amarelo', 'laranja', 'branco', 'cinza', 'creme', 'rosa', 'menta', 'azul', 'marrom', 'lavanda',
    'preto', 'vermelho', 'verde', 'roxo', 'turquesa',
  ]);
  for (const option of colorTable) {
    for (const [letter, colour] of Object.entries(option.palette)) {
      assert.ok(Object.hasOwn(basePalette, letter), `${option.id} ${letter}`);
      assert.match(colour, hexColor);
    }
  }
});

test('findColor falls back to amarelo for any id not in the table, case included', () => {
  for (const id of ['', 'Amarelo', 'AZUL', undefined]) assert.equal(findColor(id).id, 'amarelo');
  assert.equal(findColor('azul').label, 'Azul');
});

test('accessories: ids, layers, sizes, and every letter coloured by its own palette', () => {
  const expected = [
    ['peruca-ruiva', 'back', 13, 16], ['peruca-curta', 'back', 13, 9], ['chapeu-festa', 'back', 7, 7],
    ['coroa', 'back', 9, 5], ['cartola', 'back', 10, 6], ['chapeu-seletor', 'back', 14, 8],
    ['oculos', 'front', 11, 4], ['oculos-escuros', 'front', 11, 4], ['fones', 'front', 8, 10],
    ['laco', 'front', 7, 3], ['flor', 'front', 7, 5], ['varinha', 'front', 11, 10],
  ];
  assert.deepEqual(accessoryTable.map((item) => [item.id, item.layer, item.grid[0].length, item.grid.length]),
    expected);
  for (const item of accessoryTable) {
    for (const row of item.grid) {
      assert.equal(row.length, item.grid[0].length, item.id);
      for (const letter of row.replaceAll('.', '')) assert.ok(Object.hasOwn(item.palette, letter), item.id);
    }
  }
});

test('the long and the short wig share their palette and first seven rows', () => {
  const long = findAccessory('peruca-ruiva');
  const short = findAccessory('peruca-curta');
  assert.deepEqual(short.palette, long.palette);
  assert.deepEqual(short.grid.slice(0, 7), long.grid.slice(0, 7));
  assert.notDeepEqual(short.grid[7], long.grid[7]);
});

test('findAccessory gives nothing for a text that is no accessory id', () => {
  for (const id of ['cabeca', 'Coroa', '']) assert.equal(findAccessory(id), undefined);
  assert.equal(findAccessory('laco').label, 'Laço');
});

test('spritePalette for raiva in preto', () => {
  assert.deepEqual(spritePalette(moodTable.raiva, { color: 'preto', accessories: [] }), {
    O: '#0e0e13', B: '#2e2e38', b: '#1f1f27', K: '#ff9d1c', k: '#e07a10', F: '#ff9d1c',
    E: '#f5f5f5', W: '#1a1a1f', C: '#e8423f', S: '#d9dbe8',
  });
});

test('spritePalette for feliz in amarelo is the base palette', () => {
  assert.deepEqual(spritePalette(moodTable.feliz, defaultLook), { ...basePalette });
});

test('mood rates: the base rates with each mood\'s overrides', () => {
  assert.deepEqual(defaultFps, { walk: 6, run: 10, grab: 8, sleep: 2 });
  const rates = Object.fromEntries(Object.entries(moodTable).map(([id, entry]) => [id, entry.fps]));
  assert.deepEqual(rates, {
    feliz: { walk: 6, run: 10, grab: 8, sleep: 2 },
    raiva: { walk: 6, run: 14, grab: 8, sleep: 2 },
    triste: { walk: 4, run: 6, grab: 8, sleep: 2 },
    sozinho: { walk: 5, run: 10, grab: 8, sleep: 2 },
    sono: { walk: 4, run: 6, grab: 8, sleep: 1.5 },
  });
});

test('mood faces: brows and cheeks', () => {
  assert.deepEqual(Object.keys(moodTable), ['feliz', 'raiva', 'triste', 'sozinho', 'sono']);
  assert.equal(moodTable.sono.brow, undefined);
  assert.equal(moodTable.sono.cheek, true);
  assert.ok(moodTable.triste.brow);
  assert.equal(moodTable.triste.cheek, false);
  for (const [id, entry] of Object.entries(moodTable)) assert.equal(entry.mood, id);
});

test('defaultLook', () => {
  assert.deepEqual(defaultLook, { color: 'amarelo', accessories: [] });
});
