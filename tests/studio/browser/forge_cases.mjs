// The Forge panel in a real browser: a font dropped on the page, drawn as the
// user tunes it, the dictionary and the widths saved; the files equal what
// Glyphforge writes with the same options.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';

import { endLeftovers, session } from './page_cases.mjs';
import { counted, gridBox, newCount, newPreview, previewsDrawn, statusSays } from './page_actions.mjs';
import { DEJAVU, launchBrowser, NATIVE_BUILD, PROGRAM, ROOT, scratchFolder, UNDER_WINE, waitFor } from './support.mjs';

// Glyphforge of the same build as the program under test.
function runGlyphforge(folder, args) {
  if (UNDER_WINE) {
    const program = path.join(path.dirname(path.dirname(PROGRAM)), 'forge/Glyphforge.exe');
    execFileSync(path.join(ROOT, 'scripts/wine-run.sh'), [program, ...args], { cwd: folder, stdio: 'ignore' });
  } else {
    execFileSync(path.join(NATIVE_BUILD, 'forge/Glyphforge'), args, { cwd: folder, stdio: 'ignore' });
  }
}

// Drops the file on the page as a file manager would.
async function dropFile(page, file) {
  const bytes = fs.readFileSync(file).toString('base64');
  await page.evaluate((base64, name) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], name, { type: 'font/ttf' }));
    const target = document.getElementById('grid');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }
  }, bytes, path.basename(file));
}

const draftsShown = (page) => counted(page, 'drafts');

// Waits until a draft newer than count is shown and no newer one is due.
const newDraft = (page, count) => newCount(page, 'drafts', count, { timeout: 30000, settle: 400 });

// A digest of the grid's pixels, to tell drawings apart.
async function gridPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('grid');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let hash = 2166136261;
    for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 16777619) >>> 0;
    return hash.toString(16);
  });
}

export function forgeCases(browserName) {
  describe(`Glyphstudio's Forge panel in ${browserName}${UNDER_WINE ? ' (Glyphstudio.exe under Wine)' : ''}`, { timeout: 240000 }, () => {
    let browser;
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { if (browser) await browser.close(); });
    afterEach(endLeftovers);

    test('a dropped font drawn in Russian, BANK resized, saved: the files are Glyphforge\'s', async (t) => {
      const s = await session(browser, t);
      const originalDictionary = fs.readFileSync(s.file('models/fonts.txd'));
      const originalTable = fs.readFileSync(s.file('sample-game.txt'));
      const firstGrid = await gridPixels(s.page);

      await dropFile(s.page, DEJAVU);
      await statusSays(s.page, /Drawn from fonts\/DejaVuSans\.ttf/);
      assert.deepEqual(fs.readFileSync(s.file('fonts/DejaVuSans.ttf')), fs.readFileSync(DEJAVU), 'the upload is the font');
      let drafts = await newDraft(s.page, 0);
      await s.page.select('#forge-map', 'russian');
      drafts = await newDraft(s.page, drafts);
      const russianGrid = await gridPixels(s.page);
      assert.notEqual(russianGrid, firstGrid, 'the grid shows the draft');
      assert.match(await s.page.$eval('#source', (e) => e.textContent), /\(changed\)/, 'the draft\'s widths are unsaved changes');

      // The slider starts at the rule's size; four steps right make BANK a pixel larger.
      const start = Number(await s.page.$eval('#forge-em-bank', (e) => e.value));
      assert.ok(start > 1, `BANK's slider starts at the rule's value (${start})`);
      const previews = await previewsDrawn(s.page);
      const before = await s.page.$eval('#preview', (canvas) => canvas.toDataURL());
      // Drafts are asked for one at a time, however fast the slider moves.
      let inFlight = 0;
      let most = 0;
      const isForge = (request) => request.url().endsWith('/api/forge');
      s.page.on('request', (request) => { if (isForge(request)) most = Math.max(most, ++inFlight); });
      for (const done of ['requestfinished', 'requestfailed']) s.page.on(done, (request) => { if (isForge(request)) inFlight -= 1; });
      await s.page.focus('#forge-em-bank');
      for (let step = 0; step < 4; ++step) await s.page.keyboard.press('ArrowRight');
      await newDraft(s.page, drafts);
      await newPreview(s.page, previews);
      const em = Number(await s.page.$eval('#forge-em-bank', (e) => e.value));
      assert.equal(em, start + 1, 'four steps of a quarter pixel');
      assert.equal(Number(await s.page.$eval('#forge-em-bank-value', (e) => e.value)), em, 'the field follows the slider');
      assert.notEqual(await gridPixels(s.page), russianGrid, 'the grid follows the slider');
      assert.equal(most, 1, 'one forge request in flight at a time');
      assert.notEqual(await s.page.$eval('#preview', (canvas) => canvas.toDataURL()), before, 'the preview follows');

      // "rule" goes back to the rule's size, and back again to the one chosen.
      const chosen = await newDraft(s.page, 0);
      await s.page.click('#forge-em-bank-rule');
      const ruled = await newDraft(s.page, chosen);
      assert.equal(Number(await s.page.$eval('#forge-em-bank', (e) => e.value)), start, 'the rule\'s size again');
      await s.page.focus('#forge-em-bank');
      for (let step = 0; step < 4; ++step) await s.page.keyboard.press('ArrowRight');
      await newDraft(s.page, ruled);
      assert.equal(Number(await s.page.$eval('#forge-em-bank', (e) => e.value)), em);

      await s.page.click('#forge-save');
      await statusSays(s.page, /kept as models\/fonts\.txd\.bak/);
      assert.deepEqual(fs.readFileSync(s.file('models/fonts.txd.bak')), originalDictionary);
      await s.page.click('#save');
      await statusSays(s.page, /Saved sample-game\.txt/);

      const expected = scratchFolder();
      try {
        fs.writeFileSync(path.join(expected, 'base.txd'), originalDictionary);
        fs.writeFileSync(path.join(expected, 'base.txt'), originalTable);
        fs.mkdirSync(path.join(expected, 'out'));
        runGlyphforge(expected, [DEJAVU, '--map', 'russian', '--base', 'base.txd', '--base-table', 'base.txt',
          '--em', `bank=${em}`, '--out', 'out/fonts.txd', '--widths', 'out/sample-game.txt']);
        assert.ok(fs.readFileSync(s.file('models/fonts.txd')).equals(fs.readFileSync(path.join(expected, 'out/fonts.txd'))),
          'models/fonts.txd is what Glyphforge writes');
        assert.equal(fs.readFileSync(s.file('sample-game.txt'), 'latin1'),
          fs.readFileSync(path.join(expected, 'out/sample-game.txt'), 'latin1'), 'the widths are Glyphforge\'s');
      } finally {
        fs.rmSync(expected, { recursive: true, force: true });
      }
      assert.ok((await gridBox(s.page)).width > 0);
      await s.ended();
    });

    test('a map file of the folder: the font drawn through it, the preview reading through it, a missing glyph marked', async (t) => {
      const s = await session(browser, t, {
        prepare: (folder) => {
          fs.mkdirSync(path.join(folder, 'fonts'));
          fs.copyFileSync(DEJAVU, path.join(folder, 'fonts/DejaVuSans.ttf'));
          fs.writeFileSync(path.join(folder, 'one.map'), '# a letter of our own, and one no font has\n65 U+0416\n66 U+E000\n');
        },
      });
      await s.page.select('#forge-font', 'fonts/DejaVuSans.ttf');
      const drafts = await newDraft(s.page, 0);
      await s.page.select('#forge-map', 'ask');
      await s.page.waitForSelector('#dialog:not(.hidden)');
      await s.page.type('#dialog-input', 'one.map');
      await s.page.keyboard.press('Enter');
      await newDraft(s.page, drafts);
      assert.equal(await s.page.$eval('#preview-map', (e) => e.value), 'file:one.map');
      assert.match(await s.page.$eval('#forge-report', (e) => e.textContent), /BANK: 1 drawn, 1 missing/, 'one letter drawn');
      // The missing one is listed and marked in its cell (34, code 66); a click on it selects it.
      const listed = await s.page.$$eval('#forge-marked button', (buttons) => buttons.map((button) => button.textContent));
      assert.deepEqual(listed.map((line) => line.replace(/ .*: /, ': ')),
        ['BANK: missing from the font', 'PAGER: missing from the font', 'HEADING: missing from the font']);
      const corner = await s.page.evaluate(() => {
        const box = cellBox(layoutShown(), 34);
        return [...document.getElementById('grid').getContext('2d').getImageData(box.x + box.width - 2, box.y + 1, 1, 1).data];
      });
      assert.deepEqual(corner, [255, 90, 90, 255], 'a red corner on the missing glyph');
      await s.page.click('#forge-marked li:nth-child(2) button');
      assert.equal(Number.parseInt(await s.page.$eval('#glyph-index', (e) => e.textContent), 10), 34);
      assert.equal(await s.page.$eval('#font-tabs button[aria-selected="true"]', (e) => e.textContent), 'PAGER');
      await s.ended();
    });

    test('a font picked with the file chooser; one of the same name is refused and the list keeps it', async (t) => {
      const s = await session(browser, t, { allowed: [/status of 409/] });
      const input = await s.page.$('#forge-pick');
      await input.uploadFile(DEJAVU);
      await statusSays(s.page, /Drawn from fonts\/DejaVuSans\.ttf/);
      await waitFor(async () => (await s.page.$eval('#forge-font', (e) => e.value)) === 'fonts/DejaVuSans.ttf', 'the font chosen');
      await input.uploadFile(DEJAVU);
      await statusSays(s.page, /exists already/);
      assert.deepEqual(fs.readdirSync(s.file('fonts')), ['DejaVuSans.ttf']);
      await s.ended();
    });
  });
}
