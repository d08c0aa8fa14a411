// The game's own texts: a GXT file of the folder, its entries searched and
// one shown on the game's screen in a style, and the Problems the program's
// check finds in all of them with the widths being edited.
'use strict';

const SHOWN_ENTRIES = 300;   // rows of the entry list; a search finds the rest
const SHOWN_PROBLEMS = 300;
// The style a font is seen in when the Style is "the font's own".
const OWN_STYLE = { bank: 'help', pager: 'pager', heading: 'menu-item' };

const texts = {
  file: null,        // the open GXT's name, or null
  entries: [],       // { key, codes, uses, style, printed }, in file order
  unseen: 0,         // entries past what the game reads
  counts: new Map(),  // code → how often the texts use it
  shownKey: null,    // the entry drawn in the preview, or null for the typed text
  stamp: null,       // of the file's bytes as read, for its save
  keyFindings: [],   // what is wrong with its keys: { kind, key, before }
  check: null,       // the program's last check: { texts, codes, hangs, text }
  problemsFile: null,  // the Problems list as the text file the page saves
  labels: null,      // the entries' texts as characters, under labelsMap
  labelsMap: null,
};

// ---- the style and screen the preview draws in

function styleFonts() {
  const fonts = {};
  for (const style of (state.folder && state.folder.styles) || []) fonts[style.name] = style.font;
  return fonts;
}

// The entry shown in the preview, or undefined.
function shownEntry() {
  return texts.shownKey === null ? undefined : texts.entries.find((entry) => entry.key === texts.shownKey);
}

// The style the preview draws in, or null for the texture's own pixels: an
// entry in the style of its use, unless a style is chosen.
function previewStyle() {
  const choice = settledChoice($('text-style'));
  if (choice === 'none' || choice === '') return null;
  if (choice !== 'auto') return choice;
  const entry = texts.file ? shownEntry() : undefined;
  if (entry && entry.style) return entry.style;
  return OWN_STYLE[chosenPreviewFont()] || null;
}

// The font a styled preview draws, or null when it is not styled.
function styledPreviewFont() {
  const style = previewStyle();
  return style ? styleFonts()[style] || null : null;
}

// A choice's value, or while its "…" entry asks for a file, the one before.
function settledChoice(select) {
  return select.value === 'ask' ? select.dataset.previous || '' : select.value;
}

// Adds the style, the screen and the shown entry to a preview request.
function addStyledPreview(body) {
  const style = previewStyle();
  $('preview').classList.toggle('screen', style !== null);
  // A style of its own names its font; "the font's own" follows the Font choice.
  const named = style !== null && settledChoice($('text-style')) !== 'auto';
  $('preview-font').disabled = named;
  $('preview-font').title = named ? `The style ${style} names its font` : '';
  if (style === null) return;
  body.style = style;
  body.screen = $('text-screen').value;
  const ground = settledChoice($('text-ground'));
  if (ground !== '') body.ground = ground;
  // The style names the font; the screen shows one table.
  delete body.font;
  delete body.compare;
  if (texts.file && texts.shownKey !== null) {
    delete body.text;
    const entry = texts.entries.find((item) => item.key === texts.shownKey);
    // An entry edited here is drawn as it is typed, not as the file has it.
    if (textEdits.edited.has(texts.shownKey) && entry) {
      body.codes = entry.codes;
    } else {
      body.gxt = texts.file;
      body.key = texts.shownKey;
    }
  }
}

// ---- the entries

// A text's codes as the page shows them: the map's characters, and \x{HEX}
// for a code without one, as Glyphlens gxt writes them.
function labelOfCodes(codes) {
  let label = '';
  codes.forEach((code, i) => {
    const character = code >= 32 && code < 32 + PROP_COUNT ? writtenCharacter(code - 32, state.map) : '';
    const next = codes[i + 1];
    const beforeX = character === '\\' && next >= 32 && next < 32 + PROP_COUNT && writtenCharacter(next - 32, state.map) === 'x';
    label += character !== '' && !beforeX ? character : `\\x{${code.toString(16).toUpperCase()}}`;
  });
  return label;
}

// An entry as the game prints it where it prints it: key names and numbers in place.
function entryLabels() {
  if (texts.labels === null || texts.labelsMap !== state.map) {
    // Entries that share a text share its label, made once.
    const made = new Map();
    texts.labels = texts.entries.map((entry) => {
      const shown = entry.printed || entry.codes;
      if (!made.has(shown)) made.set(shown, labelOfCodes(shown));
      return made.get(shown);
    });
    texts.labelsMap = state.map;
  }
  return texts.labels;
}

function entryRow(key, label, detail, onPick) {
  const item = document.createElement('li');
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.key = key;
  const name = document.createElement('span');
  name.className = 'key';
  name.textContent = key;
  button.appendChild(name);
  if (detail) {
    const what = document.createElement('span');
    what.className = 'detail';
    what.textContent = detail;
    button.appendChild(what);
  }
  const text = document.createElement('span');
  text.className = 'text';
  text.textContent = label;
  button.appendChild(text);
  button.addEventListener('click', onPick);
  item.appendChild(button);
  return item;
}

function renderEntries() {
  const list = $('gxt-entries');
  list.textContent = '';
  if (!texts.file) {
    $('gxt-summary').textContent = state.folder && state.folder.texts.length === 0
      ? 'No .gxt file in this folder or its TEXT folder.' : '';
    return;
  }
  const labels = entryLabels();
  const exact = $('gxt-case').checked;
  const fold = (text) => (exact ? text : text.toLowerCase());
  const query = fold($('gxt-search').value.trim());
  const found = [];
  const matched = new Map();  // by label: each shared text searched once
  const labelMatches = (label) => {
    if (!matched.has(label)) matched.set(label, fold(label).includes(query));
    return matched.get(label);
  };
  texts.entries.forEach((entry, i) => {
    if (query === '' || fold(entry.key).includes(query) || labelMatches(labels[i])) found.push(i);
  });
  for (const i of found.slice(0, SHOWN_ENTRIES)) {
    const { key, uses } = texts.entries[i];
    const row = entryRow(key, labels[i], uses && uses.length > 0 ? uses.join(' ') : 'not shown by the game',
      () => showEntry(key));
    if (key === texts.shownKey) row.firstChild.setAttribute('aria-current', 'true');
    list.appendChild(row);
  }
  const unseen = texts.unseen > 0 ? `; ${texts.unseen} past the 256 KiB the game reads, unseen by it` : '';
  const more = found.length > SHOWN_ENTRIES ? ` (the first ${SHOWN_ENTRIES} listed)` : '';
  $('gxt-summary').textContent = query === ''
    ? `${texts.entries.length} texts${more}${unseen}.`
    : `${found.length} of ${texts.entries.length} texts match${more}.`;
}

// Shows an entry in the preview; a style given is chosen too.
function showEntry(key, style) {
  texts.shownKey = key;
  if (style && $('text-style').value !== style) $('text-style').value = style;
  if (previewStyle() === null) $('text-style').value = 'auto';
  $('text-style').dataset.previous = $('text-style').value;
  renderEntries();
  renderProblems();
  // The editor holds the entry's text at once: what is typed next is typed into it.
  renderTextEditor();
  schedulePreview();
  scheduleTextCheck();
  // The screen drawing it comes into sight with the list, just below the preview.
  $('preview').scrollIntoView({ block: 'start' });
}

async function openGxt(name) {
  texts.file = null;
  texts.entries = [];
  texts.counts = new Map();
  texts.unseen = 0;
  texts.shownKey = null;
  texts.check = null;
  texts.labels = null;
  saveableProblems();
  texts.keyFindings = [];
  resetTextEdits();
  if (name !== '') {
    try {
      const answer = await api.gxt(name);
      texts.file = answer.file;
      texts.stamp = answer.stamp;
      texts.keyFindings = answer.keys || [];
      // An entry with "sameAs" has the codes of the earlier entry it names,
      // and its printed text where both are printed in one style.
      texts.entries = answer.entries.map((entry) => {
        if (entry.sameAs === undefined) return entry;
        const first = answer.entries[entry.sameAs];
        const shared = { ...entry, codes: first.codes };
        delete shared.sameAs;
        if (first.printed !== undefined && first.style === entry.style) shared.printed = first.printed;
        return shared;
      });
      texts.unseen = answer.unseen;
      texts.counts = new Map(answer.counts);
    } catch (failure) {
      $('gxt-choice').value = '';
      failed(`Cannot open ${name}`, failure);
    }
  }
  document.body.dataset.gxt = texts.file || '';
  renderEntries();
  renderProblems();
  schedulePreview();
  scheduleTextCheck();
  render();
}

// ---- the problems

const KEY_FINDING_WORDS = {
  unsorted: 'the key is out of order',
  duplicate: 'the key is given twice',
  'not-ascii': 'the key has bytes past ASCII',
};

const FINDING_WORDS = {
  hangs: 'would hang the game',
  lines: 'has too many lines',
  offscreen: 'has glyphs off the screen',
  radar: 'covers the radar',
  overflow: 'passes the game\'s 255-character buffer',
};

let checksDone = 0;
const runTextCheck = latestWins(async (request) => {
  try {
    const answer = await api.check(request);
    // The answer for a file since closed or changed is dropped.
    if (answer.gxt !== texts.file) return;
    texts.check = answer;
  } catch (failure) {
    texts.check = null;
    failed('Check', failure);
  }
  saveableProblems();
  checksDone += 1;
  document.body.dataset.checks = String(checksDone);
  renderProblems();
  render();
});

// Checks the open text file with the widths as they are now, each text where
// the game prints it.
function scheduleTextCheck() {
  if (!texts.file) return;
  runTextCheck({ fonts: copyTable(state.fonts), gxt: texts.file });
}

function findingDetail(finding) {
  const lines = `${finding.lines} line${finding.lines === 1 ? '' : 's'}`;
  const use = finding.use ? ` as ${finding.use}` : '';
  return `${FINDING_WORDS[finding.kind] || finding.kind} in ${finding.style}${use} (${lines}, widest ${finding.widest})`;
}

// The Problems list as a text file, one finding a line as Glyphlens check prints them.
function saveableProblems() {
  const link = $('problems-save');
  if (link.href) URL.revokeObjectURL(link.href);
  if (!texts.check) {
    texts.problemsFile = null;
    link.removeAttribute('href');
    link.classList.add('hidden');
    return;
  }
  texts.problemsFile = new Blob([texts.check.text], { type: 'text/plain' });
  link.href = URL.createObjectURL(texts.problemsFile);
  link.download = `${texts.file.replace(/^.*\//, '').replace(/\.gxt$/i, '')}-problems.txt`;
  link.classList.remove('hidden');
}

// Whether the game would hang on the text the preview shows, which is then
// drawn up to where the game stops.
function sayPreviewHangs(hangs) {
  const line = $('preview-hangs');
  line.classList.toggle('hidden', !hangs);
  line.textContent = hangs ? 'The game would hang on this text counting its lines: it is drawn up to where the game stops.' : '';
}

// What the check says of the entry shown, in the style it is shown in.
function renderShown() {
  const shown = $('gxt-shown');
  const style = previewStyle();
  if (!texts.file || texts.shownKey === null || style === null) {
    shown.textContent = '';
    return;
  }
  const ofShown = texts.check ? texts.check.texts.filter((item) => item.key === texts.shownKey) : [];
  const finding = ofShown.find((item) => item.style === style) || ofShown[0];
  // The check looks at a text where the game prints it, not in every style.
  const entry = shownEntry();
  let fits = `${texts.shownKey} fits where the game prints it.`;
  if (entry && entry.uses && entry.uses.length === 0) fits = `${texts.shownKey} is not shown by the game.`;
  else if (entry && entry.style === style) fits = `${texts.shownKey} fits in ${style}.`;
  shown.textContent = finding ? `${texts.shownKey} ${findingDetail(finding)}.` : texts.check ? fits : '';
  shown.classList.toggle('bad', !!finding);
}

function renderProblems() {
  renderShown();
  const list = $('problems');
  list.textContent = '';
  const summary = $('problems-summary');
  if (!texts.file) {
    summary.textContent = 'Open a text file to check its texts against the widths.';
    return;
  }
  if (!texts.check) {
    summary.textContent = 'Checking…';
    return;
  }
  const labels = entryLabels();
  const indexOf = new Map(texts.entries.map((entry, i) => [entry.key, i]));
  for (const finding of texts.keyFindings) {
    const item = document.createElement('li');
    item.className = `problem key ${finding.kind}`;
    item.textContent = `${finding.key}: ${KEY_FINDING_WORDS[finding.kind] || finding.kind}` +
      (finding.kind === 'unsorted' ? ` (after ${finding.before})` : '') + '; the game may not find it';
    list.appendChild(item);
  }
  const found = texts.check.texts;
  for (const finding of found.slice(0, SHOWN_PROBLEMS)) {
    const i = indexOf.get(finding.key);
    const row = entryRow(finding.key, i === undefined ? '' : labels[i], findingDetail(finding),
      () => showEntry(finding.key, finding.style));
    row.className = `problem ${finding.kind}`;
    row.dataset.style = finding.style;
    if (finding.key === texts.shownKey) row.firstChild.setAttribute('aria-current', 'true');
    list.appendChild(row);
  }
  for (const code of texts.check.codes) {
    const item = document.createElement('li');
    item.className = `problem code ${code.kind}`;
    const title = FONTS.find((face) => face.key === code.font);
    item.textContent = `${title ? title.title : code.font} ${labelOfCodes([code.code])} (code ${code.code}), used ${code.count} ` +
      `time${code.count === 1 ? '' : 's'}: ${code.kind === 'empty' ? 'its cell is empty' : 'its width is 0'}`;
    list.appendChild(item);
  }
  const hanging = found.filter((finding) => finding.kind === 'hangs').length;
  const unshown = texts.check.unshown ? `; ${texts.check.unshown} not shown by the game` : '';
  summary.textContent = found.length === 0 && texts.check.codes.length === 0
    ? `No problems in ${texts.check.keys} texts, each checked where the game prints it${unshown}.`
    : `${hanging} would hang the game, ${found.length - hanging} overflow` +
      (found.length > SHOWN_PROBLEMS ? ` (the first ${SHOWN_PROBLEMS} listed)` : '') + '.';
  summary.classList.toggle('bad', hanging > 0);
}

// ---- the grid's marks

// Marks the cells of the characters the open file uses; those with an empty
// cell or width 0 in font get a red corner; layout is the grid's as drawn.
function drawTextMarks(canvas, layout) {
  if (!texts.file) return;
  const font = layout.font;
  const flagged = new Set();
  if (texts.check) {
    for (const code of texts.check.codes) if (code.font === FONTS[font].key) flagged.add(code.code - 32);
  }
  const context = canvas.getContext('2d');
  context.save();
  for (const [code, count] of texts.counts) {
    const index = code - 32;
    if (count <= 0 || index < 0 || index >= PROP_COUNT) continue;
    const box = cellBox(layout, index);
    context.fillStyle = '#7fd1ff';
    context.beginPath();
    context.arc(box.x + box.width - 5, box.y + 5, 2.5, 0, 2 * Math.PI);
    context.fill();
    if (!flagged.has(index)) continue;
    context.fillStyle = '#ff4b4b';
    context.beginPath();
    context.moveTo(box.x + 1, box.y + 1);
    context.lineTo(box.x + 13, box.y + 1);
    context.lineTo(box.x + 1, box.y + 13);
    context.closePath();
    context.fill();
  }
  context.restore();
}

// ---- start

function fillTextChoices(folder) {
  const choice = $('gxt-choice');
  for (const name of folder.texts || []) option(choice, name, name);
  const style = $('text-style');
  style.textContent = '';
  option(style, 'auto', "the font's own");
  for (const entry of folder.styles || []) option(style, entry.name, entry.name);
  option(style, 'none', 'none: the texture\'s pixels');
  option(style, 'ask', 'style file…');
  style.value = 'auto';
  style.dataset.previous = 'auto';
  $('text-ground').dataset.previous = '';
}

// A choice whose "…" entry asks for a file directly in the game folder,
// then holds it as an entry of its own; asked nothing, the last choice stays.
async function chooseFolderFile(select, question) {
  if (select.value === 'ask') {
    const answer = await ask(question, [{ label: 'Use', value: 'use' }], '');
    const name = answer === null ? '' : answer.text.trim();
    if (name === '') {
      select.value = select.dataset.previous;
      return false;
    }
    if (![...select.options].some((entry) => entry.value === name)) {
      const entry = document.createElement('option');
      entry.value = name;
      entry.textContent = name;
      select.insertBefore(entry, select.querySelector('option[value="ask"]'));
    }
    select.value = name;
  }
  select.dataset.previous = select.value;
  return true;
}

function wireTexts() {
  $('gxt-choice').addEventListener('change', (event) => openGxt(event.target.value));
  $('gxt-search').addEventListener('input', renderEntries);
  $('gxt-case').addEventListener('change', renderEntries);
  $('text-style').addEventListener('change', async (event) => {
    if (!await chooseFolderFile(event.target, 'Style file in the game folder (as Glyphlens --style takes it):')) return;
    schedulePreview();
    scheduleTextCheck();
    renderShown();
  });
  $('text-screen').addEventListener('change', schedulePreview);
  $('text-ground').addEventListener('change', async (event) => {
    if (await chooseFolderFile(event.target, 'PNG picture in the game folder, stretched over the screen:')) schedulePreview();
  });
  $('preview-before').addEventListener('change', schedulePreview);
  $('preview-font').addEventListener('change', scheduleTextCheck);
}

// Typing a text of one's own shows it instead of the entry.
function forgetShownEntry() {
  if (texts.shownKey === null) return;
  texts.shownKey = null;
  renderEntries();
  renderProblems();
}

// Once app.js, loaded after this file, has defined what the page shares.
document.addEventListener('DOMContentLoaded', wireTexts);
