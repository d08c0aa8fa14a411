// The character maps: each read from the program as it labels the game's
// codes, the folder's map files offered beside the built-in ones, and the
// map editor: the selected glyph given the character it shows, saved as a
// map file in the folder, which the preview, the texts and the forge follow.
'use strict';

const USES_LISTED = 50;

const mapEditor = {
  base: null,          // the map the edits are made over
  edits: new Map(),    // glyph index → code point (0: the game's own again)
};

const mapLoads = new Map();  // name → the promise of its reading

// Reads a map once; every label is drawn again when it comes.
function loadMap(name) {
  if (loadedMaps.has(name) || mapLoads.has(name)) return mapLoads.get(name) || Promise.resolve();
  const load = apiRequest('GET', `api/map?name=${encodeURIComponent(name)}`)
    .then((answer) => {
      loadedMaps.set(name, answer);
      if (texts) texts.labels = null;
      renderEntries();
      renderProblems();
      render();
    })
    .catch((failure) => failed(`Cannot read the map ${name}`, failure))
    .finally(() => mapLoads.delete(name));
  mapLoads.set(name, load);
  return load;
}

function addMapOption(select, name) {
  if ([...select.options].some((choice) => choice.value === name || choice.value === `file:${name}`)) return;
  const choice = document.createElement('option');
  choice.value = select.id === 'preview-map' ? `file:${name}` : name;
  choice.textContent = name;
  select.insertBefore(choice, select.querySelector('option[value="ask"]'));
}

// The folder's map files in both Characters choices.
function fillMapChoices(folder) {
  for (const name of folder.mapFiles || []) {
    addMapOption($('preview-map'), name);
    addMapOption($('forge-map'), name);
  }
  loadMap(state.map);
}

// ---- the editor

function editedCharacter(index) {
  if (mapEditor.base === state.map && mapEditor.edits.has(index)) {
    const value = mapEditor.edits.get(index);
    return value ? String.fromCodePoint(value) : '';
  }
  return characterOf(index, state.map);
}

function onMapCharacterTyped(event) {
  const typed = Array.from(event.target.value);
  if (mapEditor.base !== state.map) {
    mapEditor.base = state.map;
    mapEditor.edits = new Map();
  }
  // The character typed is the one that was not there before, wherever the
  // caret stood; the field holds one character.
  const before = editedCharacter(state.selected);
  const fresh = typed.filter((character) => character !== before);
  const kept = fresh.length > 0 ? fresh[fresh.length - 1] : typed[0];
  const value = kept ? kept.codePointAt(0) : 0;
  mapEditor.edits.set(state.selected, value);
  event.target.value = value ? String.fromCodePoint(value) : '';
  renderMapEditor();
}

// The codes and characters the saved file is to name: the map's own, with
// the edits over them.
function mapFileCharacters() {
  const loaded = loadedMaps.get(state.map);
  const named = new Map();
  if (loaded) for (const code of loaded.named) named.set(code - 32, loaded.characters[code - 32]);
  if (mapEditor.base === state.map) for (const [index, value] of mapEditor.edits) named.set(index, value);
  return [...named].filter(([, value]) => value > 0).sort((a, b) => a[0] - b[0]).map(([index, value]) => [index + 32, value]);
}

async function saveMap() {
  const base = state.map;
  const suggested = isMapFile(base) ? base : `${base}.map`;
  const answer = await ask('Save the map as a map file in the game folder:', [{ label: 'Save', value: 'save' }], suggested);
  if (answer === null || answer.text === '') return;
  const name = answer.text;
  const characters = mapFileCharacters();
  const loaded = loadedMaps.get(name);
  let stamp = name === base && loaded ? loaded.stamp : null;
  try {
    let saved;
    try {
      saved = await apiRequest('POST', 'api/map', { name, stamp, characters });
    } catch (failure) {
      if (failure.status !== 409 || stamp !== null) throw failure;
      const replace = await ask(`${name} exists already. Replace it? The one there is kept as a backup (${name}.bak).`,
        [{ label: 'Replace', value: 'replace' }]);
      if (replace === null) return;
      stamp = (await apiRequest('GET', `api/map?name=${encodeURIComponent(name)}`)).stamp;
      saved = await apiRequest('POST', 'api/map', { name, stamp, characters });
    }
    mapEditor.base = null;
    mapEditor.edits = new Map();
    loadedMaps.delete(name);
    addMapOption($('preview-map'), name);
    addMapOption($('forge-map'), name);
    // The forge and the texts follow the map saved.
    $('forge-map').value = name;
    forgeMap = name;
    setPreviewMap(name);
    await loadMap(name);
    schedulePreview();
    setStatus(saved.backup ? `Saved ${name}; the one it replaced is kept as ${saved.backup}.` : `Saved ${name}.`, 'ok');
  } catch (failure) {
    failed(`Cannot save ${name}`, failure);
  }
}

// ---- what the editor shows

function mapProblems() {
  const loaded = loadedMaps.get(state.map);
  if (!loaded) return [];
  const lines = [];
  for (const double of loaded.twice) {
    lines.push(`${String.fromCodePoint(double.character)} is at codes ${double.codes.join(', ')}: ` +
      `a text writes it at ${double.codes[0]}, the others as \\x{HEX}`);
  }
  const font = FONTS[state.font];
  const empty = loaded.noGlyph && loaded.noGlyph[font.key];
  if (empty && empty.length > 0) {
    const shown = empty.slice(0, 16).map((code) => `${characterOf(code - 32, state.map)} (${code})`).join(', ');
    lines.push(`${font.title} has no glyph for ${shown}${empty.length > 16 ? ` and ${empty.length - 16} more` : ''}`);
  }
  if (texts.file) {
    const unnamed = [];
    for (const [code, count] of texts.counts) {
      if (count > 0 && code >= 32 && (code >= 32 + PROP_COUNT || !loaded.characters[code - 32])) unnamed.push(code);
    }
    if (unnamed.length > 0) {
      unnamed.sort((a, b) => a - b);
      lines.push(`${texts.file} uses ${unnamed.length} code${unnamed.length === 1 ? '' : 's'} the map does not name: ` +
        `${unnamed.slice(0, 16).join(', ')}${unnamed.length > 16 ? ' …' : ''}`);
    }
  }
  return lines;
}

function renderGlyphUses() {
  const list = $('glyph-uses-list');
  list.textContent = '';
  const code = state.selected + 32;
  if (!texts.file) {
    $('glyph-uses').textContent = '';
    return;
  }
  const users = texts.entries.filter((entry) => entry.codes.includes(code));
  $('glyph-uses').textContent = users.length === 0 ? `No text uses code ${code}.`
    : `${users.length} text${users.length === 1 ? ' uses' : 's use'} code ${code}${users.length > USES_LISTED ? ` (the first ${USES_LISTED} listed)` : ''}:`;
  const labels = entryLabels();
  const indexOf = new Map(texts.entries.map((entry, i) => [entry, i]));
  for (const entry of users.slice(0, USES_LISTED)) {
    list.appendChild(entryRow(entry.key, labels[indexOf.get(entry)], '', () => showEntry(entry.key)));
  }
}

function renderMapEditor() {
  const index = state.selected;
  $('map-name').textContent = state.map;
  $('map-code').textContent = String(index + 32);
  const field = $('map-character');
  if (document.activeElement !== field) field.value = editedCharacter(index);
  const changes = mapEditor.base === state.map ? mapEditor.edits.size : 0;
  $('map-state').textContent = changes === 0 ? '' : `${changes} change${changes === 1 ? '' : 's'} not saved`;
  showLines($('map-problems'), mapProblems());
  renderGlyphUses();
}

function wireMaps() {
  $('map-character').addEventListener('input', onMapCharacterTyped);
  $('map-character').addEventListener('blur', renderMapEditor);
  $('map-save').addEventListener('click', saveMap);
}

document.addEventListener('DOMContentLoaded', wireMaps);
