import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  blankGrid, fillBlock, fillEllipse, makePose, outlineGrid, poseTable, setCell,
} from '../../../web/assets/sprites.js';

// Which letter sits at each column of `row` in the given range.
const span = (frame, row, from, to) => frame.grid[row].slice(from, to + 1);
const letterAt = (frame, x, y) => frame.grid[y][x];

test('pose table: frame counts and eye anchors', () => {
  const anchors = Object.fromEntries(
    Object.entries(poseTable).map(([name, frames]) => [name, frames.map((frame) => [frame.eye.x, frame.eye.y])]),
  );
  assert.deepEqual(anchors, {
    idle: [[22, 9]],
    walk: [[22, 9], [22, 9]],
    run: [[23, 9], [23, 9]],
    grab: [[23, 9], [23, 9]],
    sleep: [[18, 14], [18, 15]],
  });
  for (const frames of Object.values(poseTable)) {
    for (const frame of frames) {
      assert.equal(frame.grid.length, 32);
      for (const row of frame.grid) assert.equal(row.length, 32);
    }
  }
});

test('idle 0 cells', () => {
  const [idle] = poseTable.idle;
  for (let y = 0; y <= 4; y += 1) assert.equal(idle.grid[y], '.'.repeat(32), `row ${y}`);
  for (let y = 0; y < 32; y += 1) assert.equal(letterAt(idle, 31, y), '.', `column 31 row ${y}`);
  assert.equal(idle.grid[5], `${'.'.repeat(17)}OOOOOO${'.'.repeat(9)}`);
  assert.equal(span(idle, 6, 15, 24), 'OOBBBBBBOO');
  for (const y of [12, 13]) assert.equal(span(idle, y, 25, 30), 'KKKKKO', `row ${y}`);
  assert.equal(span(idle, 14, 25, 29), 'kkkkO');
  for (const y of [29, 30]) assert.equal(span(idle, y, 8, 22), 'OFFFFFO.OFFFFFO', `row ${y}`);
  assert.equal(span(idle, 31, 9, 21), 'OOOOO...OOOOO');
});

test('walk 1 bobs the body and keeps the head', () => {
  const [idle] = poseTable.idle;
  const walk = poseTable.walk[1];
  assert.equal(walk.grid[5], idle.grid[5]);
  assert.equal(letterAt(idle, 4, 14), 'O');
  assert.equal(letterAt(idle, 4, 13), '.');
  assert.equal(letterAt(walk, 4, 13), 'O');
  assert.equal(letterAt(walk, 4, 14), 'B');
});

test('run 1 lifts the front foot two rows and starts it a column later', () => {
  const run = poseTable.run[1];
  for (const y of [27, 28]) {
    assert.equal(span(run, y, 18, 22), 'FFFFF', `row ${y}`);
    assert.notEqual(letterAt(run, 17, y), 'F', `row ${y}`);
  }
});

test('grab 0 opens the beak', () => {
  const grab = poseTable.grab[0];
  for (const y of [11, 12]) assert.equal(span(grab, y, 26, 30), 'KKKKK', `row ${y}`);
  for (const y of [14, 15]) assert.equal(span(grab, y, 26, 29), 'kkkk', `row ${y}`);
  assert.doesNotMatch(grab.grid[13], /[Kk]/);
});

test('sleep 0 tucks the head with its beak low', () => {
  const sleep = poseTable.sleep[0];
  for (const y of [16, 17]) assert.equal(span(sleep, y, 21, 25), 'KKKKK', `row ${y}`);
  assert.equal(span(sleep, 18, 21, 24), 'kkkk');
});

test('makePose with no options is idle 0', () => {
  assert.deepEqual(makePose(), poseTable.idle[0]);
});

test('grid operations skip cells outside the grid', () => {
  const grid = blankGrid();
  setCell(grid, -1, 0, 'B');
  setCell(grid, 32, 5, 'B');
  setCell(grid, 3, 32, 'B');
  fillBlock(grid, 30, 30, 5, 5, 'F');
  assert.equal(grid.flat().filter((cell) => cell === 'F').length, 4);
  assert.equal(grid.flat().filter((cell) => cell === 'B').length, 0);
});

test('fillEllipse counts a centre exactly on the ellipse as inside', () => {
  const grid = blankGrid();
  // Radius 1 around (2.5, 2.5): the four neighbours' centres lie exactly on it.
  fillEllipse(grid, 2.5, 2.5, 1, 1, 'B');
  const filled = [];
  grid.forEach((row, y) => row.forEach((cell, x) => { if (cell === 'B') filled.push([x, y]); }));
  assert.deepEqual(filled.sort(), [[1, 2], [2, 1], [2, 2], [2, 3], [3, 2]].sort());
});

test('outlineGrid adds exactly one ring and ignores outline neighbours', () => {
  const grid = blankGrid();
  setCell(grid, 5, 5, 'B');
  setCell(grid, 10, 10, 'O');
  outlineGrid(grid);
  const marked = [];
  grid.forEach((row, y) => row.forEach((cell, x) => { if (cell === 'O') marked.push(`${x},${y}`); }));
  assert.deepEqual(marked.sort(), ['10,10', '4,5', '5,4', '5,6', '6,5'].sort());
  const edge = blankGrid();
  setCell(edge, 0, 0, 'B');
  outlineGrid(edge);
  assert.equal(edge[0][1], 'O');
  assert.equal(edge[1][0], 'O');
});
