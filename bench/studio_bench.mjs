// Glyphstudio's figures with the browser (Chromium), on a dictionary of real
// size (such as three 1024 x 1024 glyph sheets):
//   node bench/studio_bench.mjs FONTS.TXD [LABEL]
// page ready (textures and preview drawn) after opening, median of 5; a
// preview's round trip from the page, median of 40; a drag step to the
// redrawn preview, median of 40; a save to fontsLIVE.dat until the running
// game's table holds it (native Glyphlive), median of 5; the program's peak
// memory (VmHWM). The programs come from the environment as for the browser
// tests (GLYPHSTUDIO_PROGRAM, GLYPHWRIGHT_NATIVE_BUILD).
import fs from 'node:fs';
import path from 'node:path';

import {
  closePage, launchBrowser, openPage, RunningGame, sampleFolder, sampleFonts, startStudio, stopStudio, waitFor,
} from '../tests/studio/browser/support.mjs';
import { gridBox, markerPoint } from '../tests/studio/browser/page_actions.mjs';

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const what = process.argv[3] ? ` (${process.argv[3]})` : '';
const line = (label, figure) => console.log(`${(label + what).padEnd(72)} ${figure}`);

const folder = sampleFolder();
fs.copyFileSync(process.argv[2], path.join(folder, 'models/fonts.txd'));
const game = new RunningGame(folder);
await waitFor(() => fs.existsSync(path.join(folder, 'fontsLIVE.dat')), 'fontsLIVE.dat from Glyphlive', 30000);
const studio = await startStudio(folder);
const browser = await launchBrowser('chromium');
try {
  const ready = [];
  for (let run = 0; run < 5; ++run) {
    const page = await openPage(browser, studio);
    ready.push(Number(await page.$eval('body', (body) => body.dataset.readyAfter)));
    await closePage(page);
  }
  line('Glyphstudio: page ready after opening (textures, preview)', `median ${median(ready).toFixed(0)} ms`);

  const page = await openPage(browser, studio);
  const trips = await page.evaluate(async () => {
    const body = JSON.stringify({ fonts: state.fonts, font: 'bank' });
    const times = [];
    for (let i = 0; i < 40; ++i) {
      const start = performance.now();
      const response = await fetch('api/preview', {
        method: 'POST', body, headers: { 'Content-Type': 'application/json', 'X-Glyphstudio-Token': TOKEN },
      });
      await response.arrayBuffer();
      times.push(performance.now() - start);
    }
    return times;
  });
  line('Glyphstudio: preview round trip from the page (BANK)', `median ${median(trips).toFixed(1)} ms`);

  // Each drag step waits for its preview: from the mouse event to the drawn image.
  const width = sampleFonts(folder)[0].prop[33];
  const box = await gridBox(page);
  const start = markerPoint(box, 33, width);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  const steps = [];
  for (let step = 1; step <= 40; ++step) {
    const drawn = Number(await page.$eval('body', (body) => body.dataset.previews));
    const to = markerPoint(box, 33, width + (step % 2 === 1 ? 1 + step % 7 : -(step % 5)));
    await page.mouse.move(to.x, to.y);
    await page.waitForFunction((before) => Number(document.body.dataset.previews) > before, { timeout: 5000 }, drawn)
      .catch(async () => { throw new Error(`step ${step}: no preview; width shown ${await page.$eval("#glyph-width", (i) => i.value)}`); });
    steps.push(Number(await page.$eval('body', (body) => body.dataset.previewLatency)));
  }
  await page.mouse.up();
  line('Glyphstudio: drag step to the redrawn preview', `median ${median(steps).toFixed(1)} ms`);

  const saves = [];
  for (let run = 0; run < 5; ++run) {
    await page.keyboard.press('ArrowUp');
    const wanted = await page.evaluate(() => JSON.stringify(state.fonts));
    const begun = Date.now();
    await page.click('#save-live');
    await waitFor(async () => JSON.stringify(await game.tableNow()) === wanted, "the game's table", 10000);
    saves.push(Date.now() - begun);
  }
  line('Glyphstudio: save to fontsLIVE.dat until the game holds it', `median ${median(saves)} ms, max ${Math.max(...saves)} ms`);
  await closePage(page);

  const status = fs.readFileSync(`/proc/${studio.child.pid}/status`, 'utf8');
  const peak = Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]);
  line('Glyphstudio: peak memory (VmHWM)', `${(peak / 1024).toFixed(1)} MiB`);
} finally {
  await browser.close();
  await stopStudio(studio);
  await game.stop();
  fs.rmSync(folder, { recursive: true, force: true });
}
