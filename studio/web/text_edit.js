// An entry of the open text file edited in the page: typed in the map's
// characters (\x{HEX} for a code of its own), drawn on the game's screen and
// checked as it is typed; entries added and deleted, each step undone; the
// file saved as Glyphlens gxt-build writes it, in the tables' stamp-and-409
// way, the one it replaces kept as a backup.
'use strict';

const GAME_READS_GXT = 256 * 1024;

const textEdits = {
  edited: new Set(),  // keys whose text differs from the file's
  undo: [],           // the entries as they were before each step
  dirty: false,
  typedError: '',     // what is wrong with the text as typed, or ''
  verdict: '',        // what the layout says of it
};

function resetTextEdits() {
  textEdits.edited = new Set();
  textEdits.undo = [];
  textEdits.dirty = false;
  textEdits.typedError = '';
  textEdits.verdict = '';
}

// The codes of a typed text through the map, or { error } naming the first
// character it has no code for.
function codesOfTyped(text) {
  const codeOf = new Map();
  for (let index = 0; index < PROP_COUNT; ++index) {
    const character = writtenCharacter(index, state.map);
    if (character !== '') codeOf.set(character, index + 32);
  }
  const codes = [];
  const characters = Array.from(text);
  for (let i = 0; i < characters.length; ++i) {
    if (characters[i] === '\\' && characters[i + 1] === 'x' && characters[i + 2] === '{') {
      const close = characters.indexOf('}', i + 3);
      const digits = close < 0 ? '' : characters.slice(i + 3, close).join('');
      const code = /^[0-9A-Fa-f]{1,4}$/.test(digits) ? Number.parseInt(digits, 16) : 0;
      if (code === 0) return { error: '\\x{ needs 1 to 4 hex digits, not all 0, and }' };
      codes.push(code);
      i = close;
      continue;
    }
    const code = codeOf.get(characters[i]);
    if (code === undefined) {
      const hex = characters[i].codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
      return { error: `"${characters[i]}" (U+${hex}) has no code in the map: write it \\x{HEX}, or map it` };
    }
    codes.push(code);
  }
  return { codes };
}

function gxtSize() {
  let size = 16 + 12 * texts.entries.length;
  for (const entry of texts.entries) size += 2 * (entry.codes.length + 1);
  return size;
}

function recount() {
  const counts = new Map();
  for (const entry of texts.entries) for (const code of entry.codes) counts.set(code, (counts.get(code) || 0) + 1);
  texts.counts = counts;
  texts.labels = null;
}

// One step: the entries before it kept for undo.
function changeEntries(entries, key) {
  textEdits.undo.push({ entries: texts.entries, edited: new Set(textEdits.edited), shownKey: texts.shownKey });
  texts.entries = entries;
  if (key !== null) textEdits.edited.add(key);
  textEdits.dirty = true;
  recount();
}

function shownEntry() {
  return texts.entries.find((entry) => entry.key === texts.shownKey) || null;
}

// An edited entry is checked where the game prints it (its use's style), or,
// a text no use names, in the help box and the subtitles.
function typedCheckStyles(entry) {
  return entry && entry.style ? [entry.style] : ['help', 'subtitle'];
}

const runTypedCheck = latestWins(async (request) => {
  const verdicts = [];
  for (const style of typedCheckStyles(shownEntry())) {
    try {
      const layout = await apiRequest('POST', 'api/layout', { fonts: request.fonts, style, codes: request.codes });
      if (layout.hangs) verdicts.push(`would hang the game in ${style}`);
      else verdicts.push(`${layout.lines.length} line${layout.lines.length === 1 ? '' : 's'} in ${style}`);
    } catch (failure) {
      verdicts.push(`${style}: ${failure.message}`);
    }
  }
  if (texts.shownKey !== request.key) return;
  textEdits.verdict = verdicts.join(', ');
  renderTextEditor();
});

function onTextTyped(event) {
  const entry = shownEntry();
  if (!entry) return;
  const typed = codesOfTyped(event.target.value);
  textEdits.typedError = typed.error || '';
  if (typed.error) {
    renderTextEditor();
    return;
  }
  // Its uses stay; the text as printed was the old text's, so it goes.
  const { printed, ...kept } = entry;
  const changed = { ...kept, codes: typed.codes };
  changeEntries(texts.entries.map((other) => (other === entry ? changed : other)), entry.key);
  runTypedCheck({ key: entry.key, codes: typed.codes, fonts: copyTable(state.fonts) });
  renderEntries();
  schedulePreview();
  render();
}

async function newEntry() {
  if (!texts.file) return;
  const answer = await ask('The new entry\'s key (1 to 7 of A-Z, 0-9 and _):', [{ label: 'Add', value: 'add' }], '');
  if (answer === null || answer.text === '') return;
  const key = answer.text;
  if (!/^[A-Z0-9_]{1,7}$/.test(key)) {
    setStatus(`${key} is no key: 1 to 7 of A-Z, 0-9 and _.`, 'error');
    return;
  }
  if (texts.entries.some((entry) => entry.key === key)) {
    setStatus(`${texts.file} has a key ${key} already.`, 'error');
    return;
  }
  changeEntries([...texts.entries, { key, codes: [], offset: Infinity }], key);
  showEntry(key);
  $('gxt-edit-text').focus();
}

function deleteEntry() {
  const entry = shownEntry();
  if (!entry) return;
  changeEntries(texts.entries.filter((other) => other !== entry), null);
  texts.shownKey = null;
  renderEntries();
  renderProblems();
  schedulePreview();
  render();
}

function undoTextEdit() {
  const step = textEdits.undo.pop();
  if (!step) return;
  texts.entries = step.entries;
  textEdits.edited = step.edited;
  texts.shownKey = step.shownKey;
  textEdits.dirty = textEdits.undo.length > 0;
  textEdits.typedError = '';
  recount();
  renderEntries();
  renderProblems();
  schedulePreview();
  render();
}

async function saveTexts() {
  const size = gxtSize();
  if (!texts.file || size > GAME_READS_GXT) return;
  // The texts in the order they lie in the file, new ones after them.
  const ordered = texts.entries.map((entry, i) => ({ entry, i }))
    .sort((a, b) => (a.entry.offset - b.entry.offset) || (a.i - b.i) || 0);
  // The codes themselves: what was drawn and checked is what is written.
  const entries = ordered.map(({ entry }) => ({ key: entry.key, codes: entry.codes }));
  const file = texts.file;
  try {
    const saved = await apiRequest('POST', 'api/gxt', { file, stamp: texts.stamp, map: state.map, entries });
    // The file now holds the entries as they are: each text where it was
    // written, nothing to read again.
    let offset = 0;
    const offsets = new Map();
    for (const { entry } of ordered) {
      offsets.set(entry, offset);
      offset += 2 * (entry.codes.length + 1);
    }
    // Each entry keeps its uses and labels: its codes are what was written.
    texts.entries = texts.entries.map((entry) => ({ ...entry, offset: offsets.get(entry) }));
    texts.stamp = saved.stamp;
    const hadUnseen = texts.unseen > 0;
    texts.keyFindings = [];
    texts.unseen = 0;
    resetTextEdits();
    // The screen from the file as written first, its check once the screen
    // is drawn: asked for together, they would share the program's and the
    // page's time.
    if (schedulePreview()) state.afterPreview = scheduleTextCheck;
    else scheduleTextCheck();
    // The list's rows already show what was written; only its summary may
    // have spoken of texts past what the game reads.
    if (hadUnseen) renderEntries();
    renderTextEditor();
    setStatus(saved.backup ? `Saved ${file}; the one it replaced is kept as ${saved.backup}.` : `Saved ${file}.`, 'ok');
  } catch (failure) {
    failed(`Cannot save ${file}`, failure);
  }
}

function renderTextEditor() {
  const editor = $('gxt-edit');
  editor.classList.toggle('hidden', !texts.file);
  if (!texts.file) return;
  const entry = shownEntry();
  const field = $('gxt-edit-text');
  $('gxt-edit-key').textContent = entry ? entry.key : '(choose an entry)';
  field.disabled = entry === null;
  // Kept as typed while it has the focus, unless it now shows another entry.
  const key = entry ? entry.key : '';
  if (document.activeElement !== field || field.dataset.key !== key) field.value = entry ? labelOfCodes(entry.codes) : '';
  field.dataset.key = key;
  $('gxt-delete').disabled = entry === null;
  $('gxt-undo').disabled = textEdits.undo.length === 0;
  const line = $('gxt-edit-state');
  line.textContent = textEdits.typedError || textEdits.verdict;
  line.classList.toggle('bad', textEdits.typedError !== '' || textEdits.verdict.includes('hang'));
  const size = gxtSize();
  const over = size - GAME_READS_GXT;
  $('gxt-size').textContent = over > 0
    ? `${size} bytes: ${over} over the ${GAME_READS_GXT} the game reads. Shorten the texts to save.`
    : `${size} of the ${GAME_READS_GXT} bytes the game reads${textEdits.dirty ? '; not saved' : ''}.`;
  $('gxt-size').classList.toggle('bad', over > 0);
  $('gxt-save').disabled = over > 0 || !textEdits.dirty;
}

function wireTextEditor() {
  $('gxt-edit-text').addEventListener('input', onTextTyped);
  $('gxt-edit-text').addEventListener('blur', renderTextEditor);
  $('gxt-new').addEventListener('click', newEntry);
  $('gxt-delete').addEventListener('click', deleteEntry);
  $('gxt-undo').addEventListener('click', undoTextEdit);
  $('gxt-save').addEventListener('click', saveTexts);
}

document.addEventListener('DOMContentLoaded', wireTextEditor);
