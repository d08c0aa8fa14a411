// The Game texts panel in a real browser: a GXT file of the folder opened,
// searched and shown on the game's screen, and the Problems list following
// the widths as they are edited.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';

import { endLeftovers, session } from './page_cases.mjs';
import { apiCall, copyFonts, editorText, launchBrowser, sampleFonts, UNDER_WINE, waitFor } from './support.mjs';
import { cellPoint, counted, gridBox, newCount, newPreview, previewPixels, previewScreens, previewsDrawn, selectedWidth, text, withKey } from './page_actions.mjs';
import { writeGxt } from './gxt_file.mjs';

const GXT = 'TEXT/american.gxt';
const W = 'W'.charCodeAt(0) - 32;
const Z = 'Z'.charCodeAt(0) - 32;
const E = 'e'.charCodeAt(0) - 32;
// The help box's line: wrapX 226 less its 4 px margin, from xstart 26; BANK at 0.52.
const HELP_LINE = 226 - 4 - 26;
const HELP_SCALE = 0.52;

// As many W as fit the help box's line at width w: one more unit of width or
// a few make the word wider than the line, and the game hangs on it.
function fittingWs(w) {
  return Math.floor(HELP_LINE / (w * HELP_SCALE));
}

function writeTexts(folder) {
  const w = sampleFonts(folder)[0].prop[W];
  fs.mkdirSync(path.join(folder, 'TEXT'));
  // Keys the game prints where it prints them: help texts, subtitles, the key names
  // (menu items), and a debug string it never shows, which would hang the help box.
  writeGxt(path.join(folder, GXT), {
    AMMU: 'Drive to the marked spot on the map before the time runs out.',
    AMMU_A: 'Hello there, how are you?',
    EBAL_1: `Go ${'W'.repeat(fittingWs(w))}`,
    AMMU_B: 'Zoom',
    ATUTOR: 'Press ~k~~PED_FIREWEAPON~ to fire',
    CULREC: 'W'.repeat(3 * fittingWs(w)),
    FEC_ORR: 'or',
    FEC_LCT: 'LCTRL',
    FEC_MSL: 'LMB',
    FEC_NMN: 'NUM~1~',
  });
}
const TEXT_COUNT = 10;

const checksDone = (page) => counted(page, 'checks');

// Waits until a check newer than count is shown and no newer one is due.
async function newCheck(page, count) { await newCount(page, 'checks', count); }

async function openGxt(page) {
  const checks = await checksDone(page);
  await page.select('#gxt-choice', GXT);
  await page.waitForFunction((count) => document.querySelectorAll('#gxt-entries li').length === count, { timeout: 15000 },
    TEXT_COUNT);
  await newCheck(page, checks);
}

async function shownKeys(page, list) {
  return page.$$eval(`#${list} button[data-key]`, (buttons) => buttons.map((button) => button.dataset.key));
}

// The colour of a pixel of the grid canvas at (dx, dy) in glyph index's cell,
// negative offsets from its right or bottom edge.
async function gridPixel(page, index, dx, dy) {
  return page.evaluate((i, x, y) => {
    const layout = layoutShown();
    const box = cellBox(layout, i);
    const at = [Math.round(x < 0 ? box.x + box.width + x : box.x + x), Math.round(y < 0 ? box.y + box.height + y : box.y + y)];
    return Array.from(document.getElementById('grid').getContext('2d').getImageData(at[0], at[1], 1, 1).data.slice(0, 3));
  }, index, dx, dy);
}

// Answers the dialog a "…" choice opens with a name.
async function chooseAsked(page, select, name) {
  await page.select(select, 'ask');
  await page.waitForSelector('#dialog:not(.hidden)', { timeout: 15000 });
  await page.type('#dialog-input', name);
  await page.click('#dialog-buttons button[data-choice="use"]');
  await page.waitForSelector('#dialog.hidden');
}

// Whether a box lies whole within the window (to a pixel, as scrolling rounds),
// else where it lies.
async function inWindow(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    const whole = box.height > 0 && box.top >= -1 && box.left >= -1 && box.bottom <= window.innerHeight + 1 &&
      box.right <= window.innerWidth + 1;
    return whole || JSON.stringify([box.top, box.bottom, box.left, box.right, window.innerHeight, window.innerWidth]);
  });
}

export function textCases(browserName) {
  describe(`Glyphstudio's game texts in ${browserName}${UNDER_WINE ? ' (Glyphstudio.exe under Wine)' : ''}`, { timeout: 240000 }, () => {
    let browser;
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { if (browser) await browser.close(); });
    afterEach(endLeftovers);

    test('the preview is the game\'s screen; a text file opened, searched and an entry picked shows it there', async (t) => {
      const s = await session(browser, t, { prepare: writeTexts });
      const fonts = sampleFonts(s.folder);
      const drawnByProgram = async (request) =>
        previewPixels(s.page, await apiCall(s.studio, 'POST', '/api/preview', { fonts, ...request }));
      // At first: the letters in the shown font's own style, the help box, on a 640 × 480 screen in its frame.
      assert.equal(await previewPixels(s.page), await drawnByProgram({ style: 'help', screen: '640x480' }));
      assert.ok(await s.page.$eval('#preview', (canvas) => canvas.classList.contains('screen')), 'the screen frame');

      await openGxt(s.page);
      assert.match(await text(s.page, '#gxt-summary'), new RegExp(`^${TEXT_COUNT} texts\\.`));
      // A text is listed as the game prints it: the key names of the default controls in place.
      assert.equal(await s.page.$eval('#gxt-entries button[data-key="ATUTOR"] .text', (span) => span.textContent),
        'Press NUM0, LCTRL or LMB to fire');
      assert.equal(await s.page.$eval('#gxt-entries button[data-key="CULREC"] .detail', (span) => span.textContent),
        'not shown by the game');
      await s.page.type('#gxt-search', 'MARKED spot');
      assert.deepEqual(await shownKeys(s.page, 'gxt-entries'), ['AMMU']);
      await s.page.$eval('#gxt-search', (input) => { input.value = ''; });
      await s.page.type('#gxt-search', 'ammu_a');
      assert.deepEqual(await shownKeys(s.page, 'gxt-entries'), ['AMMU_A']);
      assert.match(await text(s.page, '#gxt-summary'), new RegExp(`^1 of ${TEXT_COUNT} texts match`));

      // An entry is drawn in the style of its use: AMMU_A is a subtitle.
      let drawn = await previewsDrawn(s.page);
      await s.page.click('#gxt-entries button[data-key="AMMU_A"]');
      assert.equal(await newPreview(s.page, drawn),
        await drawnByProgram({ style: 'subtitle', screen: '640x480', gxt: GXT, key: 'AMMU_A' }));
      assert.equal(await s.page.$eval('#gxt-entries button[data-key="AMMU_A"]', (b) => b.getAttribute('aria-current')), 'true');

      drawn = await previewsDrawn(s.page);
      await s.page.select('#text-style', 'subtitle');
      await newPreview(s.page, drawn);
      drawn = await previewsDrawn(s.page);
      await s.page.select('#text-screen', '1024x768');
      const subtitle = await newPreview(s.page, drawn);
      assert.match(subtitle, /^1024x768 /);
      assert.equal(subtitle, await drawnByProgram({ style: 'subtitle', screen: '1024x768', gxt: GXT, key: 'AMMU_A' }));

      // Typing a text of one's own shows it instead, in the same style and screen.
      drawn = await previewsDrawn(s.page);
      await s.page.type('#preview-text', 'Hej');
      assert.equal(await newPreview(s.page, drawn), await drawnByProgram({ style: 'subtitle', screen: '1024x768', text: 'Hej' }));
      await s.ended();
    });

    test('PAGER is shown in its own green-on-dark pager box', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      const drawn = await previewsDrawn(s.page);
      await s.page.click('#font-tabs button[data-font="1"]');
      const pager = await newPreview(s.page, drawn);
      assert.equal(pager, await previewPixels(s.page, await apiCall(s.studio, 'POST', '/api/preview',
        { fonts, style: 'pager', screen: '640x480' })));
      await s.ended();
    });

    test('widening a glyph until an entry hangs lists it in Problems; narrowing it takes it off; a used width 0 is flagged', async (t) => {
      const s = await session(browser, t, { prepare: writeTexts });
      const fonts = sampleFonts(s.folder);
      await openGxt(s.page);
      assert.deepEqual(await shownKeys(s.page, 'problems'), []);
      // Each text where the game prints it: the debug string is not a problem.
      assert.match(await text(s.page, '#problems-summary'),
        new RegExp(`^No problems in ${TEXT_COUNT} texts, each checked where the game prints it; 1 not shown by the game\\.`));

      // The debug string is no problem, though in the help box it would hang the game.
      const shownPreviews = await previewsDrawn(s.page);
      await s.page.click('#gxt-entries button[data-key="CULREC"]');
      await newPreview(s.page, shownPreviews);
      await waitFor(async () => (await text(s.page, '#gxt-shown')) === 'CULREC is not shown by the game.', 'CULREC not shown');
      assert.match(await text(s.page, '#preview-hangs'), /^The game would hang on this text/);
      assert.deepEqual(await shownKeys(s.page, 'problems'), []);

      // The characters the texts use are marked in the grid: W is, Q is not.
      const USED = [127, 209, 255];
      assert.deepEqual(await gridPixel(s.page, W, -5, 5), USED);
      assert.notDeepEqual(await gridPixel(s.page, 'Q'.charCodeAt(0) - 32, -5, 5), USED);

      const point = cellPoint(await gridBox(s.page), W, fonts[0].prop[W]);
      await s.page.mouse.click(point.x, point.y);
      let width = fonts[0].prop[W];
      assert.equal(await selectedWidth(s.page), width);
      // Shift+Up widens by 5 a press, until the word no longer fits its line.
      for (let press = 0; press < 10 && !(await shownKeys(s.page, 'problems')).includes('EBAL_1'); ++press) {
        const checks = await checksDone(s.page);
        await withKey(s.page, 'Shift', () => s.page.keyboard.press('ArrowUp'));
        width += 5;
        await newCheck(s.page, checks);
      }
      assert.deepEqual(await shownKeys(s.page, 'problems'), ['EBAL_1']);
      assert.equal(await selectedWidth(s.page), width);
      const words = fittingWs(fonts[0].prop[W]);
      assert.ok(words * width * HELP_SCALE > HELP_LINE && words * (width - 5) * HELP_SCALE <= HELP_LINE,
        `the word of ${words} W hangs from width ${width} on`);
      assert.match(await text(s.page, '#problems'), /EBAL_1\s*would hang the game in help as help \(2 lines, widest [0-9.]+\)/);
      assert.match(await text(s.page, '#problems-summary'), /^1 would hang the game/);
      // Saved as a text file: one finding a line, as Glyphlens check prints them. (The page's own
      // rules keep a test from fetching the link's blob: its file is read as the link holds it.)
      const saved = await s.page.$eval('#problems-save', async (link) => ({
        name: link.download, text: await texts.problemsFile.text(), shown: !link.classList.contains('hidden'),
        linked: link.href.startsWith('blob:') }));
      assert.ok(saved.linked);
      assert.equal(saved.name, 'american-problems.txt');
      assert.ok(saved.shown);
      assert.match(saved.text, /^hangs help EBAL_1 use help\n10 keys: 1 hangs the game, .*; 1 not shown by the game\n$/);

      // Clicking it shows it in its style.
      const widened = copyFonts(fonts);
      widened[0].prop[W] = width;
      const drawn = await previewsDrawn(s.page);
      await s.page.click('#problems button[data-key="EBAL_1"]');
      assert.equal(await newPreview(s.page, drawn), await previewPixels(s.page, await apiCall(s.studio, 'POST', '/api/preview',
        { fonts: widened, style: 'help', screen: '640x480', gxt: GXT, key: 'EBAL_1' })));
      assert.match(await text(s.page, '#gxt-shown'), /^EBAL_1 would hang the game in help/);
      assert.match(await text(s.page, '#preview-hangs'), /^The game would hang on this text counting its lines/);

      // One press narrower, it fits again.
      await s.page.focus('#grid');
      let checks = await checksDone(s.page);
      await withKey(s.page, 'Shift', () => s.page.keyboard.press('ArrowDown'));
      await newCheck(s.page, checks);
      assert.deepEqual(await shownKeys(s.page, 'problems'), []);
      assert.match(await text(s.page, '#problems-summary'), /^No problems/);
      assert.equal(await text(s.page, '#gxt-shown'), 'EBAL_1 fits in help.');

      // Z, which ZED uses, at width 0: listed, and its cell flagged.
      const z = cellPoint(await gridBox(s.page), Z, fonts[0].prop[Z]);
      await s.page.mouse.click(z.x, z.y);
      checks = await checksDone(s.page);
      await s.page.$eval('#glyph-width', (input) => { input.value = ''; });
      await s.page.type('#glyph-width', '0');
      await s.page.keyboard.press('Tab');
      await newCheck(s.page, checks);
      await waitFor(async () => /BANK Z \(code 90\), used 1 time: its width is 0/.test(await text(s.page, '#problems')),
        'the width 0 of Z in Problems');
      await waitFor(async () => (await gridPixel(s.page, Z, 3, 3)).join() === '255,75,75', 'the red corner of Z');
      await s.ended();
    });
    test('before and after on the game\'s screen: the folder\'s dictionary with the opened or compared widths beside the new', async (t) => {
      const s = await session(browser, t, { prepare: (folder) => {
        writeTexts(folder);
        const wide = copyFonts(sampleFonts(folder));
        wide[0].prop[E] += 9;
        fs.writeFileSync(path.join(folder, 'wide.txt'), editorText(wide, 'wide.txt'));
      } });
      const fonts = sampleFonts(s.folder);
      const drawnByProgram = async (request) =>
        previewPixels(s.page, await apiCall(s.studio, 'POST', '/api/preview', request));
      await openGxt(s.page);
      let drawn = await previewsDrawn(s.page);
      await s.page.click('#gxt-entries button[data-key="AMMU_A"]');
      await newPreview(s.page, drawn);
      const subtitle = { style: 'subtitle', screen: '640x480', gxt: GXT, key: 'AMMU_A' };
      assert.equal(await s.page.$eval('#preview-before', (box) => box.disabled), false);

      // e one wider, then both screens: the opened widths left, the new right.
      const point = cellPoint(await gridBox(s.page), E, fonts[0].prop[E]);
      await s.page.mouse.click(point.x, point.y);
      drawn = await previewsDrawn(s.page);
      await s.page.keyboard.press('ArrowUp');
      await newPreview(s.page, drawn);
      const widened = copyFonts(fonts);
      widened[0].prop[E] += 1;
      drawn = await previewsDrawn(s.page);
      await s.page.click('#preview-before');
      await newPreview(s.page, drawn);
      assert.match(await s.page.$eval('#preview', (canvas) => canvas.getAttribute('aria-label')), /before \(left\) and after \(right\)$/);
      const [opened, now] = await previewScreens(s.page);
      assert.equal(opened, await drawnByProgram({ fonts, ...subtitle }));
      assert.equal(now, await drawnByProgram({ fonts: widened, ...subtitle }));
      assert.notEqual(opened, now);

      // Unticked, with a table compared: the comparison is drawn, not dropped, and listed.
      const compared = copyFonts(fonts);
      compared[0].prop[E] += 9;
      drawn = await previewsDrawn(s.page);
      await s.page.click('#preview-before');
      await newPreview(s.page, drawn);
      assert.equal(await previewPixels(s.page), await drawnByProgram({ fonts: widened, ...subtitle }));
      drawn = await previewsDrawn(s.page);
      await s.page.select('#compare-choice', 'text:wide.txt');
      await newPreview(s.page, drawn);
      const [before, after] = await previewScreens(s.page);
      assert.equal(before, await drawnByProgram({ fonts: compared, ...subtitle }));
      assert.equal(after, await drawnByProgram({ fonts: widened, ...subtitle }));
      assert.match(await text(s.page, '#compare-summary'), /^1 value differs/);
      assert.match(await text(s.page, '#compare-list'), /BANK e \(\d+\): \d+ here, \d+ compared/);
      await s.ended();
    });

    test('a style file and a ground picture of the folder chosen in the page', async (t) => {
      const s = await session(browser, t, { prepare: (folder) => {
        writeTexts(folder);
        fs.writeFileSync(path.join(folder, 'big.style'), 'base subtitle\nscale 1.2 2.4\n');
      } });
      const fonts = sampleFonts(s.folder);
      const drawnByProgram = async (request) =>
        previewPixels(s.page, await apiCall(s.studio, 'POST', '/api/preview', { fonts, ...request }));
      fs.writeFileSync(path.join(s.folder, 'street.png'),
        await apiCall(s.studio, 'POST', '/api/preview', { fonts, style: 'help', text: 'Hi', screen: '320x240' }));
      let drawn = await previewsDrawn(s.page);
      await chooseAsked(s.page, '#text-ground', 'street.png');
      assert.equal(await newPreview(s.page, drawn), await drawnByProgram({ style: 'help', screen: '640x480', ground: 'street.png' }));
      drawn = await previewsDrawn(s.page);
      await chooseAsked(s.page, '#text-style', 'big.style');
      assert.equal(await newPreview(s.page, drawn),
        await drawnByProgram({ style: 'big.style', screen: '640x480', ground: 'street.png' }));
      assert.equal(await s.page.$eval('#text-style', (select) => select.value), 'big.style');
      // A colour again, and the street.
      drawn = await previewsDrawn(s.page);
      await s.page.select('#text-ground', '#FFFFFF');
      assert.equal(await newPreview(s.page, drawn), await drawnByProgram({ style: 'big.style', screen: '640x480', ground: '#FFFFFF' }));
      await s.ended();
    });

    for (const [width, height] of [[1366, 768], [1920, 1080]]) {
      test(`at ${width} × ${height} the chosen entry's list and its screen are in sight together, the screen whole`, async (t) => {
        const s = await session(browser, t, { prepare: writeTexts });
        await s.page.setViewport({ width, height });
        await openGxt(s.page);
        let drawn = await previewsDrawn(s.page);
        await s.page.select('#text-screen', '1280x720');
        await newPreview(s.page, drawn);
        for (const key of ['AMMU_A', 'FEC_NMN']) {
          drawn = await previewsDrawn(s.page);
          await s.page.click(`#gxt-entries button[data-key="${key}"]`);
          await newPreview(s.page, drawn);
          assert.equal(await inWindow(s.page, '#preview'), true, `the screen of ${key} in the window`);
          assert.equal(await inWindow(s.page, `#gxt-entries button[data-key="${key}"]`), true, `${key} in the window`);
          // The whole screen lies within the visible part of the preview box.
          const inBox = await s.page.evaluate(() => {
            const screen = document.getElementById('preview').getBoundingClientRect();
            const box = document.querySelector('.preview-wrap').getBoundingClientRect();
            return screen.top >= box.top && screen.bottom <= box.bottom && screen.left >= box.left && screen.right <= box.right;
          });
          assert.ok(inBox, `the screen of ${key} within the preview box`);
        }
        await s.ended();
      });
    }
  });
}
