// Glyphstudio's figure for an edited text saved, with the browser (Chromium):
//   node bench/studio_text_save_bench.mjs TEXTS.GXT
// the text file (256 KiB, the most the game reads) opened in the page, an
// entry shown in the help box and edited (its preview and check as typed
// done); from the click on Save (the event's own time) to the first frame
// after the game's screen is drawn again from the file written, timed in the
// page so that the driver's own round trips are not counted; median of 5.
// The programs come from the environment as for the browser tests.
import fs from 'node:fs';
import path from 'node:path';

import { closePage, launchBrowser, openPage, sampleFolder, startStudio, stopStudio } from '../tests/studio/browser/support.mjs';

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

const folder = sampleFolder();
fs.mkdirSync(path.join(folder, 'TEXT'));
fs.copyFileSync(process.argv[2], path.join(folder, 'TEXT/american.gxt'));
const studio = await startStudio(folder);
const browser = await launchBrowser('chromium');
const previews = (page) => page.$eval('body', (body) => Number(body.dataset.previews || 0));
try {
  const page = await openPage(browser, studio);
  await page.select('#gxt-choice', 'TEXT/american.gxt');
  await page.waitForSelector('#gxt-entries button[data-key]', { timeout: 15000 });
  const key = await page.$eval('#gxt-entries button[data-key]', (button) => button.dataset.key);
  await page.click(`#gxt-entries button[data-key="${key}"]`);
  const saves = [];
  for (let run = 0; run < 5; ++run) {
    await page.click('#gxt-edit-text');
    await page.keyboard.press('End');
    await page.keyboard.type(run % 2 === 0 ? '!' : '?');
    await page.waitForFunction(() => !document.getElementById('gxt-save').disabled, { timeout: 5000 });
    // The typed text's own preview and check done, as when one clicks Save after typing.
    await new Promise((done) => setTimeout(done, 1000));
    const before = await previews(page);
    const timed = page.evaluate((count) => new Promise((done) => {
      let clicked = 0;
      document.getElementById('gxt-save').addEventListener('click', (event) => { clicked = event.timeStamp; }, { capture: true, once: true });
      new MutationObserver((changes, observer) => {
        if (Number(document.body.dataset.previews) <= count) return;
        observer.disconnect();
        requestAnimationFrame(() => done(performance.now() - clicked));
      }).observe(document.body, { attributes: true, attributeFilter: ['data-previews'] });
    }), before);
    await page.click('#gxt-save');
    const took = await timed;
    await page.waitForFunction(() => /^Saved /.test(document.getElementById('status').textContent), { timeout: 15000 });
    saves.push(Math.round(took));
    await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  }
  console.log(`${'Glyphstudio: an edited text saved (256 KiB) to the screen redrawn'.padEnd(72)} median ${median(saves)} ms`);
  await closePage(page);
} finally {
  await browser.close();
  await stopStudio(studio);
  fs.rmSync(folder, { recursive: true, force: true });
}
