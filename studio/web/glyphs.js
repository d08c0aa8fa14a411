// What the page knows about the game's fonts: their names, how each texture
// is cut into glyph cells, and which character each glyph index stands for.
'use strict';

const FONTS = [
  { key: 'bank', title: 'BANK', rows: 12.8 },
  { key: 'pager', title: 'PAGER', rows: 16 },
  { key: 'heading', title: 'HEADING', rows: 12.8 },
];
const PROP_COUNT = 192;
const CELLS_PER_ROW = 16;
const WIDTH_UNITS_PER_CELL = 32;
const MAX_WIDTH = 65535;

// The game's codes from 128 on, in order: the Latin-1 letters it draws there.
const ACCENTED = 'ÀÁÂÄÆÇÈÉÊËÌÍÎÏÒÓÔÖÙÚÛÜßàáâäæçèéêëìíîïòóôöùúûüÑñ¿¡´';

// The maps read from the program (GET api/map), by name: { characters,
// written, named, twice, noGlyph, stamp }, each array by glyph index.
const loadedMaps = new Map();

// The character of glyph index (code - 32) under a character map ('game',
// 'russian', 'polish' or a map file's name), or '' when it puts none there;
// a map not read yet is labelled with the game's characters meanwhile.
function characterOf(index, map = 'game') {
  const loaded = loadedMaps.get(map);
  if (loaded) return loaded.characters[index] ? String.fromCodePoint(loaded.characters[index]) : '';
  if (map === 'russian' && index >= 96 && index < 160) {
    // Codes 128-159 are А-Я, 160-191 а-я.
    return String.fromCharCode(index < 128 ? 0x0410 + index - 96 : 0x0430 + index - 128);
  }
  if (index < 95) return String.fromCharCode(index + 32);
  if (index === 95) return '';  // code 127, which no character maps to
  return ACCENTED[index - 96] || '';
}

// The character a text writes for glyph index under the map, '' where it
// writes \x{HEX}: only one that reads back as this very code.
function writtenCharacter(index, map = 'game') {
  const loaded = loadedMaps.get(map);
  if (loaded) return loaded.written[index] ? String.fromCodePoint(loaded.written[index]) : '';
  const character = characterOf(index, map);
  return character >= ' ' ? character : '';
}

// The pixel rectangle of a glyph cell in a texture of width × height, as the
// game cuts it: 16 cells a row, rows of height / rows pixels.
function cellRect(font, width, height, index) {
  const cellWidth = width / CELLS_PER_ROW;
  const cellHeight = height / FONTS[font].rows;
  const column = index % CELLS_PER_ROW;
  const row = Math.floor(index / CELLS_PER_ROW);
  return { x: column * cellWidth, y: row * cellHeight, width: cellWidth, height: cellHeight };
}

function gridRows() { return PROP_COUNT / CELLS_PER_ROW; }

function copyTable(fonts) {
  return fonts.map((font) => ({ prop: font.prop.slice(), unprop: font.unprop }));
}

function emptyTable() {
  return FONTS.map(() => ({ prop: new Array(PROP_COUNT).fill(0), unprop: 0 }));
}

// Value at position 0..191 (proportional) or 192 (unproportional).
function valueAt(fonts, font, position) {
  return position === PROP_COUNT ? fonts[font].unprop : fonts[font].prop[position];
}

function setValueAt(fonts, font, position, value) {
  if (position === PROP_COUNT) fonts[font].unprop = value;
  else fonts[font].prop[position] = value;
}

function sameTable(a, b) {
  for (let f = 0; f < FONTS.length; ++f) {
    if (a[f].unprop !== b[f].unprop) return false;
    for (let k = 0; k < PROP_COUNT; ++k) if (a[f].prop[k] !== b[f].prop[k]) return false;
  }
  return true;
}

function clampWidth(value) {
  return Math.max(0, Math.min(MAX_WIDTH, Math.round(value)));
}

// A name the program saves under: letters, digits, - _ . and space, 1 to 64
// of them, not starting with a dot, ending in .txt or .dat, not the target list.
function isSaveName(name) {
  return /^[A-Za-z0-9_\- ][A-Za-z0-9_.\- ]{0,63}$/.test(name) && /\.(txt|dat)$/i.test(name) &&
    name.toLowerCase() !== 'intrvladdr.dat';
}
