// Glyphstudio's Forge panel with the browser (Chromium), all three fonts
// drawn from DejaVu Sans into a new dictionary (BANK 1024 x 1024, PAGER 256,
// HEADING 512):
//   node bench/studio_forge_bench.mjs
// a forge request's round trip from the page (the draft drawn and held),
// median of 20; a step of BANK's pixels-per-em slider to the grid redrawn
// from the new draft (its three textures loaded), median of 20; then, in
// Chromium and in Firefox, what the browser's processes hold more (as the
// browser tests count it) after 200 steps of the slider over the folder's
// dictionary than after the first draft, measured right after the last step. The programs come from the
// environment as for the browser tests.
import fs from 'node:fs';
import path from 'node:path';

import { browserMemory, closePage, launchBrowser, openPage, sampleFolder, startStudio, stopStudio } from '../tests/studio/browser/support.mjs';

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const line = (label, figure) => console.log(`${label.padEnd(72)} ${figure}`);

// The sample folder with DejaVu Sans in its fonts/.
function folderWithFont() {
  const folder = sampleFolder();
  fs.mkdirSync(path.join(folder, 'fonts'));
  fs.copyFileSync('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', path.join(folder, 'fonts/DejaVuSans.ttf'));
  return folder;
}

const folder = folderWithFont();
const studio = await startStudio(folder);
const browser = await launchBrowser('chromium');
try {
  const page = await openPage(browser, studio);
  const trips = await page.evaluate(async () => {
    const body = JSON.stringify({ file: 'fonts/DejaVuSans.ttf', map: 'russian', base: false, fonts: state.saved });
    const times = [];
    for (let i = 0; i < 20; ++i) {
      const start = performance.now();
      const response = await fetch('api/forge', {
        method: 'POST', body, headers: { 'Content-Type': 'application/json', 'X-Glyphstudio-Token': TOKEN },
      });
      await response.json();
      times.push(performance.now() - start);
    }
    return times;
  });
  line('Glyphstudio: forge round trip from the page (three fonts, DejaVu Sans)', `median ${median(trips).toFixed(1)} ms`);

  await page.select('#forge-base', 'new');
  await page.select('#forge-font', 'fonts/DejaVuSans.ttf');
  await page.waitForFunction(() => Number(document.body.dataset.drafts || '0') > 0, { timeout: 30000 });
  await page.focus('#forge-em-bank');
  const steps = [];
  for (let step = 0; step < 20; ++step) {
    const drawn = Number(await page.$eval('body', (body) => body.dataset.drafts));
    await page.keyboard.press(step % 2 === 0 ? 'ArrowRight' : 'ArrowLeft');
    await page.waitForFunction((before) => Number(document.body.dataset.drafts) > before, { timeout: 10000 }, drawn);
    steps.push(Number(await page.$eval('body', (body) => body.dataset.draftLatency)));
  }
  line('Glyphstudio: pixels-per-em slider step to the redrawn grid', `median ${median(steps).toFixed(1)} ms`);
  await closePage(page);
} finally {
  await browser.close();
  await stopStudio(studio);
  fs.rmSync(folder, { recursive: true, force: true });
}

// The browser's growth over 200 slider steps, in MiB.
async function sliderGrowth(browserName) {
  const folder = folderWithFont();
  const studio = await startStudio(folder);
  const browser = await launchBrowser(browserName);
  const drafts = (page) => page.$eval('body', (body) => Number(body.dataset.drafts || '0'));
  try {
    const page = await openPage(browser, studio);
    await page.select('#forge-font', 'fonts/DejaVuSans.ttf');
    await page.waitForFunction(() => Number(document.body.dataset.drafts || '0') > 0, { timeout: 30000 });
    const start = browserMemory(browser);
    await page.focus('#forge-em-bank');
    for (let step = 0; step < 200; ++step) {
      const drawn = await drafts(page);
      await page.keyboard.press(step % 40 < 20 ? 'ArrowRight' : 'ArrowLeft');
      await page.waitForFunction((before) => Number(document.body.dataset.drafts) > before, { timeout: 30000 }, drawn);
    }
    const grown = (browserMemory(browser) - start) / 2 ** 20;
    await closePage(page);
    return grown;
  } finally {
    await browser.close();
    await stopStudio(studio);
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

for (const browserName of ['chromium', 'firefox']) {
  line(`Glyphstudio in ${browserName}: the browser's memory after 200 slider steps`, `+${(await sliderGrowth(browserName)).toFixed(1)} MiB`);
}
