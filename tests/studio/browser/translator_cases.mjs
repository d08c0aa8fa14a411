// The translator's work in a real browser: a text file of the Polish
// release's codes read through the Polish map, a glyph given another
// character in the map editor and saved as a map file (new, then replacing
// it with a backup), and an entry edited, checked, added, deleted, undone and
// saved as the game reads it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';

import { endLeftovers, session } from './page_cases.mjs';
import { launchBrowser, sampleFonts, UNDER_WINE, waitFor } from './support.mjs';
import { answerDialog, cellPoint, counted, dialogText, gridBox, newCount, statusSays, text } from './page_actions.mjs';
import { gxtBytes, writeGxt } from './gxt_file.mjs';

const GXT = 'TEXT/polish.gxt';
const codes = (text) => Array.from(text, (c) => c.charCodeAt(0));
// "JESTEŚ MARTWY" and "Łódź" in the Polish release's codes: Ś 128, Ł 130,
// ó 159 (136 + 23), ź 152 (129 + 23).
const DEAD = [...codes('JESTE'), 128, ...codes(' MARTWY')];
const CITY = [130, 159, 'd'.charCodeAt(0), 152];

function writeTexts(folder) {
  fs.mkdirSync(path.join(folder, 'TEXT'));
  writeGxt(path.join(folder, GXT), { CITY, DEAD, HI: 'Hi' });
}

async function shownKeys(page, list) {
  return page.$$eval(`#${list} button[data-key]`, (buttons) => buttons.map((button) => button.dataset.key));
}

async function entryText(page, key) {
  return page.$eval(`#gxt-entries button[data-key="${key}"] .text`, (span) => span.textContent);
}

async function openPolish(page) {
  const checks = await counted(page, 'checks');
  await page.select('#preview-map', 'polish');
  await page.select('#gxt-choice', GXT);
  await page.waitForFunction(() => document.querySelectorAll('#gxt-entries li').length === 3, { timeout: 15000 });
  await newCount(page, 'checks', checks);
  await waitFor(async () => (await entryText(page, 'DEAD')) === 'JESTEŚ MARTWY', 'DEAD through the Polish map');
}

async function search(page, query) {
  await page.$eval('#gxt-search', (input) => { input.value = ''; });
  await page.type('#gxt-search', query);
  return shownKeys(page, 'gxt-entries');
}

async function selectGlyph(page, folder, index) {
  const point = cellPoint(await gridBox(page), index, sampleFonts(folder)[0].prop[index]);
  await page.mouse.click(point.x, point.y);
  await waitFor(async () => (await text(page, '#map-code')) === String(index + 32), `glyph ${index} selected`);
}

export function translatorCases(browserName) {
  describe(`Glyphstudio's maps and texts for translators in ${browserName}${UNDER_WINE ? ' (Glyphstudio.exe under Wine)' : ''}`,
    { timeout: 240000 }, () => {
      let browser;
      before(async () => { browser = await launchBrowser(browserName); });
      after(async () => { if (browser) await browser.close(); });
      afterEach(endLeftovers);

      test('the Polish map labels the texts; a glyph given a character is saved as a map file the texts and forge follow', async (t) => {
        const s = await session(browser, t, { prepare: writeTexts });
        await openPolish(s.page);
        assert.equal(await entryText(s.page, 'CITY'), 'Łódź');
        // Searched through the map; case only when asked.
        assert.deepEqual(await search(s.page, 'jesteś'), ['DEAD']);
        await s.page.click('#gxt-case');
        assert.deepEqual(await search(s.page, 'jesteś'), []);
        assert.deepEqual(await search(s.page, 'ŁÓ'), []);
        assert.deepEqual(await search(s.page, 'Łó'), ['CITY']);
        await search(s.page, '');

        // Code 128: Ś, used by DEAD only.
        await selectGlyph(s.page, s.folder, 96);
        assert.equal(await text(s.page, '#glyph-char'), 'Ś');
        assert.match(await text(s.page, '#glyph-uses'), /^1 text uses code 128/);
        assert.deepEqual(await shownKeys(s.page, 'glyph-uses-list'), ['DEAD']);

        // Given Ą instead, saved as a new map file.
        await s.page.click('#map-character', { clickCount: 3 });
        await s.page.keyboard.type('Ą');
        await waitFor(async () => (await text(s.page, '#map-state')) === '1 change not saved', 'the change counted');
        await s.page.click('#map-save');
        assert.match(await dialogText(s.page), /^Save the map as a map file/);
        await s.page.$eval('#dialog-input', (input) => { input.value = 'mine.map'; });
        await answerDialog(s.page, 'save');
        await statusSays(s.page, /^Saved mine\.map\.$/);
        const saved = fs.readFileSync(s.file('mine.map'), 'utf8');
        assert.match(saved, /^128 U\+0104 {2}# Ą$/m);
        assert.match(saved, /^130 U\+0141 {2}# Ł$/m);
        assert.doesNotMatch(saved, /^128 U\+015A/m);
        // The texts, the preview and the forge follow it.
        await waitFor(async () => (await entryText(s.page, 'DEAD')) === 'JESTEĄ MARTWY', 'DEAD through mine.map');
        assert.equal(await s.page.$eval('#preview-map', (select) => select.value), 'file:mine.map');
        assert.equal(await s.page.$eval('#forge-map', (select) => select.value), 'mine.map');
        assert.equal(await text(s.page, '#glyph-char'), 'Ą');

        // Saved again under its name: it replaces the file, the old kept.
        await s.page.click('#map-character', { clickCount: 3 });
        await s.page.keyboard.type('Ś');
        await s.page.click('#map-save');
        await dialogText(s.page);
        await answerDialog(s.page, 'save');
        await statusSays(s.page, /^Saved mine\.map; the one it replaced is kept as mine\.map\.bak\.$/);
        assert.equal(fs.readFileSync(s.file('mine.map.bak'), 'utf8'), saved);
        assert.match(fs.readFileSync(s.file('mine.map'), 'utf8'), /^128 U\+015A {2}# Ś$/m);
        await waitFor(async () => (await entryText(s.page, 'DEAD')) === 'JESTEŚ MARTWY', 'DEAD through the new mine.map');
        await s.ended();
      });

      test('an entry edited is checked as typed; entries added and deleted, a step undone, and the file saved', async (t) => {
        const s = await session(browser, t, { prepare: writeTexts });
        await openPolish(s.page);
        await s.page.click('#gxt-entries button[data-key="HI"]');
        await waitFor(async () => (await text(s.page, '#gxt-edit-key')) === 'HI', 'HI in the editor');
        assert.equal(await s.page.$eval('#gxt-edit-text', (field) => field.value), 'Hi');

        // A character the map lacks is said, and changes nothing.
        await s.page.type('#gxt-edit-text', ' À');
        await waitFor(async () => /"À" \(U\+00C0\) has no code in the map/.test(await text(s.page, '#gxt-edit-state')), 'À refused');
        await s.page.keyboard.press('Backspace');
        await s.page.type('#gxt-edit-text', 'żółw');
        await waitFor(async () => /1 line in help, 1 line in subtitle/.test(await text(s.page, '#gxt-edit-state')), 'the check as typed');
        assert.equal(await entryText(s.page, 'HI'), 'Hi żółw');
        // A word wider than the help box's line: said as typed.
        await s.page.type('#gxt-edit-text', ` ${'W'.repeat(40)}`);
        await waitFor(async () => /would hang the game in help/.test(await text(s.page, '#gxt-edit-state')), 'the hang as typed');
        await s.page.click('#gxt-undo');
        await waitFor(async () => (await entryText(s.page, 'HI')) === `Hi żółw ${'W'.repeat(39)}`, 'one step undone');

        // A new entry, and DEAD deleted.
        await s.page.click('#gxt-new');
        await dialogText(s.page);
        await s.page.$eval('#dialog-input', (input) => { input.value = 'NEW1'; });
        // The program's answers held back a moment, as from a slow machine: the
        // editor shows the new entry's empty text at once, not the last
        // entry's until an answer redraws the page.
        await s.page.evaluate(() => {
          const answered = window.fetch;
          window.fetch = (...request) => answered(...request).then((answer) => new Promise((done) => setTimeout(() => done(answer), 300)));
          setTimeout(() => { window.fetch = answered; }, 1000);
        });
        await answerDialog(s.page, 'add');
        assert.deepEqual(await s.page.$eval('#gxt-edit-text', (field) => [field.value, document.activeElement === field]), ['', true]);
        await s.page.type('#gxt-edit-text', 'Ź\\x{402}');
        await s.page.click('#gxt-entries button[data-key="DEAD"]');
        await s.page.click('#gxt-delete');
        await waitFor(async () => (await shownKeys(s.page, 'gxt-entries')).join() === 'CITY,HI,NEW1', 'DEAD gone');
        assert.match(await text(s.page, '#gxt-size'), /^\d+ of the 262144 bytes the game reads; not saved\.$/);

        await s.page.click('#gxt-save');
        await statusSays(s.page, /^Saved TEXT\/polish\.gxt; the one it replaced is kept as TEXT\/polish\.gxt\.bak\.$/);
        const hi = [...codes('Hi '), 160, 159, 153, 'w'.charCodeAt(0), 32, ...codes('W'.repeat(39))];
        // Keys sorted, texts in the file's order with the new one last.
        assert.deepEqual(fs.readFileSync(s.file(GXT)), gxtLaidOut([['CITY', CITY], ['HI', hi], ['NEW1', [129, 0x402]]]));
        assert.deepEqual(fs.readFileSync(s.file(`${GXT}.bak`)), gxtBytes({ CITY, DEAD, HI: 'Hi' }));
        await waitFor(async () => (await entryText(s.page, 'NEW1')) === 'Ź\\x{402}', 'read back');
        await s.ended();
      });
    });
}

// Entries given in key order whose texts lie in that order too.
function gxtLaidOut(entries) {
  const object = {};
  for (const [key, value] of entries) object[key] = value;
  return gxtBytes(object);
}
