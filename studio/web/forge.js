// The Forge panel: a font drawn into the game's textures by the program, as
// Glyphforge draws it. Each change draws a new draft; the grid and the
// preview show it, its widths become unsaved changes of the open table, and
// "Save the dictionary" writes it over models/fonts.txd.
'use strict';

const forge = {
  em: [null, null, null],  // pixels per em set by the user, null for the rule's
  axis: {},  // a variable font's axes set by the user: tag → value
  axes: [],  // the shown font's axes: { tag, minimum, default, maximum }
  ppem: [null, null, null],  // what the last draft was drawn at
  report: [],
  marked: [new Map(), new Map(), new Map()],  // per font: glyph index → what the report says of it
  drafted: 0,  // drafts shown so far
  file: null,  // the font the shown draft was drawn from
  drawnFonts: null,  // the widths the shown draft gave: a width that differs was set by hand since
  saved: null,  // { draft, stamp } of the draft last saved, and the dictionary's stamp it left
};

const FONT_FILE = /\.(ttf|otf|ttc|otc)$/i;

// What a draft's "glyphs" lists per font, and the words the page shows.
const FORGE_KINDS = [['missing', 'missing from the font'], ['lost', 'lost (no ink at this size)'],
  ['shifted', 'shifted right (ink left of the cell)'], ['cutOff', 'cut off at the cell\'s edge']];

function forgeRequestOf() {
  const body = {
    file: $('forge-font').value,
    face: Math.max(0, Number.parseInt($('forge-face').value, 10) || 0),
    map: $('forge-map').value,
    draw: $('forge-draw').value,
    base: $('forge-base').value === 'base',
    fonts: copyTable(state.saved),
  };
  const em = {};
  FONTS.forEach((face, font) => { if (forge.em[font] !== null) em[face.key] = forge.em[font]; });
  if (Object.keys(em).length > 0) body.em = em;
  if (Object.keys(forge.axis).length > 0) body.axis = { ...forge.axis };
  return body;
}

// A draft's textures as bitmaps of the page's own, each closed once another
// draft's replace it: a draft's pictures are never kept past its time.
async function loadDraftTextures(id) {
  const loaded = await Promise.allSettled(FONTS.map(async (face, font) => {
    const { image } = await apiRequest('GET', api.draftTextureUrl(id, font));
    return { image, width: image.width, height: image.height, bitmap: true };
  }));
  const failure = loaded.find((item) => item.status === 'rejected');
  if (!failure) return loaded.map((item) => item.value);
  releaseTextures(loaded.filter((item) => item.status === 'fulfilled').map((item) => item.value));
  throw failure.reason;
}

function releaseTextures(textures) {
  for (const texture of textures) if (texture && texture.bitmap) texture.image.close();
}

// One draft at a time; a change while one is drawn is drawn next.
const runForge = latestWins(async (request) => {
  let answer;
  let textures;
  try {
    answer = await api.forge(request.body);
    textures = await loadDraftTextures(answer.draft);
  } catch (failure) {
    failed('Forge', failure);
    $('forge-save').disabled = true;
    return;
  }
  state.draft = { id: answer.draft };
  releaseTextures(state.textures);
  state.textures = textures;
  setPreviewMap(request.body.map);
  forge.file = request.body.file;
  forge.ppem = FONTS.map((face) => answer.ppem[face.key]);
  forge.report = answer.report;
  markReport(answer.glyphs);
  showFaces(answer.faces);
  showAxes(answer.axes || []);
  showForge();
  showDrawnFrom(request.body, answer);
  $('forge-save').disabled = false;
  // The draft's widths as one step of the history, but for those set by
  // hand over the last draft; none changed, it still redraws.
  const previous = forge.drawnFonts;
  const widths = copyTable(answer.fonts);
  FONTS.forEach((face, font) => {
    for (let position = 0; position <= PROP_COUNT; ++position) {
      if (setByHand(font, position)) setValueAt(widths, font, position, valueAt(state.fonts, font, position));
    }
  });
  forge.drawnFonts = copyTable(answer.fonts);
  const step = change(changesTo(widths));
  if (step) step.forge = { before: previous, after: forge.drawnFonts };
  else changed();
  // How far the draft's ink reaches, for the notes, after the grid is drawn.
  readInk().then(() => { if (state.draft && state.draft.id === answer.draft) render(); });
  // Counted once the grid is drawn from it: at the frame render() asked for.
  requestAnimationFrame(() => {
    forge.drafted += 1;
    document.body.dataset.drafts = String(forge.drafted);
    document.body.dataset.draftLatency = (performance.now() - request.madeAt).toFixed(1);
  });
  setStatus(`Drawn from ${request.body.file}: ${answer.report.filter((line) => /^(BANK|PAGER|HEADING):/.test(line)).join('; ')}`, 'ok');
});

// What the shown draft was drawn from, in the panel.
function showDrawnFrom(body, answer) {
  const face = answer.faces.find((item) => item.index === body.face);
  const faceName = face ? ` (${`${face.family} ${face.style}`.trim()})` : '';
  const map = { game: 'the game\'s codes', russian: 'Russian' }[body.map] || body.map.replace(/^file:/, '');
  const fonts = body.draw === 'all' ? 'all three fonts' : body.draw.toUpperCase();
  const axes = Object.entries(body.axis || {}).map(([tag, value]) => `${tag} ${value}`).join(', ');
  const sizes = FONTS.filter((item) => answer.ppem[item.key] !== null)
    .map((item) => `${item.title} ${answer.ppem[item.key]}`).join(', ');
  $('forge-drawn').textContent = `Draft ${answer.draft}: ${body.file}, face ${body.face}${faceName}${axes ? `, ${axes}` : ''}; ` +
    `${map}; ${fonts} ${body.base ? 'over models/fonts.txd' : 'into a new dictionary'}; pixels per em: ${sizes}.`;
}

// Whether the width at font's position was set by hand over the shown draft.
function setByHand(font, position) {
  return !!state.draft && forge.drawnFonts !== null &&
    valueAt(state.fonts, font, position) !== valueAt(forge.drawnFonts, font, position);
}

// The shown font's widths set by hand, for the grid; null without a draft.
function forgeHandSet(font) {
  if (!state.draft || forge.drawnFonts === null) return null;
  return Array.from({ length: PROP_COUNT }, (unused, index) => setByHand(font, index));
}

// An undone or redone draft step brings back the widths that draft gave.
function forgeStepMoved(step, side) {
  if (step.forge) forge.drawnFonts = step.forge[side];
}

// The forge's value of the selected glyph, and the way back to it.
function renderForgeFields() {
  const back = $('glyph-forge-back');
  const index = state.selected;
  const drawn = state.draft && forge.drawnFonts ? valueAt(forge.drawnFonts, state.font, index) : null;
  $('glyph-forge').textContent = drawn === null ? '—' : String(drawn);
  back.disabled = !selectedIndices().some((position) => setByHand(state.font, position));
}

function backToForgeValue() {
  if (!state.draft || !forge.drawnFonts) return;
  const font = state.font;
  change(selectedIndices().filter((position) => setByHand(font, position))
    .map((position) => ({ font, position, after: valueAt(forge.drawnFonts, font, position) })));
}

function scheduleForge() {
  if (!$('forge-font').value) return;
  runForge({ body: forgeRequestOf(), madeAt: performance.now() });
}

// The glyphs the report counts, by font: glyph index → what it says of them.
function markReport(glyphs) {
  forge.marked = FONTS.map((face) => {
    const marks = new Map();
    const lists = glyphs[face.key];
    if (!lists) return marks;
    for (const [kind, words] of FORGE_KINDS) {
      for (const code of lists[kind]) {
        const index = code - 32;
        marks.set(index, marks.has(index) ? `${marks.get(index)}, ${words}` : words);
      }
    }
    return marks;
  });
}

// A slider for each axis of a variable font, at the value drawn.
function showAxes(axes) {
  forge.axes = axes;
  const box = $('forge-axes');
  const shown = JSON.stringify(axes.map((axis) => [axis.tag, axis.minimum, axis.maximum]));
  if (box.dataset.axes !== shown) {
    box.textContent = '';
    for (const axis of axes) {
      const label = document.createElement('label');
      label.textContent = `${axis.tag} `;
      const slider = document.createElement('input');
      slider.type = 'range';
      slider.id = `forge-axis-${axis.tag}`;
      slider.min = String(axis.minimum);
      slider.max = String(axis.maximum);
      slider.step = axis.maximum - axis.minimum > 20 ? '1' : '0.1';
      const value = document.createElement('span');
      value.id = `forge-axis-${axis.tag}-value`;
      slider.addEventListener('input', () => {
        forge.axis[axis.tag] = Number(slider.value);
        value.textContent = slider.value;
        scheduleForge();
      });
      label.append(slider, ' ', value);
      box.appendChild(label);
    }
    box.dataset.axes = shown;
  }
  for (const axis of axes) {
    const at = forge.axis[axis.tag] !== undefined ? forge.axis[axis.tag] : axis.default;
    $(`forge-axis-${axis.tag}`).value = String(at);
    $(`forge-axis-${axis.tag}-value`).textContent = String(at);
  }
}

// A collection's faces: the field goes up to the last, its name beside it.
function showFaces(faces) {
  const field = $('forge-face');
  field.max = String(Math.max(0, faces.length - 1));
  const face = faces.find((item) => item.index === Number(field.value));
  $('forge-face-name').textContent = face ? `${face.family} ${face.style}`.trim() : '';
}

// The cells the report names for the shown font, for the grid.
function forgeMarks(font) { return state.draft ? forge.marked[font] : null; }

function showForge() {
  FONTS.forEach((face, font) => {
    const value = forge.em[font] !== null ? forge.em[font] : forge.ppem[font];
    const slider = $(`forge-em-${face.key}`);
    const field = $(`forge-em-${face.key}-value`);
    if (value === null || value === undefined) return;
    if (Number(slider.max) < value) slider.max = String(Math.ceil(value * 2));
    slider.value = String(value);
    if (document.activeElement !== field) field.value = String(Math.round(value * 100) / 100);
  });
  showLines($('forge-report'), forge.report);
  // Each listed glyph selects itself in the grid when clicked.
  const marked = [];
  FONTS.forEach((face, font) => {
    for (const [index, kind] of forge.marked[font]) marked.push({ font, index, text: `${face.title} ${glyphName(index)}: ${kind}` });
  });
  // Made again only when the list changes, not for every draft.
  const marks = $('forge-marked');
  const listed = marked.slice(0, 200);
  const shown = JSON.stringify(listed);
  if (marks.dataset.marks === shown) return;
  marks.dataset.marks = shown;
  marks.textContent = '';
  for (const mark of listed) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'link';
    button.textContent = mark.text;
    button.addEventListener('click', () => {
      showFont(mark.font);
      select(mark.index);
    });
    item.appendChild(button);
    marks.appendChild(item);
  }
}

function setEm(font, value) {
  if (!Number.isFinite(value) || value < 1 || value > 1024) return;
  forge.em[font] = value;
  showForge();
  scheduleForge();
}

// A name the program takes: letters, digits, - _ . and space, at most 64.
function uploadName(name) {
  const extension = (FONT_FILE.exec(name) || [''])[0];
  const stem = name.slice(0, name.length - extension.length).replace(/[^A-Za-z0-9._ -]/g, '_').replace(/^\.+/, '');
  return `${(stem || 'font').slice(0, 64 - extension.length)}${extension}`;
}

async function uploadFont(file) {
  if (!FONT_FILE.test(file.name)) {
    setStatus(`${file.name}: not a font file (.ttf, .otf, .ttc or .otc)`, 'error');
    return;
  }
  const name = uploadName(file.name);
  let response;
  try {
    response = await fetch(`api/font?name=${encodeURIComponent(name)}`, {
      method: 'PUT', headers: { 'X-Glyphstudio-Token': TOKEN }, credentials: 'same-origin', body: await file.arrayBuffer(),
    });
  } catch (failure) {
    setStatus('Glyphstudio does not answer (has it ended?)', 'error');
    return;
  }
  const answer = await response.json().catch(() => ({}));
  if (!response.ok) {
    // A file of that name is never taken for the one dropped: nothing is drawn.
    const taken = response.status === 409 ? '; rename the file to add it, or choose the one of that name in the list' : '';
    setStatus(`Cannot add the font: ${answer.error || response.status}${taken}.`, 'error');
    return;
  }
  await refreshFolder();
  chooseForgeFont(answer.file);
  setStatus(`Added ${answer.file}.`, 'ok');
}

// The characters: the game's codes, Russian, or a map file in the game
// folder, asked for by name as the preview asks.
let forgeMap = 'game';
async function chooseForgeMap() {
  const select = $('forge-map');
  if (select.value === 'ask') {
    const named = await askMapFile(forgeMap);
    if (named === null) {
      select.value = forgeMap;
      return;
    }
    if (![...select.options].some((choice) => choice.value === named)) {
      const choice = document.createElement('option');
      choice.value = named;
      choice.textContent = named;
      select.insertBefore(choice, select.querySelector('option[value="ask"]'));
    }
    select.value = named;
  }
  forgeMap = select.value;
  scheduleForge();
}

// Another font starts from its own rule sizes and its first face.
function chooseForgeFont(file) {
  const select = $('forge-font');
  if (![...select.options].some((choice) => choice.value === file)) return;
  select.value = file;
  if (file === forge.file && state.draft) return;
  forge.em = [null, null, null];
  forge.axis = {};
  $('forge-face').value = '0';
  scheduleForge();
}

// The folder's fonts in the list; called whenever the folder is read.
function fillForge() {
  const select = $('forge-font');
  if (!select || !state.folder) return;
  const keep = select.value;
  select.textContent = '';
  option(select, '', state.folder.fontFiles.length ? 'choose a font…' : 'drop a font on the page');
  for (const file of state.folder.fontFiles) option(select, file, file);
  select.value = keep;
  if (select.value !== keep) select.value = '';
  $('forge-base').querySelector('option[value="base"]').disabled = !state.folder.textures;
  if (!state.folder.textures) $('forge-base').value = 'new';
}

async function saveDictionary() {
  if (!state.draft) return;
  const stamp = state.folder.texturesStamp === undefined ? null : state.folder.texturesStamp;
  if (forge.saved && forge.saved.draft === state.draft.id && forge.saved.stamp === stamp) {
    setStatus(`This draft is saved already: it is ${forge.saved.textures}.`, 'ok');
    return;
  }
  try {
    const answer = await api.saveDraft(state.draft.id, stamp);
    forge.saved = { draft: state.draft.id, stamp: answer.stamp, textures: answer.textures };
    await refreshFolder();
    setStatus(`Wrote ${answer.textures}` + (answer.backup ? `; the old one is kept as ${answer.backup}.` : '.') +
      ' The game takes it at its next start; save the widths too.', 'ok');
  } catch (failure) {
    failed('Cannot save the dictionary', failure);
  }
}

function wireForge() {
  $('forge-font').addEventListener('change', () => chooseForgeFont($('forge-font').value));
  $('forge-pick').addEventListener('change', (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) uploadFont(file);
  });
  for (const id of ['forge-face', 'forge-draw', 'forge-base']) $(id).addEventListener('change', scheduleForge);
  $('forge-map').addEventListener('change', chooseForgeMap);
  FONTS.forEach((face, font) => {
    $(`forge-em-${face.key}`).addEventListener('input', (event) => setEm(font, Number(event.target.value)));
    $(`forge-em-${face.key}-value`).addEventListener('change', (event) => setEm(font, Number(event.target.value)));
    $(`forge-em-${face.key}-rule`).addEventListener('click', () => {
      forge.em[font] = null;
      scheduleForge();
    });
  });
  $('forge-save').addEventListener('click', saveDictionary);
  $('glyph-forge-back').addEventListener('click', backToForgeValue);
  // A font dropped anywhere on the page is added to the folder's fonts/.
  const carriesFiles = (event) => event.dataTransfer && [...event.dataTransfer.types].includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    const [file] = event.dataTransfer.files;
    if (file) uploadFont(file);
  });
}

document.addEventListener('DOMContentLoaded', wireForge);

// A preview or Suggest request draws from the draft while one is shown.
function withDraft(body) {
  return state.draft ? { ...body, draft: state.draft.id } : body;
}
