// Every edit lands where the user meant it: typed widths, keys, selections,
// dialogs, the toolbar and the layout, each done as a user does it, with the
// widths and the files left checked.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, afterEach, before, describe, test } from 'node:test';

import { copyFonts, editorText, launchBrowser, sampleFonts, SAMPLE_TEXT, UNDER_WINE } from './support.mjs';
import { endLeftovers, session } from './page_cases.mjs';
import {
  answerDialog, cellPoint, dialogText, gridBox, markerPoint, previewsDrawn, selectedIndex, selectedWidth, statusSays,
  text, withKey,
} from './page_actions.mjs';

const A = 33;
const B = 34;
const E = 37;
const H = 40;
const CONFLICT = /status of 409/;

async function clickCell(page, index, width) {
  const point = cellPoint(await gridBox(page), index, width);
  await page.mouse.click(point.x, point.y);
}

// Types into a field over what it holds, as a user who selects it all first.
async function typeOver(page, selector, typed) {
  await page.click(selector);
  await withKey(page, 'Control', () => page.keyboard.press('a'));
  await page.keyboard.type(typed);
}

// A window of width × height, once the page has laid itself out for it.
async function windowSize(page, width, height) {
  await page.setViewport({ width, height });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// A second save says what the first did: done once the table is no longer
// marked changed.
async function save(page) {
  await page.click('#save');
  await page.waitForFunction(() => !/changed/.test(document.getElementById('source').textContent), { timeout: 15000 });
  await statusSays(page, /^Saved sample-game\.txt\./);
}

function savedIs(s, fonts, what) {
  assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), editorText(fonts), what);
}

async function dialogChoices(page) {
  await page.waitForSelector('#dialog:not(.hidden)');
  return page.$$eval('#dialog-buttons button', (buttons) => buttons.map((button) => button.dataset.choice));
}

async function focusedChoice(page) {
  return page.evaluate(() => document.activeElement.dataset.choice || document.activeElement.id);
}

export function intentCases(browserName) {
  describe(`Glyphstudio in ${browserName}${UNDER_WINE ? ' (Glyphstudio.exe under Wine)' : ''}: edits land where meant`, { timeout: 240000 }, () => {
    let browser;
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { if (browser) await browser.close(); });
    afterEach(endLeftovers);

    test('a width typed without Enter stays with its glyph when another is clicked', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      await clickCell(s.page, A, fonts[0].prop[A]);
      await typeOver(s.page, '#glyph-width', '25');
      await clickCell(s.page, H, fonts[0].prop[H]);
      assert.equal(await selectedIndex(s.page), H);
      assert.equal(await selectedWidth(s.page), fonts[0].prop[H], "H's width");
      await clickCell(s.page, A, 25);
      assert.equal(await selectedWidth(s.page), 25, "A's width");
      await save(s.page);
      const expected = copyFonts(fonts);
      expected[0].prop[A] = 25;
      savedIs(s, expected, 'A is 25, H as it was');
      // The typing was one step: one Undo takes A back.
      await s.page.click('#undo');
      assert.equal(await selectedWidth(s.page), fonts[0].prop[A]);
      await s.ended();
    });

    test('after Enter in the Width field, a click on another glyph shows that glyph\'s width', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      await typeOver(s.page, '#glyph-width', '25');
      await s.page.keyboard.press('Enter');
      await clickCell(s.page, H, fonts[0].prop[H]);
      assert.equal(await selectedIndex(s.page), H);
      assert.equal(await selectedWidth(s.page), fonts[0].prop[H]);
      await save(s.page);
      const expected = copyFonts(fonts);
      expected[0].prop[A] = 25;
      savedIs(s, expected);
      await s.ended();
    });

    test('arrow keys change widths only while the grid or the glyph has the focus; elsewhere they scroll', async (t) => {
      const s = await session(browser, t);
      await windowSize(s.page, 800, 900);
      const fonts = sampleFonts(s.folder);
      const width = fonts[0].prop[A];
      // Where the page stands once a smooth scroll has ended.
      const scrolled = async () => {
        let last = -1;
        for (;;) {
          const now = await s.page.evaluate(() => window.scrollY);
          if (now === last) return now;
          last = now;
          await new Promise((resolve) => setTimeout(resolve, 250));
        }
      };
      for (const selector of ['h1', '#font-tabs button[data-font="0"]', '.status-line']) {
        await s.page.evaluate(() => window.scrollTo(0, 0));
        await s.page.click(selector);
        await s.page.keyboard.press('ArrowDown');
        await s.page.waitForFunction(() => window.scrollY > 0, { timeout: 5000 })
          .catch(() => assert.fail(`ArrowDown after a click on ${selector} did not scroll`));
        await scrolled();
        assert.equal(await selectedWidth(s.page), width, `a click on ${selector}, then ArrowDown`);
      }
      assert.doesNotMatch(await text(s.page, '#source'), /changed/);

      await s.page.evaluate(() => window.scrollTo(0, 0));
      await clickCell(s.page, A, width);
      let at = await scrolled();
      await s.page.keyboard.press('ArrowDown');
      assert.equal(await selectedWidth(s.page), width - 1);
      assert.equal(await scrolled(), at, 'the page scrolled while a width changed in the grid');
      await s.page.click('#glyph');
      at = await scrolled();
      await s.page.keyboard.press('ArrowDown');
      assert.equal(await selectedWidth(s.page), width - 2);
      assert.equal(await scrolled(), at, 'the page scrolled while a width changed in the glyph');
      await save(s.page);
      const expected = copyFonts(fonts);
      expected[0].prop[A] = width - 2;
      savedIs(s, expected);
      await s.ended();
    });

    test('the toolbar keeps its place as "(changed)" comes and goes, and a double-click on Save saves once', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      const toolbar = () => s.page.$$eval('header > *', (items) => items.map((item) => {
        const box = item.getBoundingClientRect();
        return `${item.id || item.tagName} ${Math.round(box.left)},${Math.round(box.top)} ${Math.round(box.width)}`;
      }));
      const rows = () => s.page.$$eval('header > *', (items) => new Set(items.map((item) => {
        const box = item.getBoundingClientRect();
        return Math.round(box.top + box.height / 2);
      })).size);
      for (const [width, height] of [[1366, 768], [1920, 1080]]) {
        await windowSize(s.page, width, height);
        assert.equal(await rows(), 1, `the toolbar wraps at ${width} px`);
      }
      await windowSize(s.page, 1366, 768);
      const clean = await toolbar();
      await clickCell(s.page, A, fonts[0].prop[A]);
      await s.page.keyboard.press('ArrowUp');
      assert.match(await text(s.page, '#source'), /changed/);
      assert.deepEqual(await toolbar(), clean, 'the toolbar moved when the table changed');

      // The saves the page starts, as it asks the program for them.
      await s.page.evaluate(() => {
        window.saves = [];
        const fetchOfPage = window.fetch;
        window.fetch = (url, options) => {
          if (options && options.method === 'POST' && /api\/table$/.test(url)) window.saves.push(JSON.parse(options.body).file);
          return fetchOfPage(url, options);
        };
      });
      const box = await s.page.$eval('#save', (button) => {
        const rect = button.getBoundingClientRect();
        return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
      });
      await s.page.mouse.click(box.x, box.y, { count: 2 });
      await statusSays(s.page, /^Saved sample-game\.txt\./);
      await new Promise((resolve) => setTimeout(resolve, 1000));  // a second save would have started by now
      assert.deepEqual(await s.page.evaluate(() => window.saves), [SAMPLE_TEXT], 'the saves one double-click started');
      assert.equal(fs.existsSync(s.file('fontsLIVE.dat')), false, 'the double-click saved fontsLIVE.dat');
      assert.deepEqual(await toolbar(), clean, 'the toolbar moved after the save');
      const expected = copyFonts(fonts);
      expected[0].prop[A] += 1;
      savedIs(s, expected);
      await s.ended();
    });

    test('Enter in a confirmation takes the safe way; unsaved changes offer Save, Discard and Cancel', async (t) => {
      const s = await session(browser, t, { allowed: [CONFLICT] });
      const fonts = sampleFonts(s.folder);
      const executable = fs.readFileSync(s.file('sample-game.exe'));
      const text0 = fs.readFileSync(s.file(SAMPLE_TEXT));
      await clickCell(s.page, A, fonts[0].prop[A]);
      await s.page.keyboard.press('ArrowUp');

      await s.page.click('#write-exe');
      assert.match(await dialogText(s.page), /Write these widths/);
      assert.equal(await focusedChoice(s.page), 'cancel');
      await s.page.keyboard.press('Enter');
      await s.page.waitForSelector('#dialog.hidden');
      assert.deepEqual(fs.readFileSync(s.file('sample-game.exe')), executable, 'Enter wrote the executable');

      await s.page.click('#quit');
      assert.deepEqual(await dialogChoices(s.page), ['save', 'discard', 'cancel']);
      assert.equal(await focusedChoice(s.page), 'cancel');
      await s.page.keyboard.press('Enter');
      await s.page.waitForSelector('#dialog.hidden');
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(s.studio.child.exitCode, null, 'Enter ended the program');
      assert.match(await text(s.page, '#source'), /changed/);

      // Opening another table: Enter keeps the changes; Save saves them, then opens.
      await s.page.select('#open-choice', 'executable:0');
      await s.page.click('#open');
      assert.deepEqual(await dialogChoices(s.page), ['save', 'discard', 'cancel']);
      await s.page.keyboard.press('Enter');
      await s.page.waitForSelector('#dialog.hidden');
      assert.match(await text(s.page, '#source'), /sample-game\.txt.*changed/);
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), text0);
      await s.page.click('#open');
      await answerDialog(s.page, 'save');
      await statusSays(s.page, /^Opened sample-game\.exe at 0x2A40/);
      const mine = copyFonts(fonts);
      mine[0].prop[A] += 1;
      savedIs(s, mine, 'Save in the question saved the text');
      assert.deepEqual(fs.readFileSync(s.file('sample-game.exe')), executable);

      // A conflict: Enter neither reloads nor compares.
      await s.page.select('#open-choice', `text:${SAMPLE_TEXT}`);
      await s.page.click('#open');
      await statusSays(s.page, /^Opened sample-game\.txt/);
      await s.page.focus('#grid');
      await s.page.keyboard.press('ArrowUp');
      const theirs = copyFonts(fonts);
      theirs[0].prop[A] = 3;
      fs.writeFileSync(s.file(SAMPLE_TEXT), editorText(theirs));
      await s.page.click('#save');
      assert.match(await dialogText(s.page), /changed on disk/);
      assert.equal(await focusedChoice(s.page), 'cancel');
      await s.page.keyboard.press('Enter');
      await s.page.waitForSelector('#dialog.hidden');
      assert.equal(await selectedWidth(s.page), fonts[0].prop[A] + 2, 'Enter reloaded the text');
      savedIs(s, theirs);
      assert.equal(await s.page.$eval('#compare-choice', (select) => select.value), '');
      await s.ended();
    });

    test('after a refused save and "Compare with it", every difference is shown, the unproportional ones too', async (t) => {
      const s = await session(browser, t, { allowed: [CONFLICT] });
      const fonts = sampleFonts(s.folder);
      await clickCell(s.page, A, fonts[0].prop[A]);
      await s.page.keyboard.press('ArrowUp');
      const theirs = copyFonts(fonts);
      theirs[1].unprop = fonts[1].unprop + 5;
      theirs[2].prop[B] = fonts[2].prop[B] + 2;
      fs.writeFileSync(s.file(SAMPLE_TEXT), editorText(theirs));
      await s.page.click('#save');
      await answerDialog(s.page, 'compare');
      await statusSays(s.page, /drawn beneath/);
      await s.page.waitForSelector('#compare-diff:not(.hidden)');
      const listed = await s.page.$$eval('#compare-list li', (items) => items.map((item) => item.textContent));
      assert.deepEqual(listed, [
        `BANK A (33): ${fonts[0].prop[A] + 1} here, ${fonts[0].prop[A]} compared`,
        `PAGER unproportional: ${fonts[1].unprop} here, ${fonts[1].unprop + 5} compared`,
        `HEADING B (34): ${fonts[2].prop[B]} here, ${fonts[2].prop[B] + 2} compared`,
      ]);
      assert.match(await text(s.page, '#compare-summary'), /^3 values differ/);
      await s.page.click('#font-tabs button[data-font="1"]');
      assert.equal(await text(s.page, '#unprop-compared'), `compared: ${fonts[1].unprop + 5}`);
      assert.equal(await s.page.$eval('#unprop-compared', (item) => item.classList.contains('differs')), true);

      await s.page.click('#save');
      await statusSays(s.page, /^Saved /);
      const mine = copyFonts(fonts);
      mine[0].prop[A] += 1;
      savedIs(s, mine, 'the save after the comparison');
      await s.ended();
    });

    test('the preview says how many characters of the text it skips, and which', async (t) => {
      const s = await session(browser, t);
      const text0 = fs.readFileSync(s.file(SAMPLE_TEXT));
      let drawn = await previewsDrawn(s.page);
      await s.page.type('#preview-text', 'A€bĄ€');
      await s.page.waitForFunction((before) => Number(document.body.dataset.previews) > before
        && /Ą/.test(document.getElementById('preview-skipped').textContent), { timeout: 15000 }, drawn);
      assert.equal(await text(s.page, '#preview-skipped'),
        '3 characters of the text have no glyph and are not drawn: € (U+20AC), Ą (U+0104).');
      // Through the Russian characters, À has no glyph: its code holds А.
      drawn = await previewsDrawn(s.page);
      await s.page.select('#preview-map', 'russian');
      await typeOver(s.page, '#preview-text', 'ÀА');
      await s.page.waitForFunction(() => /U\+00C0/.test(document.getElementById('preview-skipped').textContent),
        { timeout: 15000 });
      assert.equal(await text(s.page, '#preview-skipped'), '1 character of the text has no glyph and is not drawn: À (U+00C0).');
      await typeOver(s.page, '#preview-text', 'А');
      await s.page.waitForSelector('#preview-skipped.hidden', { timeout: 15000 });
      assert.deepEqual(fs.readFileSync(s.file(SAMPLE_TEXT)), text0);
      await s.ended();
    });

    test('Ctrl+A in the grid selects every glyph of the font, and the arrows change them all', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      await clickCell(s.page, A, fonts[0].prop[A]);
      await withKey(s.page, 'Control', () => s.page.keyboard.press('a'));
      assert.equal(await s.page.evaluate(() => String(window.getSelection())), '', 'the page text was selected');
      assert.match(await text(s.page, '#glyph-selected'), /^192 glyphs: /);
      await s.page.keyboard.press('ArrowUp');
      await save(s.page);
      const expected = copyFonts(fonts);
      expected[0].prop = expected[0].prop.map((width) => width + 1);
      savedIs(s, expected);
      await s.ended();
    });

    test('Shift+click selects a range; a typed width, the arrows and Suggest apply to every selected glyph', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      await clickCell(s.page, B, fonts[0].prop[B]);
      const end = cellPoint(await gridBox(s.page), E, fonts[0].prop[E]);
      await withKey(s.page, 'Shift', () => s.page.mouse.click(end.x, end.y));
      assert.equal(await text(s.page, '#glyph-selected'), '4 glyphs: B (34), C (35), D (36), E (37)');
      await typeOver(s.page, '#glyph-width', '20');
      await s.page.keyboard.press('Enter');
      await s.page.click('#glyph');
      await s.page.keyboard.press('ArrowUp');
      assert.equal(await selectedWidth(s.page), 21);
      const expected = copyFonts(fonts);
      for (let index = B; index <= E; ++index) expected[0].prop[index] = 21;
      await save(s.page);
      savedIs(s, expected, 'typed and nudged');

      // Suggest for the selected: the four glyphs, no other.
      await s.page.click('#suggest-selected');
      await s.page.waitForSelector('#suggest-diff:not(.hidden)');
      const listed = await s.page.$$eval('#suggest-list li', (items) => items.map((item) => item.textContent));
      assert.ok(listed.length > 0 && listed.every((line) => /^BANK [BCDE] \(3[4-7]\): 21 → /.test(line)), listed.join('\n'));
      await s.page.click('#suggest-apply');
      for (const line of listed) {
        const [, index, after] = /\((\d+)\): 21 → (\d+)$/.exec(line);
        expected[0].prop[Number(index)] = Number(after);
      }
      await save(s.page);
      savedIs(s, expected, 'suggested for the selected');
      await s.ended();
    });

    test('from 800 px wide the grid grows with the window and the preview stays in sight while a marker is dragged', async (t) => {
      const s = await session(browser, t);
      const fonts = sampleFonts(s.folder);
      const widths = {};
      const expected = copyFonts(fonts);
      let index = 176;  // glyphs of the grid's last row, one for each size
      for (const [w, h] of [[800, 900], [1024, 768], [1366, 768], [1920, 1080], [800, 600]]) {
        index += 3;
        const width = fonts[0].prop[index];
        await windowSize(s.page, w, h);
        await s.page.$eval('#grid', (grid) => grid.scrollIntoView({ block: 'end' }));
        const box = await gridBox(s.page);
        widths[w] = box.width;
        assert.ok(box.width / 16 >= 40, `cells of ${box.width / 16} px at ${w}×${h}`);
        const from = markerPoint(box, index, width);
        const drawn = await previewsDrawn(s.page);
        await s.page.mouse.move(from.x, from.y);
        await s.page.mouse.down();
        for (let step = 1; step <= 4; ++step) await s.page.mouse.move(from.x + step * box.width / 16 / 8, from.y);
        await s.page.waitForFunction((before) => Number(document.body.dataset.previews) > before, { timeout: 15000 }, drawn);
        const seen = await s.page.evaluate(() => {
          const canvas = document.getElementById('preview');
          const a = canvas.getBoundingClientRect();
          const b = canvas.parentElement.getBoundingClientRect();
          const top = Math.max(a.top, b.top, 0);
          const bottom = Math.min(a.bottom, b.bottom, window.innerHeight);
          const left = Math.max(a.left, b.left, 0);
          const right = Math.min(a.right, b.right, window.innerWidth);
          const hit = bottom > top && right > left ? document.elementFromPoint((left + right) / 2, (top + bottom) / 2) : null;
          return { height: Math.max(0, bottom - top), whole: a.height, hit: hit === canvas };
        });
        await s.page.mouse.up();
        assert.equal(await selectedIndex(s.page), index);
        assert.ok(await selectedWidth(s.page) > width, `dragged at ${w}×${h}`);
        expected[0].prop[index] = await selectedWidth(s.page);
        assert.ok(seen.hit && seen.height >= Math.min(seen.whole, 60),
          `the preview while dragging at ${w}×${h}: ${JSON.stringify(seen)}`);
      }
      assert.ok(widths[1920] > 1.4 * 640 && widths[1920] > widths[1366], `the grid's widths: ${JSON.stringify(widths)}`);
      await save(s.page);
      savedIs(s, expected);
      await s.ended();
    });

    test('the fields have names, the font tabs are tabs, and the preview reads as its text', async (t) => {
      const s = await session(browser, t);
      await s.page.type('#preview-text', 'Hej');
      await s.page.waitForFunction(() => /Hej/.test(document.getElementById('preview').getAttribute('aria-label') || ''),
        { timeout: 15000 });
      const names = await s.page.evaluate(() => ({
        width: [...document.getElementById('glyph-width').labels].map((label) => label.textContent),
        unprop: [...document.getElementById('unprop-width').labels].map((label) => label.textContent),
        tablist: document.getElementById('font-tabs').getAttribute('role'),
        tabs: [...document.querySelectorAll('#font-tabs button')].map((tab) =>
          `${tab.getAttribute('role')} ${tab.textContent} ${tab.getAttribute('aria-selected')}`),
        preview: `${document.getElementById('preview').getAttribute('role')} ${document.getElementById('preview').getAttribute('aria-label')}`,
      }));
      assert.deepEqual(names, {
        width: ['Width'], unprop: ['Unproportional'], tablist: 'tablist',
        tabs: ['tab BANK true', 'tab PAGER false', 'tab HEADING false'],
        preview: 'img Preview of "Hej"',
      });
      if (browserName === 'chromium') {
        // As the browser gives them to a screen reader.
        const tree = await s.page.accessibility.snapshot({ interestingOnly: false });
        const found = [];
        const walk = (node) => {
          if (['spinbutton', 'tab', 'img', 'image'].includes(node.role) && node.name) found.push(`${node.role}: ${node.name}`);
          for (const child of node.children || []) walk(child);
        };
        walk(tree);
        for (const wanted of ['spinbutton: Width', 'spinbutton: Unproportional', 'tab: BANK', 'tab: PAGER', 'tab: HEADING']) {
          assert.ok(found.includes(wanted), `${wanted} in ${found.join('; ')}`);
        }
        assert.ok(found.some((item) => /^(img|image): Preview of "Hej"$/.test(item)), found.join('; '));
      }
      await s.ended();
    });
  });
}
