// node studio_picture.mjs OUT.png: the README's picture of the page, taken in
// Chromium from the project's sample folder, with one width dragged and the
// table as saved drawn beneath the preview. The page shows the folder's path:
// a fixed one, so that taking the picture again gives the same pixels.
import fs from 'node:fs';
import {
  closePage, launchBrowser, openPage, sampleFolder, sampleFonts, startStudio, stopStudio,
} from './support.mjs';
import { gridBox, markerPoint, mouseDrag, newPreview, previewsDrawn } from './page_actions.mjs';

const out = process.argv[2];
const parent = '/tmp/glyphstudio-picture';
fs.rmSync(parent, { recursive: true, force: true });
const folder = sampleFolder(`${parent}/GTA III`);
const studio = await startStudio(folder);
const browser = await launchBrowser('chromium');
try {
  const page = await openPage(browser, studio);
  await page.setViewport({ width: 1280, height: 860 });
  await page.type('#preview-text', 'Glyphstudio: drag a width,\nsee the text follow');
  await page.select('#compare-choice', 'saved');
  const drawn = await previewsDrawn(page);
  const width = sampleFonts(folder)[0].prop[33];
  const box = await gridBox(page);
  await mouseDrag(page, markerPoint(box, 33, width), markerPoint(box, 33, width + 6));
  await newPreview(page, drawn);
  await page.mouse.move(1, 1);
  // A whole new paint, not the parts repainted since the drag.
  await page.setViewport({ width: 1000, height: 700 });
  await page.setViewport({ width: 1280, height: 860 });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.screenshot({ path: out });
  if (page.problems.length > 0) throw new Error(page.problems.join('\n'));
  await closePage(page);
} finally {
  await browser.close();
  await stopStudio(studio);
  fs.rmSync(parent, { recursive: true, force: true });
}
