// Every picture the duck page may show in one mood and look, drawn by the
// page's own renderer on a stand-in canvas: each pose frame, eyes open and
// closed, each frame of the mood's effect, both facings. One line each:
// "pose frame facing closed effectFrame" and the 32 x 32 RGBA bytes in hex.
// Usage: node duck_pictures.mjs MOOD [LOOK_JSON]
import { DuckRenderer, effectTable } from '../../web/assets/duck.js';
import { moodTable, poseTable, defaultLook } from '../../web/assets/sprites.js';
import { FakeCanvas } from '../web/harness/fake-canvas.js';

const [moodName, lookJson] = process.argv.slice(2);
const mood = moodTable[moodName];
if (!mood) {
  console.error(`unknown mood: ${moodName}`);
  process.exit(2);
}
const look = lookJson ? JSON.parse(lookJson) : defaultLook;
const canvas = new FakeCanvas();
const renderer = new DuckRenderer(canvas);
const effectFrames = effectTable[mood.effect].frames.length;
const lines = [];
for (const [pose, frames] of Object.entries(poseTable)) {
  frames.forEach((frame, index) => {
    for (const facing of ['right', 'left']) {
      for (const closed of [false, true]) {
        for (let tick = 0; tick < effectFrames; tick += 1) {
          renderer.draw(mood, frame, facing, closed, tick, look);
          const hex = Buffer.from(canvas.pixels).toString('hex');
          lines.push(`${pose} ${index} ${facing} ${closed ? 1 : 0} ${tick} ${hex}`);
        }
      }
    }
  });
}
process.stdout.write(`${lines.join('\n')}\n`);
