// node studio_picture.mjs OUT.png: the README's picture of the page, taken in
// Chromium from the quick start's sample folder, with one width dragged and
// the help box on the game's screen following. The page shows the folder's
// path: a fixed one, so that taking the picture again gives the same pixels.
import fs from 'node:fs';
import {
  closePage, launchBrowser, openPage, quickStartFolder, sampleFonts, startStudio, stopStudio,
} from './support.mjs';
import { gridBox, markerPoint, mouseDrag, newPreview, paintWhole, previewsDrawn } from './page_actions.mjs';

const out = process.argv[2];
const parent = '/tmp/glyphstudio-picture';
fs.rmSync(parent, { recursive: true, force: true });
const folder = quickStartFolder(`${parent}/GTA III`);
const studio = await startStudio(folder);
const browser = await launchBrowser('chromium');
try {
  const page = await openPage(browser, studio);
  await page.setViewport({ width: 1366, height: 860 });
  await page.type('#preview-text', 'Glyphstudio: drag a width and see the help box follow, as the game draws it.');
  const drawn = await previewsDrawn(page);
  const width = sampleFonts(folder)[0].prop[33];
  const box = await gridBox(page);
  await mouseDrag(page, markerPoint(box, 33, width), markerPoint(box, 33, width + 6));
  await newPreview(page, drawn);
  await page.mouse.move(1, 1);
  await paintWhole(page, 1366, 860);
  await page.screenshot({ path: out });
  if (page.problems.length > 0) throw new Error(page.problems.join('\n'));
  await closePage(page);
} finally {
  await browser.close();
  await stopStudio(studio);
  fs.rmSync(parent, { recursive: true, force: true });
}
