// node studio_texts_picture.mjs OUT.png: the README's picture of the Game
// texts panel and its Problems list, taken in Chromium from the sample folder
// with a text file of the test's own: a translated word too wide for the help
// box, a subtitle word wider than the screen. Only the panel is taken, so the
// picture holds nothing of the run (no scratch folder's name): the same bytes
// each time.
import fs from 'node:fs';
import path from 'node:path';
import { closePage, launchBrowser, openPage, sampleFolder, startStudio, stopStudio } from './support.mjs';
import { newPreview, paintWhole, previewsDrawn } from './page_actions.mjs';
import { writeGxt } from './gxt_file.mjs';

const out = process.argv[2];
const folder = sampleFolder();
fs.mkdirSync(path.join(folder, 'TEXT'));
writeGxt(path.join(folder, 'TEXT/german.gxt'), {
  HELP_CAR: 'Steig in den Wagen und fahr zur Markierung, bevor die Zeit abgelaufen ist.',
  HELP_FIN: 'Geschwindigkeitsbegrenzungsueberschreitung: zahle die Strafe.',
  HELP_RUN: 'Lauf!',
  SUB_01: 'Hast du das Geld? Gut. Jetzt verschwinde von hier.',
  SUB_02: 'Donaudampfschifffahrtselektrizitaetenhauptbetriebswerkbauunterbeamtengesellschaft!',
  SUB_03: 'Bis morgen.',
});
const studio = await startStudio(folder);
const browser = await launchBrowser('chromium');
try {
  const page = await openPage(browser, studio);
  await page.setViewport({ width: 1280, height: 1400 });
  await page.select('#gxt-choice', 'TEXT/german.gxt');
  await page.waitForFunction(() => document.querySelectorAll('#problems li').length === 2, { timeout: 15000 });
  const drawn = await previewsDrawn(page);
  await page.click('#problems button[data-key="HELP_FIN"]');
  await newPreview(page, drawn);
  await page.mouse.move(1, 1);
  await paintWhole(page, 1280, 1400);
  const panel = await page.$('#texts');
  await panel.screenshot({ path: out });
  if (page.problems.length > 0) throw new Error(page.problems.join('\n'));
  await closePage(page);
} finally {
  await browser.close();
  await stopStudio(studio);
  fs.rmSync(folder, { recursive: true, force: true });
}
