// Glyphstudio's page: the open table, its history of changes, and what the
// user does with them.
'use strict';

const $ = (id) => document.getElementById(id);

const state = {
  folder: null,
  fonts: emptyTable(),     // the widths being edited
  saved: emptyTable(),     // the widths as the open source holds them
  source: null,            // { kind: 'text', file, stamp } or { kind: 'executable', id }, null before one is open
  compare: null,           // the compared table's fonts, or null
  map: 'game',             // the preview's characters: 'game', 'russian' or a map file's name
  undo: [],                // lists of { font, position, before, after }
  redo: [],
  font: 0,                 // the font shown
  selected: 33,            // the glyph selected ('A')
  extra: new Set(),        // more selected glyphs of the shown font
  anchor: 33,              // where a Shift+click's range starts
  typing: null,            // { field, font, positions, step } while a width is typed
  textures: [null, null, null],  // { image, width, height } per font
  ink: null,               // how far each glyph's ink reaches, in width units, or null when unknown
  suggested: null,         // what Suggest gives the current widths with the gap
  proposal: null,          // a suggestion shown as a difference: list of changes
  drag: null,              // { index, before } while a marker is dragged
  lastPreview: null,       // the ImageBitmap drawn last
  lastBefore: null,        // drawn left of it on the game's screen, or null
  draft: null,             // the Forge panel's draft shown instead of the folder's dictionary: { id, stamp, fonts }
  previewsDrawn: 0,
  afterPreview: null,      // what waits for the next preview to be drawn (or to fail), or null
};

// ---- status and dialogs

function setStatus(text, kind = 'info') {
  const status = $('status');
  status.textContent = text;
  status.className = `status ${kind}`;
}

function failed(what, failure) {
  setStatus(`${what}: ${failure.message}`, 'error');
}

// Shows a question with buttons and Cancel; resolves to the chosen button's
// value (and the text typed, when input is given), or null when cancelled.
// Cancel has the focus, so Enter and Space take the safe way; Enter in the
// text field takes the first button.
function ask(text, buttons, input) {
  return new Promise((resolve) => {
    const dialog = $('dialog');
    const field = $('dialog-input');
    $('dialog-text').textContent = text;
    field.classList.toggle('hidden', input === undefined);
    if (input !== undefined) field.value = input;
    const row = $('dialog-buttons');
    row.textContent = '';
    const close = (value) => {
      dialog.classList.add('hidden');
      document.removeEventListener('keydown', onKey, true);
      resolve(value === null ? null : input === undefined ? value : { choice: value, text: field.value.trim() });
    };
    const onKey = (event) => {
      if (event.key === 'Escape') close(null);
      else if (event.key === 'Enter' && event.target === field) close(buttons[0].value);
      else if (event.key === 'Tab') keepFocusIn(dialog, event);
      else return;
      event.preventDefault();
      event.stopPropagation();
    };
    for (const button of [...buttons, { label: 'Cancel', value: null }]) {
      const element = document.createElement('button');
      element.type = 'button';
      element.textContent = button.label;
      element.dataset.choice = button.value === null ? 'cancel' : button.value;
      element.addEventListener('click', () => close(button.value));
      row.appendChild(element);
    }
    document.addEventListener('keydown', onKey, true);
    dialog.classList.remove('hidden');
    (input !== undefined ? field : row.lastChild).focus();
  });
}

// Tab and Shift+Tab go round the dialog's own controls.
function keepFocusIn(dialog, event) {
  const controls = [...dialog.querySelectorAll('input:not(.hidden), button')];
  const at = controls.indexOf(document.activeElement);
  const next = (at + (event.shiftKey ? controls.length - 1 : 1)) % controls.length;
  controls[at < 0 ? 0 : next].focus();
}

function dialogOpen() { return !$('dialog').classList.contains('hidden'); }

// ---- changes and their history

function isDirty() { return !sameTable(state.fonts, state.saved); }

// Applies changes ({ font, position, after }) as one step of the history.
function change(changes) {
  const step = [];
  for (const item of changes) {
    const before = valueAt(state.fonts, item.font, item.position);
    const after = clampWidth(item.after);
    if (before === after) continue;
    setValueAt(state.fonts, item.font, item.position, after);
    step.push({ font: item.font, position: item.position, before, after });
  }
  if (step.length === 0) return null;
  state.undo.push(step);
  state.redo = [];
  changed();
  return step;
}

// The changes that make every value of the open table fonts'.
function changesTo(fonts) {
  return FONTS.flatMap((face, font) => Array.from({ length: PROP_COUNT + 1 },
    (unused, position) => ({ font, position, after: valueAt(fonts, font, position) })));
}

// Moves the last step of one history to the other, its values set to side's.
function moveStep(from, to, side) {
  const step = from.pop();
  if (!step) return;
  for (const item of step) setValueAt(state.fonts, item.font, item.position, item[side]);
  forgeStepMoved(step, side);
  to.push(step);
  changed();
}

function undo() { moveStep(state.undo, state.redo, 'before'); }
function redo() { moveStep(state.redo, state.undo, 'after'); }

// Takes a table from a source as the one being edited; the history starts anew.
function adopt(fonts, source) {
  state.fonts = copyTable(fonts);
  state.saved = copyTable(fonts);
  state.source = source;
  state.undo = [];
  state.redo = [];
  state.proposal = null;
  forge.drawnFonts = null;  // widths of another source are no hand edits of the draft
  changed();
}

function changed() {
  schedulePreview();
  scheduleSuggestion();
  scheduleTextCheck();
  render();
}

// ---- drawing the page

// The figures and buttons follow at once; the canvases at the next frame.
let drawQueued = false;
function render() {
  renderFields();
  if (drawQueued) return;
  drawQueued = true;
  requestAnimationFrame(() => {
    drawQueued = false;
    drawCanvases();
  });
}

function selectedIndices() { return [...new Set([...state.extra, state.selected])].sort((a, b) => a - b); }

function proposedWidths(font) {
  if (!state.proposal) return null;
  const widths = state.fonts[font].prop.slice();
  for (const item of state.proposal) if (item.font === font && item.position < PROP_COUNT) widths[item.position] = item.after;
  return widths;
}

function drawCanvases() {
  const font = state.font;
  const texture = state.textures[font];
  const grid = $('grid');
  const screenWidth = gridScreenWidth(font, texture);
  grid.style.width = `${screenWidth + 2 * grid.clientLeft}px`;  // its border box
  const layout = gridLayout(font, texture, screenWidth);  // a canvas pixel a CSS pixel, as the reaches and markers are made for
  drawGrid(grid, {
    layout,
    image: texture ? texture.image : null,
    widths: state.fonts[font].prop,
    saved: state.saved[font].prop,
    compare: state.compare ? state.compare[font].prop : null,
    proposed: proposedWidths(font),
    marked: forgeMarks(font),
    handSet: forgeHandSet(font),
    selected: state.selected,
    extra: state.extra,
  });
  drawTextMarks(grid, layout);
  const index = state.selected;
  drawGlyph($('glyph'), font, texture, index, {
    width: state.fonts[font].prop[index],
    suggested: state.suggested ? state.suggested[font].prop[index] : null,
    compared: state.compare ? state.compare[font].prop[index] : null,
  });
}

function renderFields() {
  const font = state.font;
  const texture = state.textures[font];
  $('grid-missing').classList.toggle('hidden', !!texture || !state.folder);
  for (const tab of document.querySelectorAll('#font-tabs button')) {
    tab.setAttribute('aria-selected', String(Number(tab.dataset.font) === font));
  }

  const index = state.selected;
  const suggested = state.suggested ? state.suggested[font].prop[index] : null;
  const compared = state.compare ? state.compare[font].prop[index] : null;
  const character = characterOf(index, state.map);
  const selected = selectedIndices();
  $('glyph-selected').textContent = selected.length === 1 ? '1 glyph'
    : `${selected.length} glyphs: ${listed(selected)}`;
  $('glyph-char').textContent = character === ' ' ? 'space' : character || '(none)';
  $('glyph-index').textContent = `${index} (code ${index + 32})`;
  renderWidthFields();
  $('glyph-suggested').textContent = suggested === null ? '—' : String(suggested);
  $('glyph-compared').textContent = compared === null ? '—' : String(compared);
  renderForgeFields();
  const unpropCompared = state.compare ? state.compare[font].unprop : null;
  $('unprop-compared').textContent = unpropCompared === null ? '' : `compared: ${unpropCompared}`;
  $('unprop-compared').classList.toggle('differs', unpropCompared !== null && unpropCompared !== state.fonts[font].unprop);
  renderComparison();
  renderMapEditor();
  renderTextEditor();

  $('undo').disabled = state.undo.length === 0;
  $('redo').disabled = state.redo.length === 0;
  $('source-name').textContent = sourceName();
  $('source-state').textContent = isDirty() ? '(changed)' : '';
  $('source').title = sourceName();
  document.title = `${isDirty() ? '* ' : ''}${sourceName()} — Glyphstudio`;
  renderNotes();
}

// A list's items as lines of text, remade only when the lines change.
function showLines(list, lines) {
  const shown = JSON.stringify(lines);
  if (list.dataset.lines === shown) return;
  list.textContent = '';
  for (const line of lines) {
    const item = document.createElement('li');
    item.textContent = line;
    list.appendChild(item);
  }
  list.dataset.lines = shown;
}

function sourceName() {
  if (!state.source) return 'new table';
  if (state.source.kind === 'text') return state.source.file;
  const target = state.folder.targets.find((t) => t.id === state.source.id);
  return target ? `${target.file} at ${target.offset}` : `target ${state.source.id}`;
}

function glyphName(index) {
  const character = characterOf(index, state.map);
  return character && character !== ' ' ? `${character} (${index})` : `${index}`;
}

function listed(indices) {
  const shown = indices.slice(0, 12).map(glyphName).join(', ');
  return indices.length > 12 ? `${shown} and ${indices.length - 12} more` : shown;
}

// Where the dictionary and the table disagree: ink in a cell of width 0, and
// widths far past the widest glyph (a whole cell beyond its ink).
function renderNotes() {
  const notes = $('notes');
  notes.textContent = '';
  if (!state.ink) return;
  for (let font = 0; font < FONTS.length; ++font) {
    if (!state.textures[font]) continue;
    const ink = state.ink[font].prop;
    const widths = state.fonts[font].prop;
    const widest = Math.max(...ink.slice(1));
    const zero = [];
    const wide = [];
    for (let index = 1; index < PROP_COUNT; ++index) {
      if (ink[index] > 0 && widths[index] === 0) zero.push(index);
      if (widest > 0 && widths[index] > widest + WIDTH_UNITS_PER_CELL) wide.push(index);
    }
    const title = FONTS[font].title;
    if (zero.length > 0) addNote(`${title}: drawn glyphs with width 0: ${listed(zero)}.`, 'ink-at-zero');
    if (wide.length > 0) {
      addNote(`${title}: widths far wider than any glyph (the widest reaches ${widest}): ${listed(wide)}.`, 'too-wide');
    }
  }
}

function addNote(text, kind) {
  const note = document.createElement('p');
  note.className = `note ${kind}`;
  note.textContent = text;
  $('notes').appendChild(note);
}

// ---- start

// How far each glyph's ink reaches (Suggest from an empty table), for the
// notes and the suggestions; null when it cannot be had.
async function readInk() {
  try {
    state.ink = (await api.suggest(emptyTable(), 0)).fonts;
  } catch (failure) {
    state.ink = null;
  }
}

// A texture as the grid and the glyph view draw it.
async function loadImage(url) {
  const image = new Image();
  image.src = url;
  await image.decode();
  return { image, width: image.naturalWidth, height: image.naturalHeight };
}

async function loadTexture(font) {
  const texture = await loadImage(api.textureUrl(font));
  if (!state.draft) state.textures[font] = texture;
}

let texturesLoaded = false;
function markReady() {
  if (texturesLoaded && document.body.dataset.ready !== '1' && state.previewsDrawn > 0) {
    document.body.dataset.ready = '1';
    document.body.dataset.readyAfter = performance.now().toFixed(1);
  }
}

// The table opened at first: the text named after a target's executable (as
// the editor exports it), else a text of the user's own, else the game's
// fontsLIVE.dat or fontsEXP.dat, else the first target's executable, else an
// empty table.
function firstChoice(folder) {
  const lower = (name) => name.toLowerCase();
  for (const target of folder.targets) {
    const base = target.file.replace(/^.*[\\/]/, '').replace(/\.[^.]*$/, '');
    const named = folder.tables.find((table) => lower(table) === lower(`${base}.txt`));
    if (named) return `text:${named}`;
  }
  const own = folder.tables.find((table) => !['fontslive.dat', 'fontsexp.dat'].includes(lower(table)));
  if (own) return `text:${own}`;
  if (folder.tables.length > 0) return `text:${folder.tables[0]}`;
  if (folder.targets.length > 0) return `executable:${folder.targets[0].id}`;
  return null;
}

function wireControls() {
  $('open').addEventListener('click', () => { if ($('open-choice').value) openChoice($('open-choice').value); });
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  $('save').addEventListener('click', once(save));
  $('save-as').addEventListener('click', once(saveAs));
  $('save-live').addEventListener('click', once(saveLive));
  $('quit').addEventListener('click', quit);
  $('write-exe').addEventListener('click', () => {
    if ($('target-choice').value !== '') writeExecutable(Number($('target-choice').value));
  });
  for (const tab of document.querySelectorAll('#font-tabs button')) {
    tab.addEventListener('click', () => showFont(Number(tab.dataset.font)));
  }
  wireWidthFields();
  $('gap').addEventListener('change', scheduleSuggestion);
  $('suggest-all').addEventListener('click', () => proposeSuggestion(false));
  $('suggest-selected').addEventListener('click', () => proposeSuggestion(true));
  $('suggest-apply').addEventListener('click', () => closeProposal(true));
  $('suggest-discard').addEventListener('click', () => closeProposal(false));
  $('preview-text').addEventListener('input', () => { forgetShownEntry(); schedulePreview(); });
  $('preview-font').addEventListener('change', schedulePreview);
  $('preview-map').addEventListener('change', chooseMap);
  $('zoom').addEventListener('change', drawPreview);
  $('compare-choice').addEventListener('change', async (event) => {
    const choice = event.target.value;
    try {
      state.compare = choice === '' ? null : choice === 'saved' ? state.saved : (await readChoice(choice)).fonts;
    } catch (failure) {
      state.compare = null;
      event.target.value = '';
      failed('Cannot compare', failure);
    }
    changed();
  });
  document.addEventListener('keydown', onKey);
  window.addEventListener('resize', render);
  window.addEventListener('beforeunload', (event) => {
    if (!isDirty()) return;
    event.preventDefault();
    event.returnValue = '';
  });
  wireGrid();
}

async function start() {
  wireControls();
  await refreshFolder();
  if (!state.folder) return;
  const folder = state.folder;
  $('folder').textContent = folder.folder;
  fillTextChoices(folder);
  fillMapChoices(folder);
  const fonts = [folder.fonts.bank, folder.fonts.pager, folder.fonts.heading];
  const textures = Promise.all(FONTS.map((unused, font) => (fonts[font] ? loadTexture(font) : null)))
    .catch((failure) => failed('Cannot load a texture', failure))
    .then(() => { texturesLoaded = true; markReady(); render(); });
  const choice = firstChoice(folder);
  if (choice) {
    try {
      const opened = await readChoice(choice);
      adopt(opened.fonts, opened.source);
      fillChoices();
    } catch (failure) {
      failed(`Cannot open ${choice.slice(choice.indexOf(':') + 1)}`, failure);
      changed();
    }
  } else {
    changed();
  }
  if (!folder.textures) setStatus('No models/fonts.txd in this folder: the widths can be edited, not seen.', 'info');
  else if (fonts.includes(false)) setStatus('The dictionary lacks a font\'s texture; that font is edited blind.', 'info');
  else if (choice) setStatus(`Opened ${sourceName()}.`, 'ok');
  if (fonts.every(Boolean)) {
    await readInk();
    scheduleSuggestion();
  }
  await textures;
  followLive(0);
  render();
}

start();
