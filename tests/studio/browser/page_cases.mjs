// The page in a real browser against the real program in a scratch game
// folder: what a user does, and the files and the game that follow.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';

import {
  apiCall, blockOf, closePage, copyFonts, DEJAVU, editorText, launchBrowser, NATIVE_BUILD, openPage, RunningGame, sampleFolder,
  sampleFonts, SAMPLE_TEXT, startStudio, stopStudio, UNDER_WINE, waitFor,
} from './support.mjs';
import {
  answerDialog, cellPoint, dialogText, gridBox, markerPoint, mouseDrag, newPreview, previewPixels, previewsDrawn,
  selectedIndex, selectedWidth, statusSays, text, touchDrag, withKey,
} from './page_actions.mjs';

const A = 33;
const B = 34;
const CONFLICT = /status of 409/;  // Chromium reports the refused request itself

// What a failed case left running, ended by the next afterEach.
const leftovers = [];

// Ends what a failed case left running.
export async function endLeftovers() {
  for (const { folder, studio, page } of leftovers.splice(0)) {
    if (page) await closePage(page).catch(() => {});
    if (studio) studio.child.kill('SIGKILL');
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// One folder, one program and one page for a case; the page may show no error.
export async function session(browser, t, { allowed = [], prepare, ready = true } = {}) {
  const folder = sampleFolder();
  const leftover = { folder };
  leftovers.push(leftover);
  if (prepare) await prepare(folder);
  const studio = await startStudio(folder);
  leftover.studio = studio;
  const page = await openPage(browser, studio, allowed, { ready });
  leftover.page = page;
  const ended = async () => {
    leftovers.splice(leftovers.indexOf(leftover), 1);
    await closePage(page);
    const status = await stopStudio(studio);
    assert.deepEqual(page.problems, [], 'the browser reported errors');
    assert.equal(status, 0, `Glyphstudio's exit status (${studio.stderr})`);
    if (!UNDER_WINE) assert.equal(studio.stderr, '', "Glyphstudio's standard error");
    fs.rmSync(folder, { recursive: true, force: true });
  };
  return { folder, studio, page, ended, file: (name) => path.join(folder, name) };
}

export function pageCases(browserName) {
  describe(`Glyphstudio in ${browserName}${UNDER_WINE ? ' (Glyphstudio.exe under Wine)' : ''}`, { timeout: 240000 }, () => {
    let browser;
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { if (browser) await browser.close(); });
    afterEach(endLeftovers);

    test('dragging a marker sets the width and redraws the preview; Save writes the text byte for byte', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      const width = fonts[0].prop[A];
      assert.equal(await selectedIndex(s.page), A);
      assert.equal(await selectedWidth(s.page), width);
      const before = await previewPixels(s.page);
      const drawn = await previewsDrawn(s.page);

      // The drag asks for previews one at a time, however fast it moves.
      let inFlight = 0;
      let most = 0;
      let asked = 0;
      const isPreview = (request) => request.url().endsWith('/api/preview');
      s.page.on('request', (request) => {
        if (!isPreview(request)) return;
        asked += 1;
        most = Math.max(most, ++inFlight);
      });
      for (const done of ['requestfinished', 'requestfailed']) {
        s.page.on(done, (request) => { if (isPreview(request)) inFlight -= 1; });
      }
      const box = await gridBox(s.page);
      await mouseDrag(s.page, markerPoint(box, A, width), markerPoint(box, A, width + 7));
      assert.equal(await selectedWidth(s.page), width + 7);
      const dragged = await newPreview(s.page, drawn);
      assert.notEqual(dragged, before, 'the preview did not change');
      assert.ok(asked >= 1);
      assert.equal(most, 1, 'previews asked for while one was in flight');
      assert.match(await text(s.page, '#source'), /changed/);

      await s.page.click('#save');
      await statusSays(s.page, /^Saved sample-game\.txt\./);
      const expected = copyFonts(fonts);
      expected[0].prop[A] = width + 7;
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), editorText(expected));
      assert.doesNotMatch(await text(s.page, '#source'), /changed/);

      // The last preview drawn is the one of the last state: the page opened
      // afresh on the saved text draws the same.
      const fresh = await openPage(browser, s.studio);
      assert.equal(await previewPixels(fresh), dragged);
      assert.deepEqual(fresh.problems, []);
      await closePage(fresh);

      // Undo takes the drag back as one step; the preview is the first one again.
      const saved = await previewsDrawn(s.page);
      await s.page.click('#undo');
      assert.equal(await selectedWidth(s.page), width);
      assert.equal(await newPreview(s.page, saved), before);
      await s.ended();
    });

    test('the preview follows the typed text, the font shown, the compared table and the zoom', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      // What the page draws is the program's preview for the same request, pixel for pixel.
      const drawnByProgram = async (request) =>
        previewPixels(s.page, await apiCall(s.studio, 'POST', '/api/preview', request));
      // The texture's own pixels rather than the game's screen.
      let drawn = await previewsDrawn(s.page);
      await s.page.select('#text-style', 'none');
      assert.equal(await newPreview(s.page, drawn), await drawnByProgram({ fonts, font: 'bank' }));

      drawn = await previewsDrawn(s.page);
      await s.page.type('#preview-text', 'Hej\nÀb');
      assert.equal(await newPreview(s.page, drawn), await drawnByProgram({ fonts, font: 'bank', text: 'Hej\nÀb' }));

      drawn = await previewsDrawn(s.page);
      await s.page.click('#font-tabs button[data-font="2"]');
      await s.page.focus('#grid');  // the keys edit widths in the grid
      await s.page.keyboard.press('ArrowUp');
      assert.equal(await selectedWidth(s.page), fonts[2].prop[A] + 1);
      const heading = copyFonts(fonts);
      heading[2].prop[A] += 1;
      assert.equal(await newPreview(s.page, drawn), await drawnByProgram({ fonts: heading, font: 'heading', text: 'Hej\nÀb' }));

      drawn = await previewsDrawn(s.page);
      await s.page.select('#compare-choice', 'saved');
      assert.equal(await newPreview(s.page, drawn),
        await drawnByProgram({ fonts: heading, font: 'heading', text: 'Hej\nÀb', compare: { fonts } }));
      assert.equal(await text(s.page, '#glyph-compared'), String(fonts[2].prop[A]));

      const [width] = (await previewPixels(s.page)).split('x');
      await s.page.select('#zoom', '2');
      assert.equal((await previewPixels(s.page)).split('x')[0], String(2 * Number(width)));
      await s.ended();
    });

    test('Characters: a Russian dictionary from Glyphforge previews Привет as Glyphlens draws it; a missing map file is an error in the preview', async (t) => {
      const s = await session(browser, t, {
        allowed: [/status of 404/],  // the missing map file, which Chromium reports itself
        prepare: (folder) => execFileSync(path.join(NATIVE_BUILD, 'forge/Glyphforge'),
          [DEJAVU, '--map', 'russian', '--out', 'models/fonts.txd', '--widths', 'NEW.TXT'], { cwd: folder, stdio: 'ignore' }),
      });
      const drawnByGlyphlens = (...options) => {
        execFileSync(path.join(NATIVE_BUILD, 'lens/Glyphlens'),
          ['preview', 'models/fonts.txd', 'NEW.TXT', '--map', 'russian', '--font', 'bank', '--text', 'Привет', ...options,
            '--out', 'lens.png'], { cwd: s.folder, stdio: 'ignore' });
        return previewPixels(s.page, fs.readFileSync(s.file('lens.png')));
      };
      await s.page.select('#open-choice', 'text:NEW.TXT');
      await s.page.click('#open');
      await statusSays(s.page, /^Opened NEW\.TXT/);
      const fonts = (await apiCall(s.studio, 'GET', '/api/table?file=NEW.TXT')).fonts;

      let drawn = await previewsDrawn(s.page);
      await s.page.select('#text-style', 'none');
      await s.page.select('#preview-map', 'russian');
      await s.page.type('#preview-text', 'Привет');
      assert.equal(await newPreview(s.page, drawn), await drawnByGlyphlens());

      // The compared table is drawn through the same characters.
      drawn = await previewsDrawn(s.page);
      await s.page.select('#compare-choice', 'saved');
      const compared = await drawnByGlyphlens('--compare', 'NEW.TXT');
      assert.equal(await newPreview(s.page, drawn), compared);

      // The glyph of code 128 is the map's А, not the game's À.
      const box = await gridBox(s.page);
      const cell = cellPoint(box, 96, fonts[0].prop[96]);
      await s.page.mouse.click(cell.x, cell.y);
      assert.equal(await selectedIndex(s.page), 96);
      assert.equal(await text(s.page, '#glyph-char'), 'А');

      // A map file is asked for by name; a missing one is said where the preview is.
      await s.page.select('#preview-map', 'ask');
      await s.page.waitForSelector('#dialog:not(.hidden)');
      await s.page.$eval('#dialog-input', (input) => { input.value = ''; });
      await s.page.type('#dialog-input', 'missing.map');
      await s.page.click('#dialog-buttons button[data-choice="use"]');
      await s.page.waitForSelector('#preview-error:not(.hidden)');
      assert.match(await text(s.page, '#preview-error'), /missing\.map: no built-in map of that name and no such file/);
      assert.equal(await s.page.$eval('#preview-map', (select) => select.value), 'file:missing.map');
      assert.equal(await text(s.page, '#glyph-char'), 'À', "a map file's slots are labelled as the game's");

      // Russian again: the error goes, and the same drawing comes back.
      drawn = await previewsDrawn(s.page);
      await s.page.select('#preview-map', 'russian');
      assert.equal(await newPreview(s.page, drawn), compared);
      assert.equal(await s.page.$eval('#preview-error', (error) => error.classList.contains('hidden')), true);
      assert.equal(await text(s.page, '#glyph-char'), 'А');
      await s.ended();
    });

    test('a touch drags a marker too', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      const box = await gridBox(s.page);
      const width = fonts[0].prop[B];
      // Touch events, not mouse events made up from them, move the marker.
      await s.page.evaluate(() => {
        window.seen = { touchstart: 0, touchmove: 0, mousedown: 0 };
        for (const type of Object.keys(window.seen)) {
          window.addEventListener(type, () => { window.seen[type] += 1; }, true);
        }
      });
      await touchDrag(s.page, markerPoint(box, B, width), markerPoint(box, B, width - 4));
      assert.equal(await selectedIndex(s.page), B);
      assert.equal(await selectedWidth(s.page), width - 4);
      const seen = await s.page.evaluate(() => window.seen);
      assert.ok(seen.touchstart === 1 && seen.touchmove > 0 && seen.mousedown === 0, JSON.stringify(seen));
      await s.ended();
    });

    test('arrow keys change the selected width by 1, Shift by 5, Tab moves on; Ctrl+Z and Ctrl+Y step through it', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      const box = await gridBox(s.page);
      const b = fonts[0].prop[B];
      const c = fonts[0].prop[B + 1];
      const point = cellPoint(box, B, b);
      await s.page.mouse.click(point.x, point.y);
      assert.equal(await selectedIndex(s.page), B);

      await s.page.keyboard.press('ArrowUp');
      assert.equal(await selectedWidth(s.page), b + 1);
      await withKey(s.page, 'Shift', () => s.page.keyboard.press('ArrowRight'));
      assert.equal(await selectedWidth(s.page), b + 6);
      await s.page.keyboard.press('ArrowDown');
      assert.equal(await selectedWidth(s.page), b + 5);
      await s.page.keyboard.press('Tab');
      assert.equal(await selectedIndex(s.page), B + 1);
      await withKey(s.page, 'Shift', () => s.page.keyboard.press('ArrowLeft'));
      assert.equal(await selectedWidth(s.page), c - 5);

      const undo = () => withKey(s.page, 'Control', () => s.page.keyboard.press('z'));
      const redo = () => withKey(s.page, 'Control', () => s.page.keyboard.press('y'));
      await undo();
      assert.equal(await selectedWidth(s.page), c);
      await undo();
      await undo();
      await undo();
      assert.doesNotMatch(await text(s.page, '#source'), /changed/, 'every step undone is the file as opened');
      await redo();
      await redo();
      const cell = cellPoint(box, B, b + 6);
      await s.page.mouse.click(cell.x, cell.y);
      assert.equal(await selectedWidth(s.page), b + 6);
      await s.page.keyboard.press('Escape');  // out of the grid: Tab moves between controls
      await s.page.keyboard.press('Tab');
      assert.equal(await selectedIndex(s.page), B);

      await withKey(s.page, 'Control', () => s.page.keyboard.press('s'));
      await statusSays(s.page, /^Saved /);
      const expected = copyFonts(fonts);
      expected[0].prop[B] = b + 6;
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), editorText(expected));
      await s.ended();
    });

    test('a text changed on disk is not overwritten: the page offers to reload it or compare with it', async (t) => {
      const s = await session(browser, t, { allowed: [CONFLICT] });
      const fonts = sampleFonts(s.folder);
      const width = fonts[0].prop[A];
      await s.page.focus('#grid');
      await s.page.keyboard.press('ArrowUp');
      const theirs = copyFonts(fonts);
      theirs[0].prop[A] = 3;
      const disk = editorText(theirs);
      fs.writeFileSync(s.file(SAMPLE_TEXT), disk);

      await s.page.click('#save');
      assert.match(await dialogText(s.page), /changed on disk/);
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), disk, 'the refused save changed the file');
      await answerDialog(s.page, 'reload');
      await statusSays(s.page, /^Reloaded/);
      assert.equal(await selectedWidth(s.page), 3);
      await s.page.click('#undo');  // the edit comes back
      assert.equal(await selectedWidth(s.page), width + 1);

      // Changed once more on disk: this time compare, then save over it on purpose.
      theirs[0].prop[A] = 5;
      const again = editorText(theirs);
      fs.writeFileSync(s.file(SAMPLE_TEXT), again);
      await s.page.click('#save');
      await answerDialog(s.page, 'compare');
      await statusSays(s.page, /drawn beneath/);
      assert.equal(await text(s.page, '#glyph-compared'), '5');
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), again);
      await s.page.click('#save');
      await statusSays(s.page, /^Saved /);
      const mine = copyFonts(fonts);
      mine[0].prop[A] = width + 1;
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), editorText(mine));
      await s.ended();
    });

    test('Save to fontsLIVE.dat: the running game with Glyphlive takes the widths, and the page shows its log', async (t) => {
      let game;
      const s = await session(browser, t, {
        prepare: async (folder) => {
          game = new RunningGame(folder);
          await waitFor(() => fs.existsSync(path.join(folder, 'fontsLIVE.dat')), 'fontsLIVE.dat from Glyphlive', 30000);
        },
      });
      try {
        const original = await game.tableNow();
        const fonts = sampleFonts(s.folder);
        const box = await gridBox(s.page);
        const width = fonts[0].prop[A];
        await mouseDrag(s.page, markerPoint(box, A, width), markerPoint(box, A, width + 3));
        assert.equal(await selectedWidth(s.page), width + 3);
        await s.page.click('#save-live');
        await statusSays(s.page, /^Saved fontsLIVE\.dat/);

        const expected = copyFonts(fonts);
        expected[0].prop[A] = width + 3;
        await waitFor(async () => JSON.stringify(await game.tableNow()) === JSON.stringify(expected),
          "the game's table", 10000);
        let changed = 0;
        original.forEach((font, f) => {
          font.prop.forEach((value, k) => { if (value !== expected[f].prop[k]) changed += 1; });
          if (font.unprop !== expected[f].unprop) changed += 1;
        });
        const line = `applied: ${changed} ${changed === 1 ? 'value' : 'values'} changed.`;
        await s.page.waitForFunction((wanted) => document.getElementById('live-log').textContent.includes(wanted),
          { timeout: 10000 }, line);
        // The open text stays as it was, with its changes still to save.
        assert.match(await text(s.page, '#source'), /changed/);
        assert.deepEqual((await apiCall(s.studio, 'GET', '/api/table?file=fontsLIVE.dat')).fonts, expected);
        await s.ended();
      } finally {
        await game.stop();
      }
    });

    test('writing into the executable asks first, then patches only the block', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      const executable = fs.readFileSync(s.file('sample-game.exe'));
      await s.page.focus('#grid');
      await s.page.keyboard.press('ArrowUp');
      await s.page.click('#write-exe');
      assert.match(await dialogText(s.page), /sample-game\.exe at 0x2A40/);
      await answerDialog(s.page, 'cancel');
      assert.deepEqual(fs.readFileSync(s.file('sample-game.exe')), executable, 'written without a yes');

      await s.page.click('#write-exe');
      await answerDialog(s.page, 'write');
      await statusSays(s.page, /^Written into sample-game\.exe at 0x2A40; its old widths are kept in sample-game\.before\.txt\.$/);
      const expected = copyFonts(fonts);
      expected[0].prop[A] += 1;
      const patched = Buffer.from(executable);
      blockOf(expected).copy(patched, 0x2A40);
      assert.deepEqual(fs.readFileSync(s.file('sample-game.exe')), patched);
      // The block it replaced, as the text the editor would have exported under that name.
      assert.deepEqual(fs.readFileSync(s.file('sample-game.before.txt')), editorText(fonts, 'sample-game.before.txt'));

      // The executable's block opens like a text, and reads back what was written.
      await s.page.focus('#grid');
      await s.page.keyboard.press('ArrowUp');
      await s.page.select('#open-choice', 'executable:0');
      await s.page.click('#open');
      await answerDialog(s.page, 'discard');  // the unsaved step is given up
      await statusSays(s.page, /^Opened sample-game\.exe at 0x2A40/);
      assert.equal(await selectedWidth(s.page), expected[0].prop[A]);
      await s.ended();
    });

    test("a refused write shows the editor's own words and leaves the files alone", async (t) => {
      const s = await session(browser, t, { allowed: [/status of 400/] });
      fs.rmSync(s.file('sample-game.exe'));
      const text = fs.readFileSync(s.file(SAMPLE_TEXT));
      await s.page.focus('#grid');
      await s.page.keyboard.press('ArrowUp');
      await s.page.click('#write-exe');
      await answerDialog(s.page, 'write');
      assert.match(await statusSays(s.page, /^Not written/), /\[Error\] sample-game\.exe is Missing \/ Read Only\./);
      assert.equal(fs.existsSync(s.file('sample-game.exe')), false);
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), text);
      await s.ended();
    });

    test('Suggest shows its changes before they apply, and Undo takes them back', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      const suggested = (await apiCall(s.studio, 'POST', '/api/suggest', { fonts, gap: 2 })).fonts;
      await s.page.$eval('#gap', (input) => { input.value = ''; });
      await s.page.type('#gap', '2');
      await s.page.click('#suggest-all');
      await s.page.waitForSelector('#suggest-diff:not(.hidden)');
      const differences = suggested.flatMap((font, f) => font.prop.filter((v, k) => v !== fonts[f].prop[k]));
      assert.match(await text(s.page, '#suggest-summary'), new RegExp(`changes ${differences.length} width`));
      const b = fonts[0].prop[B];
      assert.notEqual(suggested[0].prop[B], b, 'the sample fonts should suggest another width for B');
      assert.equal(await selectedWidth(s.page), fonts[0].prop[A], 'applied before Apply');
      assert.match(await text(s.page, '#suggest-list'), new RegExp(`BANK B \\(34\\): ${b} → ${suggested[0].prop[B]}`));
      await s.page.click('#suggest-apply');
      const box = await gridBox(s.page);
      const point = cellPoint(box, B, suggested[0].prop[B]);
      await s.page.mouse.click(point.x, point.y);
      assert.equal(await selectedWidth(s.page), suggested[0].prop[B]);
      await s.page.click('#save');
      await statusSays(s.page, /^Saved /);
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), editorText(suggested));
      await s.page.click('#undo');
      assert.equal(await selectedWidth(s.page), b);

      // For the selected glyphs only: B, and C added with Ctrl.
      const c = cellPoint(await gridBox(s.page), B + 1, fonts[0].prop[B + 1]);
      await withKey(s.page, 'Control', () => s.page.mouse.click(c.x, c.y));
      await s.page.click('#suggest-selected');
      await s.page.waitForFunction(() => /BANK C \(35\)/.test(document.getElementById('suggest-list').textContent));
      const listed = await s.page.$$eval('#suggest-list li', (items) => items.map((item) => item.textContent));
      const wanted = [B, B + 1].filter((k) => suggested[0].prop[k] !== fonts[0].prop[k])
        .map((k) => `BANK ${String.fromCharCode(k + 32)} (${k}): ${fonts[0].prop[k]} → ${suggested[0].prop[k]}`);
      assert.deepEqual(listed, wanted);
      await s.page.click('#suggest-discard');
      assert.equal(await text(s.page, '#glyph-selected'), '2 glyphs: B (34), C (35)');
      assert.equal(await selectedIndex(s.page), B + 1);
      await s.ended();
    });

    test('Save as writes a new text; unsaved changes hold the page before it closes', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      const warns = () => s.page.evaluate(() => {
        const event = new Event('beforeunload', { cancelable: true });
        window.dispatchEvent(event);
        return event.defaultPrevented;
      });
      assert.equal(await warns(), false);
      await s.page.focus('#grid');
      await s.page.keyboard.press('ArrowDown');
      assert.equal(await warns(), true);
      await s.page.click('#save-as');
      await s.page.waitForSelector('#dialog:not(.hidden)');
      await s.page.$eval('#dialog-input', (input) => { input.value = ''; });
      await s.page.type('#dialog-input', 'mine.txt');
      await s.page.click('#dialog-buttons button[data-choice="save"]');
      await statusSays(s.page, /^Saved mine\.txt\./);
      assert.equal(await warns(), false);
      const expected = copyFonts(fonts);
      expected[0].prop[A] -= 1;
      assert.deepEqual(fs.readFileSync(s.file('mine.txt')), editorText(expected, 'mine.txt'));
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), editorText(fonts), 'the opened text changed');
      await s.ended();
    });

    test('Quit asks first when changes are unsaved, then ends the program', async (t) => {
      const s = await session(browser, t);
      await s.page.focus('#grid');
      await s.page.keyboard.press('ArrowUp');
      await s.page.click('#quit');
      assert.match(await dialogText(s.page), /unsaved changes/);
      await answerDialog(s.page, 'cancel');
      assert.equal((await apiCall(s.studio, 'GET', '/api/live')).exists, false, 'the program ended without a yes');
      await s.page.click('#quit');
      await answerDialog(s.page, 'discard');
      await statusSays(s.page, /has ended/);
      assert.equal(await s.studio.exit, 0);
      await s.ended();
    });

    test('without a dictionary the widths are still edited and saved, only not seen', async (t) => {
      const s = await session(browser, t, {
        ready: false,
        prepare: (folder) => fs.rmSync(path.join(folder, 'models'), { recursive: true }),
      });
      const fonts = sampleFonts(s.folder);
      assert.match(await text(s.page, '#status'), /No models\/fonts\.txd/);
      assert.match(await text(s.page, '#preview-missing'), /No models\/fonts\.txd/);
      await s.page.click('#font-tabs button[data-font="1"]');
      await s.page.focus('#grid');
      await s.page.keyboard.press('ArrowUp');
      assert.equal(await selectedWidth(s.page), fonts[1].prop[A] + 1);
      await s.page.click('#save');
      await statusSays(s.page, /^Saved sample-game\.txt\./);
      const expected = copyFonts(fonts);
      expected[1].prop[A] += 1;
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), editorText(expected));
      await s.ended();
    });

    test('without IntrvlAddr.dat the executable choice says that the list is missing', async (t) => {
      const s = await session(browser, t, {
        prepare: (folder) => fs.rmSync(path.join(folder, 'IntrvlAddr.dat')),
      });
      assert.equal(await text(s.page, '#target-choice'), 'no IntrvlAddr.dat in the folder');
      assert.equal(await s.page.$eval('#write-exe', (button) => button.disabled), true);
      assert.match(await s.page.$eval('#target-choice', (select) => select.title), /^There is no IntrvlAddr\.dat in the game folder/);
      await s.ended();
    });

    test('a note tells where the table does not fit the dictionary', async (t) => {
      const s = await session(browser, t, {
        prepare: async (folder) => {
          const fonts = sampleFonts(folder);
          fonts[2].prop[A] = 0;
          fonts[2].prop[B] = 400;
          fs.writeFileSync(path.join(folder, 'misfit.txt'), editorText(fonts, 'misfit.txt'));
        },
      });
      assert.equal(await s.page.$$eval('.note', (notes) => notes.length), 0);
      await s.page.select('#open-choice', 'text:misfit.txt');
      await s.page.click('#open');
      await statusSays(s.page, /^Opened misfit\.txt/);
      await s.page.waitForSelector('.note');
      const notes = await text(s.page, '#notes');
      assert.match(notes, /HEADING: drawn glyphs with width 0: A \(33\)/);
      assert.match(notes, /HEADING: widths far wider than any glyph .*: B \(34\)/);
      await s.ended();
    });
  });
}
