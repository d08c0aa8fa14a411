// Drawing a font's texture as the game's grid of glyph cells, each with its
// width as a marker, and finding what a point on it hits.
'use strict';

const MIN_CELL = 40;  // CSS pixels across a cell, at the least
const DEFAULT_TEXTURE = [512, 256, 512];  // a texture size to lay out a font without one
const TOUCH_REACH = 16;  // canvas pixels around a marker that catch it
const MOUSE_REACH = 7;
const FORGE_MARK = '#b388ff';  // a glyph the forge's report names
const HAND_MARK = '#7dff6a';   // a width set by hand over the forge's draft

// The layout of font's grid on a canvas width pixels across: the texture's
// size and the scale to it.
function gridLayout(font, texture, width) {
  const textureWidth = texture ? texture.width : DEFAULT_TEXTURE[font];
  const textureHeight = texture ? texture.height : DEFAULT_TEXTURE[font];
  const scale = width / textureWidth;
  const cellHeight = textureHeight / FONTS[font].rows;
  return {
    font, textureWidth, textureHeight, scale, width,
    cellWidth: width / CELLS_PER_ROW,
    cellHeight: cellHeight * scale,
    height: Math.round(gridRows() * cellHeight * scale),
  };
}

// The width of the grid's drawing on the screen: as wide as its room beside
// the side panel (or the window, in one column) and as the window's height
// lets the whole grid be seen, with cells of MIN_CELL pixels at the least.
function gridScreenWidth(font, texture) {
  const grid = $('grid');
  const main = grid.closest('main');
  const mainStyle = getComputedStyle(main);
  const inner = main.clientWidth - parseFloat(mainStyle.paddingLeft) - parseFloat(mainStyle.paddingRight);
  const side = $('side');
  const oneColumn = getComputedStyle(side).display === 'contents';
  const room = oneColumn ? inner : inner - parseFloat(mainStyle.columnGap) - parseFloat(getComputedStyle(side).minWidth);
  // In one column the preview is held above the grid as it scrolls; beside
  // the side panel, the page above the grid and the hint below it fit too.
  const gridBox = grid.getBoundingClientRect();
  const high = oneColumn
    ? window.innerHeight - document.querySelector('.side > .preview').offsetHeight - $('font-tabs').offsetHeight - 16
    : window.innerHeight - (gridBox.top + window.scrollY) - (grid.closest('.editor').getBoundingClientRect().bottom -
      gridBox.bottom) - parseFloat(mainStyle.paddingBottom);
  const heightPerWidth = gridRows() * gridLayout(font, texture, 1).cellHeight;
  const border = 2 * grid.clientLeft;
  const fitting = Math.min(room - border, (high - border) / heightPerWidth);
  return Math.max(MIN_CELL * CELLS_PER_ROW, Math.floor(fitting));
}

function cellBox(layout, index) {
  const column = index % CELLS_PER_ROW;
  const row = Math.floor(index / CELLS_PER_ROW);
  return { x: column * layout.cellWidth, y: row * layout.cellHeight, width: layout.cellWidth, height: layout.cellHeight };
}

// Where width's marker stands in cell box: width/32 of a cell from its left edge.
function markerX(layout, box, width) {
  return Math.min(box.x + width / WIDTH_UNITS_PER_CELL * layout.cellWidth, layout.width - 1);
}

function widthAtX(layout, box, x) {
  return clampWidth((x - box.x) / layout.cellWidth * WIDTH_UNITS_PER_CELL);
}

// The cell under (x, y), or -1.
function cellAt(layout, x, y) {
  if (x < 0 || y < 0 || x >= layout.width) return -1;
  const row = Math.floor(y / layout.cellHeight);
  if (row >= gridRows()) return -1;
  return row * CELLS_PER_ROW + Math.floor(x / layout.cellWidth);
}

// The glyph whose marker in (x, y)'s row is nearest to x within reach, or -1;
// the cell under the point wins a tie.
function markerAt(layout, widths, x, y, reach) {
  const under = cellAt(layout, x, y);
  if (under < 0) return -1;
  const rowStart = under - under % CELLS_PER_ROW;
  let best = -1;
  let bestDistance = reach + 1;
  for (let index = rowStart; index < rowStart + CELLS_PER_ROW; ++index) {
    const distance = Math.abs(markerX(layout, cellBox(layout, index), widths[index]) - x);
    if (distance < bestDistance || (distance === bestDistance && index === under)) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

function drawMarker(context, x, box, color, dashed) {
  context.save();
  context.strokeStyle = color;
  context.lineWidth = 2;
  if (dashed) context.setLineDash([3, 3]);
  context.beginPath();
  context.moveTo(x, box.y + 1);
  context.lineTo(x, box.y + box.height - 1);
  context.stroke();
  if (!dashed) {
    // A handle at the foot, to show that it can be dragged.
    context.fillStyle = color;
    context.beginPath();
    context.moveTo(x, box.y + box.height - 7);
    context.lineTo(x - 4, box.y + box.height - 1);
    context.lineTo(x + 4, box.y + box.height - 1);
    context.closePath();
    context.fill();
  }
  context.restore();
}

// Draws the grid: the texture's cells, the width markers (changed ones, the
// compared table's and the proposed ones told apart) and the selection.
// view: { layout, image, widths, saved, compare, proposed, marked, selected, extra }.
function drawGrid(canvas, view) {
  const { layout } = view;
  if (canvas.width !== layout.width) canvas.width = layout.width;
  if (canvas.height !== layout.height) canvas.height = layout.height;
  const context = canvas.getContext('2d');
  context.fillStyle = '#1c1f24';
  context.fillRect(0, 0, canvas.width, canvas.height);
  if (view.image) {
    context.imageSmoothingEnabled = layout.scale < 1;
    const sourceHeight = layout.height / layout.scale;
    context.drawImage(view.image, 0, 0, layout.textureWidth, sourceHeight, 0, 0, layout.width, layout.height);
  }
  context.strokeStyle = 'rgba(255, 255, 255, 0.12)';
  context.lineWidth = 1;
  context.beginPath();
  for (let column = 1; column < CELLS_PER_ROW; ++column) {
    const x = Math.round(column * layout.cellWidth) + 0.5;
    context.moveTo(x, 0);
    context.lineTo(x, layout.height);
  }
  for (let row = 1; row < gridRows(); ++row) {
    const y = Math.round(row * layout.cellHeight) + 0.5;
    context.moveTo(0, y);
    context.lineTo(layout.width, y);
  }
  context.stroke();
  for (let index = 0; index < PROP_COUNT; ++index) {
    const box = cellBox(layout, index);
    const width = view.widths[index];
    if (view.compare && view.compare[index] !== width) {
      context.fillStyle = 'rgba(230, 60, 60, 0.22)';
      context.fillRect(box.x, box.y, box.width, box.height);
      drawMarker(context, markerX(layout, box, view.compare[index]), box, '#e64b4b', true);
    }
    if (view.proposed && view.proposed[index] !== width) {
      drawMarker(context, markerX(layout, box, view.proposed[index]), box, '#5fd35f', true);
    }
    const changed = view.saved[index] !== width;
    const selected = index === view.selected;
    drawMarker(context, markerX(layout, box, width), box, selected ? '#ffd84a' : changed ? '#ff9a3c' : '#4cc3ff', false);
  }
  // The glyphs a forge's report names: a violet corner at the cell's foot, on the left.
  if (view.marked) {
    context.fillStyle = FORGE_MARK;
    for (const index of view.marked.keys()) {
      const box = cellBox(layout, index);
      context.beginPath();
      context.moveTo(box.x, box.y + box.height - 10);
      context.lineTo(box.x, box.y + box.height);
      context.lineTo(box.x + 10, box.y + box.height);
      context.fill();
    }
  }
  // Widths set by hand over a forge's draft: a green bar at the top of the cell.
  if (view.handSet) {
    context.fillStyle = HAND_MARK;
    for (let index = 0; index < PROP_COUNT; ++index) {
      if (!view.handSet[index]) continue;
      const box = cellBox(layout, index);
      context.fillRect(Math.round(box.x + box.width / 2) - 6, Math.round(box.y) + 3, 12, 3);  // below a selection's frame
    }
  }
  for (const index of [...view.extra, view.selected]) {
    const box = cellBox(layout, index);
    context.strokeStyle = index === view.selected ? '#ffd84a' : 'rgba(255, 216, 74, 0.55)';
    context.lineWidth = 2;
    context.strokeRect(box.x + 1, box.y + 1, box.width - 2, box.height - 2);
  }
}

// The selected glyph enlarged: its cell, its width, and the suggested and
// compared widths when there are any.
function drawGlyph(canvas, font, texture, index, widths) {
  const context = canvas.getContext('2d');
  context.fillStyle = '#1c1f24';
  context.fillRect(0, 0, canvas.width, canvas.height);
  const textureWidth = texture ? texture.width : DEFAULT_TEXTURE[font];
  const textureHeight = texture ? texture.height : DEFAULT_TEXTURE[font];
  const cell = cellRect(font, textureWidth, textureHeight, index);
  // The cell and as much again to its right, where wide widths reach.
  const scale = Math.min(canvas.width / (2 * cell.width), canvas.height / cell.height);
  const box = { x: 0, y: 0, width: cell.width * scale, height: cell.height * scale };
  if (texture) {
    context.imageSmoothingEnabled = false;
    const sourceWidth = Math.min(2 * cell.width, textureWidth - cell.x);
    context.drawImage(texture.image, cell.x, cell.y, sourceWidth, cell.height, 0, 0, sourceWidth * scale, box.height);
    context.fillStyle = 'rgba(28, 31, 36, 0.6)';
    context.fillRect(box.width, 0, canvas.width - box.width, box.height);
  }
  context.strokeStyle = 'rgba(255, 255, 255, 0.3)';
  context.strokeRect(0.5, 0.5, box.width - 1, box.height - 1);
  const layout = { cellWidth: box.width };
  const at = (width) => Math.min(width / WIDTH_UNITS_PER_CELL * layout.cellWidth, canvas.width - 1);
  if (widths.compared !== null) drawMarker(context, at(widths.compared), box, '#e64b4b', true);
  if (widths.suggested !== null) drawMarker(context, at(widths.suggested), box, '#5fd35f', true);
  drawMarker(context, at(widths.width), box, '#ffd84a', false);
}
