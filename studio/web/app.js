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
  undo: [],                // lists of { font, position, before, after }
  redo: [],
  font: 0,                 // the font shown
  selected: 33,            // the glyph selected ('A')
  extra: new Set(),        // more selected glyphs of the shown font
  textures: [null, null, null],  // { image, width, height } per font
  ink: null,               // how far each glyph's ink reaches, in width units, or null when unknown
  suggested: null,         // what Suggest gives the current widths with the gap
  proposal: null,          // a suggestion shown as a difference: list of changes
  drag: null,              // { index, before } while a marker is dragged
  lastPreview: null,       // the ImageBitmap drawn last
  previewsDrawn: 0,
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

// Shows a question with buttons; resolves to the chosen button's value
// (and the text typed, when input is given), or null when cancelled.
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
      else if (event.key === 'Enter') close(buttons[0].value);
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
    (input !== undefined ? field : row.firstChild).focus();
  });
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
  if (step.length === 0) return;
  state.undo.push(step);
  state.redo = [];
  changed();
}

// Moves the last step of one history to the other, its values set to side's.
function moveStep(from, to, side) {
  const step = from.pop();
  if (!step) return;
  for (const item of step) setValueAt(state.fonts, item.font, item.position, item[side]);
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
  changed();
}

function changed() {
  schedulePreview();
  scheduleSuggestion();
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
  drawGrid($('grid'), {
    layout: gridLayout(font, texture),
    image: texture ? texture.image : null,
    widths: state.fonts[font].prop,
    saved: state.saved[font].prop,
    compare: state.compare ? state.compare[font].prop : null,
    proposed: proposedWidths(font),
    selected: state.selected,
    extra: state.extra,
  });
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
  const width = state.fonts[font].prop[index];
  const suggested = state.suggested ? state.suggested[font].prop[index] : null;
  const compared = state.compare ? state.compare[font].prop[index] : null;
  const character = characterOf(index);
  $('glyph-char').textContent = character === ' ' ? 'space' : character || '(none)';
  $('glyph-index').textContent = `${index} (code ${index + 32})`;
  if (document.activeElement !== $('glyph-width')) $('glyph-width').value = String(width);
  if (document.activeElement !== $('unprop-width')) $('unprop-width').value = String(state.fonts[font].unprop);
  $('glyph-suggested').textContent = suggested === null ? '—' : String(suggested);
  $('glyph-compared').textContent = compared === null ? '—' : String(compared);

  $('undo').disabled = state.undo.length === 0;
  $('redo').disabled = state.redo.length === 0;
  $('source').textContent = sourceName() + (isDirty() ? ' (changed)' : '');
  document.title = `${isDirty() ? '* ' : ''}${sourceName()} — Glyphstudio`;
  renderNotes();
}

function sourceName() {
  if (!state.source) return 'new table';
  if (state.source.kind === 'text') return state.source.file;
  const target = state.folder.targets.find((t) => t.id === state.source.id);
  return target ? `${target.file} at ${target.offset}` : `target ${state.source.id}`;
}

function glyphName(index) {
  const character = characterOf(index);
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

// ---- the preview

const runPreview = latestWins(async (request) => {
  try {
    const blob = await api.preview(request.body);
    const bitmap = await createImageBitmap(blob);
    if (state.lastPreview) state.lastPreview.close();
    state.lastPreview = bitmap;
    drawPreview();
    state.previewsDrawn += 1;
    document.body.dataset.previews = String(state.previewsDrawn);
    document.body.dataset.previewLatency = (performance.now() - request.madeAt).toFixed(1);
    $('preview').classList.remove('failed');
    markReady();
  } catch (failure) {
    $('preview').classList.add('failed');
    failed('Preview', failure);
  }
});

function previewFont() {
  const choice = $('preview-font').value;
  return choice === 'shown' ? FONTS[state.font].key : choice;
}

// The fonts of the preview that the dictionary has no texture for, by title.
function previewMissing() {
  if (!state.folder) return [];
  const font = previewFont();
  return FONTS.filter((face) => (font === 'all' || font === face.key) && !state.folder.fonts[face.key])
    .map((face) => face.title);
}

function schedulePreview() {
  const missing = previewMissing();
  $('preview-missing').classList.toggle('hidden', missing.length === 0);
  $('preview').classList.toggle('hidden', missing.length > 0);
  if (missing.length > 0) {
    $('preview-missing').textContent = state.folder.textures
      ? `The dictionary has no texture for ${missing.join(', ')}: no preview.`
      : 'No models/fonts.txd in this folder: no preview.';
    return;
  }
  const body = { fonts: state.fonts, font: previewFont() };
  const text = $('preview-text').value;
  if (text !== '') body.text = text;
  if (state.compare) body.compare = { fonts: state.compare };
  // Sent as JSON when its turn comes; a copy keeps later edits out of it.
  runPreview({ body: JSON.parse(JSON.stringify(body)), madeAt: performance.now() });
}

function drawPreview() {
  const bitmap = state.lastPreview;
  if (!bitmap) return;
  const zoom = Number($('zoom').value);
  const canvas = $('preview');
  canvas.width = Math.max(1, Math.round(bitmap.width * zoom));
  canvas.height = Math.max(1, Math.round(bitmap.height * zoom));
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = zoom < 1;
  context.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
}

// ---- suggestions

const runSuggestion = latestWins(async (request) => {
  try {
    const answer = await api.suggest(request.fonts, request.gap);
    state.suggested = answer.fonts;
  } catch (failure) {
    state.suggested = null;
  }
  render();
});

function gap() {
  const value = Number.parseInt($('gap').value, 10);
  return Number.isFinite(value) ? value : 0;
}

function scheduleSuggestion() {
  if (!state.ink) return;  // the dictionary lacks a font's texture: nothing to suggest from
  runSuggestion({ fonts: copyTable(state.fonts), gap: gap() });
}

async function proposeSuggestion(onlySelected) {
  let answer;
  try {
    answer = await api.suggest(state.fonts, gap());
  } catch (failure) {
    failed('Suggest', failure);
    return;
  }
  const chosen = new Set(selectedIndices());
  const proposal = [];
  for (let font = 0; font < FONTS.length; ++font) {
    if (onlySelected && font !== state.font) continue;
    for (let position = 0; position <= PROP_COUNT; ++position) {
      if (onlySelected && !chosen.has(position)) continue;
      const before = valueAt(state.fonts, font, position);
      const after = valueAt(answer.fonts, font, position);
      if (before !== after) proposal.push({ font, position, before, after });
    }
  }
  state.proposal = proposal;
  const list = $('suggest-list');
  list.textContent = '';
  for (const item of proposal.slice(0, 200)) {
    const line = document.createElement('li');
    line.textContent = `${FONTS[item.font].title} ${glyphName(item.position)}: ${item.before} → ${item.after}`;
    list.appendChild(line);
  }
  $('suggest-summary').textContent = proposal.length === 0
    ? `Suggest with gap ${gap()} changes nothing.`
    : `Suggest with gap ${gap()} changes ${proposal.length} width${proposal.length === 1 ? '' : 's'}` +
      (proposal.length > 200 ? ' (the first 200 are listed):' : ':');
  $('suggest-apply').disabled = proposal.length === 0;
  $('suggest-diff').classList.remove('hidden');
  render();
}

function closeProposal(apply) {
  const proposal = state.proposal;
  state.proposal = null;
  $('suggest-diff').classList.add('hidden');
  if (apply && proposal) change(proposal);
  else render();
}

// ---- opening

function choiceOfSource(source) {
  if (!source) return '';
  return source.kind === 'text' ? `text:${source.file}` : `executable:${source.id}`;
}

async function readChoice(choice) {
  const [kind, name] = [choice.slice(0, choice.indexOf(':')), choice.slice(choice.indexOf(':') + 1)];
  if (kind === 'text') {
    const answer = await api.table(name);
    return { fonts: answer.fonts, source: { kind: 'text', file: answer.file, stamp: answer.stamp } };
  }
  const id = Number(name);
  const answer = await api.readExecutable(id);
  return { fonts: answer.fonts, source: { kind: 'executable', id } };
}

async function openChoice(choice) {
  if (isDirty()) {
    const answer = await ask(`${sourceName()} has unsaved changes. Open another table and lose them?`,
      [{ label: 'Discard and open', value: 'open' }]);
    if (answer === null) return;
  }
  try {
    const opened = await readChoice(choice);
    adopt(opened.fonts, opened.source);
    setStatus(`Opened ${sourceName()}.`, 'ok');
  } catch (failure) {
    failed(`Cannot open ${choice.slice(choice.indexOf(':') + 1)}`, failure);
  }
}

function option(select, value, label) {
  const element = document.createElement('option');
  element.value = value;
  element.textContent = label;
  select.appendChild(element);
}

function fillChoices() {
  const folder = state.folder;
  const open = $('open-choice');
  const keep = open.value;
  open.textContent = '';
  for (const table of folder.tables) option(open, `text:${table}`, table);
  for (const target of folder.targets) {
    option(open, `executable:${target.id}`, `${target.file} at ${target.offset} (${target.name})`);
  }
  open.value = choiceOfSource(state.source) || keep;

  const targets = $('target-choice');
  const keepTarget = targets.value;
  targets.textContent = '';
  for (const target of folder.targets) option(targets, String(target.id), `${target.name}: ${target.file}`);
  if (keepTarget !== '') targets.value = keepTarget;
  $('write-exe').disabled = folder.targets.length === 0;

  const compare = $('compare-choice');
  const keepCompare = compare.value;
  compare.textContent = '';
  option(compare, '', 'nothing');
  option(compare, 'saved', 'the open table as saved');
  for (const table of folder.tables) option(compare, `text:${table}`, table);
  for (const target of folder.targets) option(compare, `executable:${target.id}`, `${target.file} at ${target.offset}`);
  compare.value = keepCompare;
  if (compare.value !== keepCompare) compare.value = '';
}

async function refreshFolder() {
  try {
    state.folder = await api.folder();
    fillChoices();
  } catch (failure) {
    failed('Cannot read the folder', failure);
  }
}

// ---- saving

async function saveText(file, stamp) {
  try {
    const answer = await api.saveTable(file, stamp, state.fonts);
    // What was saved is now the open table.
    state.source = { kind: 'text', file: answer.file, stamp: answer.stamp };
    state.saved = copyTable(state.fonts);
    setStatus(`Saved ${answer.file}.`, 'ok');
    await refreshFolder();
    render();
    return answer;
  } catch (failure) {
    if (failure.status === 409) {
      await conflict(file, stamp);
      return null;
    }
    failed(`Cannot save ${file}`, failure);
    return null;
  }
}

// The file changed on disk since it was read (or exists when it should be
// new): nothing was written; the user reloads it, compares with it or goes on.
async function conflict(file, stamp) {
  const changedOnDisk = stamp !== null;
  setStatus(changedOnDisk ? `${file} changed on disk since it was opened: not saved.` : `${file} exists: not saved.`,
    'error');
  const choice = await ask(changedOnDisk
    ? `${file} was changed on disk after it was opened here, so it was not saved. ` +
      'Reload it (your changes stay in Undo), or compare with it and then save over it?'
    : `${file} exists already. Compare with it and then save over it, or reload it?`,
  [{ label: 'Reload it', value: 'reload' }, { label: 'Compare with it', value: 'compare' }]);
  if (choice === null) return;
  let disk;
  try {
    disk = await api.table(file);
  } catch (failure) {
    failed(`Cannot read ${file}`, failure);
    return;
  }
  if (choice === 'reload') {
    // The reload is a step of the history, so Undo brings the edits back.
    change(FONTS.flatMap((font, f) => Array.from({ length: PROP_COUNT + 1 },
      (unused, position) => ({ font: f, position, after: valueAt(disk.fonts, f, position) }))));
    state.saved = copyTable(disk.fonts);
    state.source = { kind: 'text', file: disk.file, stamp: disk.stamp };
    setStatus(`Reloaded ${file} from disk.`, 'ok');
  } else {
    await refreshFolder();
    $('compare-choice').value = `text:${file}`;
    state.compare = disk.fonts;
    // Seen and compared: the next save replaces this version on purpose.
    state.source = { kind: 'text', file: disk.file, stamp: disk.stamp };
    setStatus(`${file} as it is on disk is drawn beneath, its widths marked. Saving now replaces it.`, 'info');
  }
  changed();
}

async function save() {
  if (!state.source) return saveAs();
  if (state.source.kind === 'executable') return writeExecutable(state.source.id);
  return saveText(state.source.file, state.source.stamp);
}

async function saveAs() {
  let name = state.source && state.source.kind === 'text' ? state.source.file : 'widths.txt';
  for (;;) {
    const answer = await ask('Save as (letters, digits, - _ . and spaces, ending in .txt or .dat):',
      [{ label: 'Save', value: 'save' }], name);
    if (answer === null) return;
    name = answer.text;
    if (isSaveName(name)) break;
    setStatus(`"${name}" cannot be a table's name.`, 'error');
  }
  if (!state.folder.tables.some((table) => table.toLowerCase() === name.toLowerCase())) {
    await saveText(name, null);
    return;
  }
  const replace = await ask(`${name} exists. Replace it?`, [{ label: 'Replace', value: 'replace' }]);
  if (replace === null) return;
  try {
    const current = await api.table(name);
    await saveText(current.file, current.stamp);
  } catch (failure) {
    failed(`Cannot replace ${name}`, failure);
  }
}

const LIVE_FILE = 'fontsLIVE.dat';

// Saves to the live file a running game's Glyphlive follows; the log shows it arrive.
async function saveLive() {
  try {
    let stamp = null;
    if (state.source && state.source.kind === 'text' && state.source.file.toLowerCase() === LIVE_FILE.toLowerCase()) {
      stamp = state.source.stamp;
    } else if ((await api.live()).exists) {
      stamp = (await api.table(LIVE_FILE)).stamp;
    }
    const answer = await api.saveTable(LIVE_FILE, stamp, state.fonts);
    if (state.source && state.source.kind === 'text' && state.source.file === answer.file) {
      state.source.stamp = answer.stamp;
      state.saved = copyTable(state.fonts);
    }
    setStatus(`Saved ${LIVE_FILE}: a running game with Glyphlive follows.`, 'ok');
    render();
    followLive(4000);
    refreshFolder();
  } catch (failure) {
    if (failure.status === 409) await conflict(LIVE_FILE, 'live');
    else failed(`Cannot save ${LIVE_FILE}`, failure);
  }
}

async function writeExecutable(id) {
  const target = state.folder.targets.find((t) => t.id === id);
  if (!target) return;
  const answer = await ask(`Write these widths into ${target.file} at ${target.offset} (${target.name})? ` +
    'The executable is patched in place; keep a copy of it.', [{ label: 'Write', value: 'write' }]);
  if (answer === null) return;
  try {
    await api.writeExecutable(id, state.fonts);
    if (state.source && state.source.kind === 'executable' && state.source.id === id) state.saved = copyTable(state.fonts);
    setStatus(`Written into ${target.file} at ${target.offset}.`, 'ok');
    render();
  } catch (failure) {
    failed(`Not written into ${target.file}`, failure);
  }
}

// Ends the program, after a question when there is something unsaved.
async function quit() {
  if (isDirty()) {
    const answer = await ask(`${sourceName()} has unsaved changes. End Glyphstudio and lose them?`,
      [{ label: 'End it', value: 'quit' }]);
    if (answer === null) return;
  }
  try {
    await api.quit();
  } catch (failure) {
    failed('Cannot end Glyphstudio', failure);
    return;
  }
  programEnded = true;
  clearTimeout(liveTimer);
  state.saved = copyTable(state.fonts);  // nothing left to warn about
  for (const button of document.querySelectorAll('button, select, input, textarea')) button.disabled = true;
  setStatus('Glyphstudio has ended; this page can be closed.', 'info');
}

// ---- Glyphlive's log

let liveTimer = null;
let programEnded = false;
async function showLive() {
  try {
    const live = await api.live();
    const list = $('live-log');
    const lines = live.log.length > 0 ? live.log : [live.exists ? `${LIVE_FILE} is there; no Glyphlive.log yet.`
      : `No ${LIVE_FILE} yet: start the game with Glyphlive.asi, or save one.`];
    if (list.dataset.lines !== JSON.stringify(lines)) {
      list.textContent = '';
      for (const line of lines) {
        const item = document.createElement('li');
        item.textContent = line;
        list.appendChild(item);
      }
      list.dataset.lines = JSON.stringify(lines);
    }
  } catch (failure) {
    // The log is a courtesy: a failed look leaves the last one shown.
  }
}

// Looks at the log often for a while after a save, then every few seconds.
function followLive(milliseconds) {
  clearTimeout(liveTimer);
  const until = performance.now() + milliseconds;
  const look = async () => {
    if (programEnded) return;
    await showLive();
    if (programEnded) return;
    liveTimer = setTimeout(look, performance.now() < until ? 200 : 3000);
  };
  look();
}

// ---- the grid's mouse, touch and keys

function gridPoint(clientX, clientY) {
  const canvas = $('grid');
  const rect = canvas.getBoundingClientRect();  // the border box; the drawing starts inside the border
  const x = clientX - rect.left - canvas.clientLeft;
  const y = clientY - rect.top - canvas.clientTop;
  return { x: x * canvas.width / canvas.clientWidth, y: y * canvas.height / canvas.clientHeight };
}

function layoutShown() { return gridLayout(state.font, state.textures[state.font]); }

// A press on the grid: on a marker it starts a drag, elsewhere it selects the cell.
function press(clientX, clientY, reach, adding) {
  const point = gridPoint(clientX, clientY);
  const layout = layoutShown();
  const widths = state.fonts[state.font].prop;
  const marker = markerAt(layout, widths, point.x, point.y, reach);
  const cell = cellAt(layout, point.x, point.y);
  if (cell < 0) return false;
  if (marker >= 0 && !adding) {
    select(marker, false);
    state.drag = { index: marker, before: widths[marker] };
    return true;
  }
  select(cell, adding);
  return true;
}

function dragTo(clientX, clientY) {
  const drag = state.drag;
  if (!drag) return;
  const point = gridPoint(clientX, clientY);
  const layout = layoutShown();
  const width = widthAtX(layout, cellBox(layout, drag.index), point.x);
  if (width === state.fonts[state.font].prop[drag.index]) return;
  state.fonts[state.font].prop[drag.index] = width;
  schedulePreview();
  render();
}

// The drag ends as one step of the history.
function release() {
  const drag = state.drag;
  if (!drag) return;
  state.drag = null;
  const after = state.fonts[state.font].prop[drag.index];
  state.fonts[state.font].prop[drag.index] = drag.before;
  change([{ font: state.font, position: drag.index, after }]);
}

function select(index, adding) {
  if (adding) state.extra.add(state.selected);
  else state.extra.clear();
  state.extra.delete(index);
  state.selected = index;
  render();
}

function nudge(delta) {
  const font = state.font;
  change(selectedIndices().map((index) => ({ font, position: index, after: state.fonts[font].prop[index] + delta })));
}

function showFont(font) {
  if (font === state.font) return;
  if (state.drag) release();
  state.font = font;
  state.extra.clear();
  if ($('preview-font').value === 'shown') schedulePreview();
  render();
}

function isTyping(target) {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement;
}

function onKey(event) {
  if (dialogOpen()) return;
  const control = event.ctrlKey || event.metaKey;
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  if (control && key === 's') {
    event.preventDefault();
    save();
    return;
  }
  if (isTyping(event.target)) return;
  if (control && !event.altKey) {
    if (key === 'z' && !event.shiftKey) undo();
    else if (key === 'y' || (key === 'z' && event.shiftKey)) redo();
    else return;
    event.preventDefault();
    return;
  }
  if (event.altKey || control) return;
  const steps = { ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1 };
  if (key in steps) {
    event.preventDefault();
    nudge(steps[key] * (event.shiftKey ? 5 : 1));
  } else if (key === 'Tab' && event.target === $('grid')) {
    event.preventDefault();
    select((state.selected + (event.shiftKey ? PROP_COUNT - 1 : 1)) % PROP_COUNT, false);
  } else if (key === 'Escape' && event.target === $('grid')) {
    $('grid').blur();  // Tab moves between the page's controls again
  }
}

function wireGrid() {
  const grid = $('grid');
  grid.addEventListener('mousedown', (event) => {
    if (event.button !== 0) return;
    if (press(event.clientX, event.clientY, MOUSE_REACH, event.ctrlKey || event.metaKey || event.shiftKey)) {
      event.preventDefault();
      grid.focus();
    }
  });
  window.addEventListener('mousemove', (event) => {
    if (state.drag) {
      event.preventDefault();
      dragTo(event.clientX, event.clientY);
    }
  });
  window.addEventListener('mouseup', release);
  // Touch: a finger on a marker drags it; the page does not scroll meanwhile,
  // and no mouse events are made up after it.
  grid.addEventListener('touchstart', (event) => {
    const touch = event.changedTouches[0];
    if (event.touches.length === 1 && press(touch.clientX, touch.clientY, TOUCH_REACH, false)) {
      event.preventDefault();
      grid.focus();
    }
  }, { passive: false });
  grid.addEventListener('touchmove', (event) => {
    if (!state.drag) return;
    event.preventDefault();
    const touch = event.changedTouches[0];
    dragTo(touch.clientX, touch.clientY);
  }, { passive: false });
  grid.addEventListener('touchend', release);
  grid.addEventListener('touchcancel', release);
}

// ---- start

async function loadTexture(font) {
  const image = new Image();
  image.src = api.textureUrl(font);
  await image.decode();
  state.textures[font] = { image, width: image.naturalWidth, height: image.naturalHeight };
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
  $('save').addEventListener('click', save);
  $('save-as').addEventListener('click', saveAs);
  $('save-live').addEventListener('click', saveLive);
  $('quit').addEventListener('click', quit);
  $('write-exe').addEventListener('click', () => {
    if ($('target-choice').value !== '') writeExecutable(Number($('target-choice').value));
  });
  for (const tab of document.querySelectorAll('#font-tabs button')) {
    tab.addEventListener('click', () => showFont(Number(tab.dataset.font)));
  }
  $('glyph-width').addEventListener('change', (event) => {
    const value = Number.parseInt(event.target.value, 10);
    if (Number.isFinite(value)) change([{ font: state.font, position: state.selected, after: value }]);
    else render();
  });
  $('unprop-width').addEventListener('change', (event) => {
    const value = Number.parseInt(event.target.value, 10);
    if (Number.isFinite(value)) change([{ font: state.font, position: PROP_COUNT, after: value }]);
    else render();
  });
  $('gap').addEventListener('change', scheduleSuggestion);
  $('suggest-all').addEventListener('click', () => proposeSuggestion(false));
  $('suggest-selected').addEventListener('click', () => proposeSuggestion(true));
  $('suggest-apply').addEventListener('click', () => closeProposal(true));
  $('suggest-discard').addEventListener('click', () => closeProposal(false));
  $('preview-text').addEventListener('input', schedulePreview);
  $('preview-font').addEventListener('change', schedulePreview);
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
    try {
      state.ink = (await api.suggest(emptyTable(), 0)).fonts;
      scheduleSuggestion();
    } catch (failure) {
      state.ink = null;
    }
  }
  await textures;
  followLive(0);
  render();
}

start();
