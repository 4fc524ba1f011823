// Reports the microseconds per composeSprite and per full paint of the duck
// page (into a fake 2-D context, so it measures the page's own work, not the
// browser's). Prints numbers only: speed is never asserted.
// Usage: node bench/web/compose.bench.mjs [--short]
import { performance } from 'node:perf_hooks';
import { composeSprite, moodTable, poseTable } from '../../web/assets/sprites.js';

const short = process.argv.includes('--short');
const rounds = short ? 2_000 : 50_000;

function measure(label, run) {
  for (let i = 0; i < Math.min(rounds, 1_000); i += 1) run(i);
  const start = performance.now();
  for (let i = 0; i < rounds; i += 1) run(i);
  const microseconds = ((performance.now() - start) * 1000) / rounds;
  console.log(`${label}: ${microseconds.toFixed(2)} us per call (${rounds} calls)`);
  return microseconds;
}

const busyLook = { color: 'preto', accessories: ['chapeu-seletor', 'oculos-escuros', 'laco', 'varinha'] };
const frames = Object.values(poseTable).flat();
const moods = Object.values(moodTable);

measure('composeSprite (plain look)', (i) => composeSprite(moods[i % moods.length], frames[i % frames.length],
  i % 7 === 0));
measure('composeSprite (four accessories)', (i) => composeSprite(moods[i % moods.length],
  frames[i % frames.length], false, busyLook));


// A full paint as the duck page does it: compose, write through the layer,
// mirror, overlay the effect; the fake context keeps real pixels.
const { DuckAnimator, DuckRenderer } = await import('../../web/assets/duck.js');
const { FakeCanvas } = await import('../../tests/web/harness/fake-canvas.js');
const animator = new DuckAnimator(new DuckRenderer(new FakeCanvas()));
animator.look = busyLook;
animator.view = { mode: 'chase', mood: 'raiva', facing: 'left', pace: 'fast', chasing: true, dragEnabled: false };
const perPaint = measure('full paint (fake 2-D context)', () => {
  animator.frame += 1;
  animator.tick += 1;
  animator.paint();
});
const fastestPeriodUs = (1000 / 14) * 1000;
console.log(`fastest frame period ${fastestPeriodUs.toFixed(0)} us: ${Math.floor(fastestPeriodUs / perPaint)} paints fit`);
