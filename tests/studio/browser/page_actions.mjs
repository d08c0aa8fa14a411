// What a user does on the page, and what the page shows, as the tests need them.
import { PROP_COUNT } from './support.mjs';

// The grid's drawing on the screen (inside its border): 16 cells a row, 12 rows;
// scrolled into view first, as a user scrolls to what they will touch.
export async function gridBox(page) {
  return page.$eval('#grid', (grid) => {
    grid.scrollIntoView({ block: 'nearest' });
    const rect = grid.getBoundingClientRect();
    return { left: rect.left + grid.clientLeft, top: rect.top + grid.clientTop, width: grid.clientWidth, height: grid.clientHeight };
  });
}

function cellOnScreen(box, index) {
  const width = box.width / 16;
  const height = box.height / (PROP_COUNT / 16);
  return { left: box.left + (index % 16) * width, top: box.top + Math.floor(index / 16) * height, width, height };
}

// Where glyph index's width marker stands on the screen, at mid height: the
// first whole pixel that means width (the browsers give the page whole
// pixels, and a cell's width is not always a multiple of 32 of them).
export function markerPoint(box, index, width) {
  const cell = cellOnScreen(box, index);
  return { x: Math.ceil(cell.left + ((width - 0.5) / 32) * cell.width + 1e-6), y: Math.round(cell.top + cell.height / 2) };
}

// A point in the cell away from its marker, where a click selects it.
export function cellPoint(box, index, width) {
  const cell = cellOnScreen(box, index);
  const marker = (width / 32) * cell.width;
  const x = marker > cell.width / 2 ? cell.left + 3 : cell.left + cell.width - 3;
  return { x, y: cell.top + cell.height / 2 };
}

export async function selectedWidth(page) {
  return Number(await page.$eval('#glyph-width', (input) => input.value));
}

export async function selectedIndex(page) {
  return Number.parseInt(await page.$eval('#glyph-index', (cell) => cell.textContent), 10);
}

export async function text(page, selector) {
  return page.$eval(selector, (element) => element.textContent);
}

// The size and a digest of the pixels of the preview canvas, or of a PNG
// (as bytes) decoded by the browser, to tell drawings apart.
export async function previewPixels(page, png) {
  return page.evaluate(async (base64) => {
    let canvas = document.getElementById('preview');
    if (base64 !== null) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      canvas = document.createElement('canvas');
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
      canvas.getContext('2d').drawImage(bitmap, 0, 0);
    }
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let hash = 2166136261;
    for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 16777619) >>> 0;
    return `${canvas.width}x${canvas.height} ${hash.toString(16)}`;
  }, png ? png.toString('base64') : null);
}

// The digests of the preview's two screens, before (left) and after (right),
// as previewPixels gives them.
export async function previewScreens(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('preview');
    const width = (canvas.width - BEFORE_GAP) / 2;
    return [0, width + BEFORE_GAP].map((left) => {
      const { data } = canvas.getContext('2d').getImageData(left, 0, width, canvas.height);
      let hash = 2166136261;
      for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 16777619) >>> 0;
      return `${width}x${canvas.height} ${hash.toString(16)}`;
    });
  });
}

// What the page has counted so far under the body's data-KEY: previews
// drawn, drafts shown, checks done.
export async function counted(page, key) {
  return Number(await page.$eval('body', (body, name) => body.dataset[name] || '0', key));
}

// Waits until the page's count under key passes count and then holds still
// for settle ms (no newer one due); the count then.
export async function newCount(page, key, count, { timeout = 15000, settle = 300 } = {}) {
  await page.waitForFunction((name, before) => Number(document.body.dataset[name] || '0') > before, { timeout }, key, count);
  let last = await counted(page, key);
  for (;;) {
    await new Promise((resolve) => setTimeout(resolve, settle));
    const now = await counted(page, key);
    if (now === last) return now;
    last = now;
  }
}

export async function previewsDrawn(page) { return counted(page, 'previews'); }

// Waits until a preview newer than count is drawn and no newer one is due.
export async function newPreview(page, count) {
  await newCount(page, 'previews', count);
  return previewPixels(page);
}

// Drags from one point to another with the mouse, in steps as a hand moves.
export async function mouseDrag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let step = 1; step <= 8; ++step) {
    await page.mouse.move(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
  }
  await page.mouse.up();
}

export async function touchDrag(page, from, to) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let step = 1; step <= 8; ++step) {
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
  }
  await page.touchscreen.touchEnd();
}

export async function withKey(page, key, action) {
  await page.keyboard.down(key);
  await action();
  await page.keyboard.up(key);
}

export async function dialogText(page) {
  await page.waitForSelector('#dialog:not(.hidden)', { timeout: 15000 });
  return text(page, '#dialog-text');
}

export async function answerDialog(page, choice) {
  await page.waitForSelector('#dialog:not(.hidden)', { timeout: 15000 });
  await page.click(`#dialog-buttons button[data-choice="${choice}"]`);
  await page.waitForSelector('#dialog.hidden');
}

export async function statusSays(page, pattern) {
  try {
    await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('status').textContent),
      { timeout: 15000 }, pattern.source);
  } catch (failure) {
    // Say what the page says instead, so a failure tells why.
    throw new Error(`the status never matched ${pattern}; it says "${await text(page, '#status')}"`);
  }
  return text(page, '#status');
}

// Paints the page whole at width × height, not only the parts repainted since
// the last change, so that a picture taken next is the same each time.
export async function paintWhole(page, width, height) {
  await page.setViewport({ width: 1000, height: 700 });
  await page.setViewport({ width, height });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}
