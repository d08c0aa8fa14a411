// The Forge panel in a real browser: a font dropped on the page, drawn as the
// user tunes it, the dictionary and the widths saved; the files equal what
// Glyphforge writes with the same options.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';

import { endLeftovers, session } from './page_cases.mjs';
import { counted, gridBox, newCount, newPreview, previewPixels, previewScreens, previewsDrawn, selectedIndex, selectedWidth, statusSays } from './page_actions.mjs';
import { apiCall, browserMemory, DEJAVU, launchBrowser, NATIVE_BUILD, PROGRAM, ROOT, sampleFonts, scratchFolder, UNDER_WINE, waitFor } from './support.mjs';

const CANTARELL = '/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf';
const INTER = '/usr/share/fonts/truetype/inter-vf/Inter.var.ttf';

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
        return [...document.getElementById('grid').getContext('2d').getImageData(box.x + 1, box.y + box.height - 2, 1, 1).data];
      });
      assert.deepEqual(corner, [0xb3, 0x88, 0xff, 255], 'a violet corner at the foot of the missing glyph');
      assert.match(await s.page.$eval('#grid-legend', (e) => e.textContent), /violet corner at a cell's foot: a glyph the forge's report names/);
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
      const drafts = await newDraft(s.page, 0);
      await input.uploadFile(DEJAVU);
      await statusSays(s.page, /exists already; rename the file to add it/);
      assert.deepEqual(fs.readdirSync(s.file('fonts')), ['DejaVuSans.ttf']);
      // Nothing is drawn from the file of that name: the error stays.
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.equal(await draftsShown(s.page), drafts, 'no draft drawn');
      assert.match(await s.page.$eval('#status', (e) => e.textContent), /exists already/);
      await s.ended();
    });

    test('another font chosen draws its own draft at its own sizes, and Save writes its dictionary', async (t) => {
      const s = await session(browser, t, {
        prepare: (folder) => {
          fs.mkdirSync(path.join(folder, 'Fonts'));
          fs.copyFileSync(DEJAVU, path.join(folder, 'Fonts/DejaVuSans.ttf'));
          fs.copyFileSync(CANTARELL, path.join(folder, 'Fonts/Cantarell.otc'));
        },
      });
      const originalDictionary = fs.readFileSync(s.file('models/fonts.txd'));
      const originalTable = fs.readFileSync(s.file('sample-game.txt'));
      const listed = await s.page.$$eval('#forge-font option', (options) => options.map((option) => option.value));
      assert.deepEqual(listed.slice(1), ['Fonts/Cantarell.otc', 'Fonts/DejaVuSans.ttf'], 'fonts/ in another case, .otc too');
      await s.page.select('#forge-font', 'Fonts/DejaVuSans.ttf');
      let drafts = await newDraft(s.page, 0);
      const bankSize = async () => Number(/BANK ([0-9.]+),/.exec(await s.page.$eval('#forge-drawn', (e) => e.textContent))[1]);
      const dejaVuRule = await bankSize();
      // A size typed for this font does not carry over to the next.
      await s.page.$eval('#forge-em-bank-value', (e) => { e.value = ''; });
      await s.page.type('#forge-em-bank-value', '40');
      await s.page.keyboard.press('Tab');
      drafts = await newDraft(s.page, drafts);
      assert.match(await s.page.$eval('#forge-drawn', (e) => e.textContent), /Fonts\/DejaVuSans\.ttf, face 0 \(DejaVu Sans Book\).*BANK 40,/);
      const dejaVuGrid = await gridPixels(s.page);

      await s.page.select('#forge-font', 'Fonts/Cantarell.otc');
      drafts = await newDraft(s.page, drafts);
      const drawn = await s.page.$eval('#forge-drawn', (e) => e.textContent);
      assert.match(drawn, /Fonts\/Cantarell\.otc, face 0 \(Cantarell Regular\)/, drawn);
      const cantarellRule = await bankSize();
      assert.notEqual(cantarellRule, 40, 'the typed size is left behind');
      assert.notEqual(cantarellRule, dejaVuRule, 'Cantarell\'s own rule size');
      assert.equal(Number(await s.page.$eval('#forge-em-bank-value', (e) => e.value)), Math.round(cantarellRule * 100) / 100);
      assert.notEqual(await gridPixels(s.page), dejaVuGrid, 'the grid shows the new font');

      await s.page.click('#forge-save');
      await statusSays(s.page, /kept as models\/fonts\.txd\.bak/);
      const saved = fs.readFileSync(s.file('models/fonts.txd'));
      // A second save of the same draft says so and writes nothing.
      await s.page.click('#forge-save');
      await statusSays(s.page, /^This draft is saved already: it is models\/fonts\.txd\.$/);
      assert.deepEqual(fs.readdirSync(s.file('models')).sort(), ['fonts.txd', 'fonts.txd.bak']);
      assert.ok(fs.readFileSync(s.file('models/fonts.txd')).equals(saved));

      const expected = scratchFolder();
      try {
        fs.writeFileSync(path.join(expected, 'base.txd'), originalDictionary);
        fs.writeFileSync(path.join(expected, 'base.txt'), originalTable);
        fs.copyFileSync(CANTARELL, path.join(expected, 'Cantarell.otc'));
        runGlyphforge(expected, ['Cantarell.otc', '--map', 'game', '--base', 'base.txd', '--base-table', 'base.txt',
          '--out', 'fonts.txd', '--widths', 'fonts.txt']);
        assert.ok(saved.equals(fs.readFileSync(path.join(expected, 'fonts.txd'))), 'models/fonts.txd is what Glyphforge writes for Cantarell');
      } finally {
        fs.rmSync(expected, { recursive: true, force: true });
      }
      await s.ended();
    });

    test('a width set by hand stays through the next draft, is marked, and goes back to the forge\'s on request', async (t) => {
      const s = await session(browser, t, {
        prepare: (folder) => {
          fs.mkdirSync(path.join(folder, 'fonts'));
          fs.copyFileSync(DEJAVU, path.join(folder, 'fonts/DejaVuSans.ttf'));
        },
      });
      const A = 33;
      await s.page.select('#forge-font', 'fonts/DejaVuSans.ttf');
      let drafts = await newDraft(s.page, 0);
      const forged = Number(await s.page.$eval('#glyph-forge', (e) => e.textContent));
      assert.equal(await selectedIndex(s.page), A);
      assert.equal(await selectedWidth(s.page), forged, 'the draft\'s width');
      await s.page.focus('#grid');
      await s.page.keyboard.press('ArrowDown');
      await s.page.keyboard.press('ArrowDown');
      assert.equal(await selectedWidth(s.page), forged - 2);
      const widthOf = (index) => s.page.evaluate((i) => state.fonts[0].prop[i], index);
      const B = 34;
      const firstB = await widthOf(B);

      await s.page.focus('#forge-em-bank');
      await s.page.keyboard.press('ArrowRight');
      drafts = await newDraft(s.page, drafts);
      assert.equal(await selectedWidth(s.page), forged - 2, 'the width set by hand stays through a slider step');
      const beforeB = await widthOf(B);
      // One more draft, two pixels larger, typed.
      const size = Number(await s.page.$eval('#forge-em-bank-value', (e) => e.value));
      await s.page.$eval('#forge-em-bank-value', (e) => { e.value = ''; });
      await s.page.type('#forge-em-bank-value', String(size + 2));
      await s.page.keyboard.press('Tab');
      drafts = await newDraft(s.page, drafts);
      assert.equal(await selectedWidth(s.page), forged - 2, 'the width set by hand stays');
      const newForged = Number(await s.page.$eval('#glyph-forge', (e) => e.textContent));
      assert.notEqual(await widthOf(B), firstB, 'the others follow the draft');
      assert.ok(newForged > forged, `the larger draft's A is wider (${newForged})`);
      const bar = await s.page.evaluate((index) => {
        const box = cellBox(layoutShown(), index);
        const at = (x) => [...document.getElementById('grid').getContext('2d').getImageData(Math.floor(x), Math.floor(box.y) + 4, 1, 1).data];
        return at(box.x + box.width / 2);
      }, A);
      assert.ok([0x7d, 0xff, 0x6a, 255].every((value, i) => Math.abs(bar[i] - value) <= 6), `a green bar on the width set by hand: ${bar}`);

      // Back to the forge's value, as one step of the history.
      await s.page.click('#glyph-forge-back');
      assert.equal(await selectedWidth(s.page), newForged);
      assert.equal(await s.page.$eval('#glyph-forge-back', (e) => e.disabled), true);
      await s.page.click('#undo');
      assert.equal(await selectedWidth(s.page), forged - 2, 'undo brings the hand\'s width back');
      await s.page.click('#undo');
      assert.equal(await widthOf(B), beforeB, 'and then the draft before');
      assert.equal(await selectedWidth(s.page), forged - 2);
      await s.ended();
    });

    test('before and after on the game\'s screen: the folder\'s dictionary and opened widths left, the draft right', async (t) => {
      const s = await session(browser, t, {
        prepare: (folder) => {
          fs.mkdirSync(path.join(folder, 'fonts'));
          fs.copyFileSync(DEJAVU, path.join(folder, 'fonts/DejaVuSans.ttf'));
        },
      });
      const opened = sampleFonts(s.folder);
      await s.page.select('#forge-font', 'fonts/DejaVuSans.ttf');
      await newDraft(s.page, 0);
      let previews = await previewsDrawn(s.page);
      await s.page.click('#preview-before');
      await newPreview(s.page, previews);
      const { draft, fonts } = await s.page.evaluate(() => ({ draft: state.draft.id, fonts: state.fonts }));
      const help = { style: 'help', screen: '640x480' };
      const drawnByProgram = async (request) => previewPixels(s.page, await apiCall(s.studio, 'POST', '/api/preview', request));
      const [before, after] = await previewScreens(s.page);
      assert.equal(before, await drawnByProgram({ fonts: opened, ...help }), 'the folder\'s dictionary, the widths as opened');
      assert.equal(after, await drawnByProgram({ fonts, draft, ...help }), 'the draft with its widths');
      assert.notEqual(before, after);
      await s.ended();
    });

    test('200 slider steps leave the browser\'s memory within 150 MiB of where it started', async (t) => {
      const s = await session(browser, t, {
        prepare: (folder) => {
          fs.mkdirSync(path.join(folder, 'fonts'));
          fs.copyFileSync(DEJAVU, path.join(folder, 'fonts/DejaVuSans.ttf'));
        },
      });
      await s.page.select('#forge-font', 'fonts/DejaVuSans.ttf');
      let drafts = await newDraft(s.page, 0);
      const start = browserMemory(browser);
      await s.page.focus('#forge-em-bank');
      for (let step = 0; step < 200; ++step) {
        await s.page.keyboard.press(step % 40 < 20 ? 'ArrowRight' : 'ArrowLeft');
        drafts = await newCount(s.page, 'drafts', drafts, { timeout: 30000, settle: 0 });
      }
      await newDraft(s.page, drafts - 1);
      const grown = (browserMemory(browser) - start) / 2 ** 20;
      t.diagnostic(`the browser's memory grew by ${grown.toFixed(1)} MiB over 200 drafts`);
      assert.ok(grown <= 150, `grew by ${grown.toFixed(1)} MiB`);
      await s.ended();
    });

    test('a variable font\'s axes each get a slider, and the draft drawn at them is Glyphforge\'s', async (t) => {
      const s = await session(browser, t, {
        prepare: (folder) => {
          fs.mkdirSync(path.join(folder, 'fonts'));
          fs.copyFileSync(INTER, path.join(folder, 'fonts/Inter.ttf'));
        },
      });
      const originalDictionary = fs.readFileSync(s.file('models/fonts.txd'));
      const originalTable = fs.readFileSync(s.file('sample-game.txt'));
      await s.page.select('#forge-font', 'fonts/Inter.ttf');
      let drafts = await newDraft(s.page, 0);
      const sliders = await s.page.$$eval('#forge-axes input[type="range"]', (inputs) => inputs.map((input) => [input.id, input.min, input.max, input.value]));
      assert.deepEqual(sliders, [['forge-axis-wght', '100', '900', '400'], ['forge-axis-slnt', '-10', '0', '0']]);
      await s.page.$eval('#forge-axis-wght', (slider) => {
        slider.value = '700';
        slider.dispatchEvent(new Event('input', { bubbles: true }));
      });
      drafts = await newDraft(s.page, drafts);
      assert.match(await s.page.$eval('#forge-drawn', (e) => e.textContent), /fonts\/Inter\.ttf, face 0 \(Inter [^)]*\), wght 700;/);
      await s.page.click('#forge-save');
      await statusSays(s.page, /kept as models\/fonts\.txd\.bak/);
      const expected = scratchFolder();
      try {
        fs.writeFileSync(path.join(expected, 'base.txd'), originalDictionary);
        fs.writeFileSync(path.join(expected, 'base.txt'), originalTable);
        fs.copyFileSync(INTER, path.join(expected, 'Inter.ttf'));
        runGlyphforge(expected, ['Inter.ttf', '--map', 'game', '--axis', 'wght=700', '--base', 'base.txd', '--base-table', 'base.txt',
          '--out', 'fonts.txd', '--widths', 'fonts.txt']);
        assert.ok(fs.readFileSync(s.file('models/fonts.txd')).equals(fs.readFileSync(path.join(expected, 'fonts.txd'))),
          'models/fonts.txd is what Glyphforge writes at wght 700');
      } finally {
        fs.rmSync(expected, { recursive: true, force: true });
      }
      await s.ended();
    });
  });
}
