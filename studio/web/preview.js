// The preview drawn by the program as the table changes, and the widths
// Suggest gives, shown as a difference before they apply.
'use strict';

// ---- the preview

const runPreview = latestWins(async (request) => {
  try {
    // The before that cannot be drawn (a folder without a dictionary of its
    // own) leaves the after drawn alone, with why beneath it.
    let beforeFailure = null;
    const asked = request.before ? api.previewOfFolder(request.before).catch((failure) => { beforeFailure = failure; return null; }) : null;
    let answer;
    try {
      answer = await api.preview(request.body);
    } catch (failure) {
      const before = await asked;
      if (before) before.image.close();
      throw failure;
    }
    const { image: bitmap, headers } = answer;
    const before = await asked;
    const beforeBitmap = before ? before.image : null;
    if (state.lastPreview) state.lastPreview.close();
    if (state.lastBefore) state.lastBefore.close();
    state.lastPreview = bitmap;
    state.lastBefore = beforeBitmap;
    drawPreview();
    $('preview').setAttribute('aria-label', beforeBitmap ? `${request.label}: before (left) and after (right)` : request.label);
    saySkipped(Number(headers.get('X-Glyphstudio-Skipped') || '0'), headers.get('X-Glyphstudio-Skipped-Characters') || '');
    sayPreviewHangs(headers.get('X-Glyphstudio-Hangs') === '1');
    state.previewsDrawn += 1;
    document.body.dataset.previews = String(state.previewsDrawn);
    document.body.dataset.previewLatency = (performance.now() - request.madeAt).toFixed(1);
    $('preview').classList.remove('failed');
    $('preview-error').textContent = beforeFailure ? `No before: ${beforeFailure.message}` : '';
    $('preview-error').classList.toggle('hidden', !beforeFailure);
    markReady();
  } catch (failure) {
    // The last drawing stays, dimmed, with the program's words beneath it.
    $('preview').classList.add('failed');
    $('preview-error').textContent = `No preview: ${failure.message}`;
    $('preview-error').classList.remove('hidden');
    failed('Preview', failure);
  }
  if (state.afterPreview) {
    const next = state.afterPreview;
    state.afterPreview = null;
    next();
  }
});

// The Font choice: a font's key, or 'all'.
function chosenPreviewFont() {
  const choice = $('preview-font').value;
  return choice === 'shown' ? FONTS[state.font].key : choice;
}

function previewFont() { return styledPreviewFont() || chosenPreviewFont(); }

// The fonts of the preview that the dictionary has no texture for, by title
// (a draft has all three).
function previewMissing() {
  if (!state.folder || state.draft) return [];
  const font = previewFont();
  return FONTS.filter((face) => (font === 'all' || font === face.key) && !state.folder.fonts[face.key])
    .map((face) => face.title);
}

// Asks for the preview as things are now; false when none can be drawn.
function schedulePreview() {
  const missing = previewMissing();
  $('preview-missing').classList.toggle('hidden', missing.length === 0);
  $('preview').classList.toggle('hidden', missing.length > 0);
  if (missing.length > 0) {
    $('preview-error').classList.add('hidden');
    $('preview-skipped').classList.add('hidden');
    $('preview-hangs').classList.add('hidden');
    $('preview-missing').textContent = state.folder.textures
      ? `The dictionary has no texture for ${missing.join(', ')}: no preview.`
      : 'No models/fonts.txd in this folder: no preview.';
    return false;
  }
  const body = { fonts: state.fonts, font: previewFont(), map: state.map };
  const text = $('preview-text').value;
  if (text !== '') body.text = text;
  if (state.compare) body.compare = { fonts: state.compare };
  addStyledPreview(body);
  // On the game's screen, before and after side by side: the folder's own
  // dictionary with the compared table's widths (else the table as opened or
  // last saved) left of what is being made.
  const before = body.style && (state.compare || $('preview-before').checked)
    ? { ...body, fonts: state.compare || state.saved } : null;
  $('preview-before').disabled = !body.style;
  // Sent as JSON when its turn comes; a copy keeps later edits out of it.
  const label = `Preview of ${text === '' ? "the table's letters, digits and signs" : `"${text}"`}`;
  runPreview({ body: JSON.parse(JSON.stringify(body)), before: before && JSON.parse(JSON.stringify(before)), label,
    madeAt: performance.now() });
  return true;
}

// The characters of the text the map has no glyph for, which the preview
// leaves out: how many, and which (the program names the first ones).
function saySkipped(count, names) {
  const line = $('preview-skipped');
  line.classList.toggle('hidden', count === 0);
  if (count === 0) {
    line.textContent = '';
    return;
  }
  const characters = names.split(' ').filter(Boolean).map((name) => {
    const codePoint = Number.parseInt(name.slice(2), 16);
    const visible = codePoint > 32 && codePoint !== 127 && !(codePoint >= 128 && codePoint < 160);
    return visible ? `${String.fromCodePoint(codePoint)} (${name})` : name;
  });
  line.textContent = count === 1 ? `1 character of the text has no glyph and is not drawn: ${characters.join(', ')}.`
    : `${count} characters of the text have no glyph and are not drawn: ${characters.join(', ')}.`;
}

function isMapFile(map) { return map !== 'game' && map !== 'russian' && map !== 'polish'; }

// The name of a map file in the game folder, asked for (known: the one in
// use); null when none is given.
async function askMapFile(known) {
  const answer = await ask('Map file in the game folder (lines "CODE U+XXXX"; # starts a comment):',
    [{ label: 'Use', value: 'use' }], isMapFile(known) ? known : '');
  return answer === null || answer.text === '' ? null : answer.text;
}

// The map the preview reads its text through, shown in the Characters
// choice (a map file as its own entry), and what is named through it.
function setPreviewMap(map) {
  state.map = map;
  loadMap(map);
  const select = $('preview-map');
  if (isMapFile(map)) {
    let fileOption = $('preview-map-file');
    if (!fileOption) {
      fileOption = document.createElement('option');
      fileOption.id = 'preview-map-file';
      select.insertBefore(fileOption, select.querySelector('option[value="ask"]'));
    }
    fileOption.value = `file:${map}`;
    fileOption.textContent = map;
  }
  select.value = mapChoiceValue();
  renderProposal();
  renderEntries();
  renderProblems();
}

// The Characters choice: the game's codes, Russian, or a map file in the
// game folder, asked for by name. It holds until another is chosen.
async function chooseMap() {
  const select = $('preview-map');
  const choice = select.value;
  let map = choice.startsWith('file:') ? choice.slice('file:'.length) : choice;
  if (choice === 'ask') {
    map = await askMapFile(state.map);
    if (map === null) {
      select.value = mapChoiceValue();
      return;
    }
  }
  setPreviewMap(map);
  schedulePreview();
  render();
}

function mapChoiceValue() { return isMapFile(state.map) ? `file:${state.map}` : state.map; }

const BEFORE_GAP = 8;  // pixels between the before and the after screen

function drawPreview() {
  const bitmap = state.lastPreview;
  if (!bitmap) return;
  const before = state.lastBefore;
  const zoom = Number($('zoom').value);
  const canvas = $('preview');
  const width = Math.max(1, Math.round(bitmap.width * zoom));
  const height = Math.max(1, Math.round(bitmap.height * zoom));
  const left = before ? width + BEFORE_GAP : 0;
  // A size set, even the same, gives the canvas new pixels: only when it changes.
  const context = canvas.getContext('2d');
  if (canvas.width !== left + width || canvas.height !== height) {
    canvas.width = left + width;
    canvas.height = height;
  } else {
    context.clearRect(0, 0, canvas.width, canvas.height);
  }
  context.imageSmoothingEnabled = zoom < 1;
  if (before) context.drawImage(before, 0, 0, width, height);
  context.drawImage(bitmap, left, 0, width, height);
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
  renderProposal();
  $('suggest-summary').textContent = proposal.length === 0
    ? `Suggest with gap ${gap()} changes nothing.`
    : `Suggest with gap ${gap()} changes ${proposal.length} width${proposal.length === 1 ? '' : 's'}` +
      (proposal.length > 200 ? ' (the first 200 are listed):' : ':');
  $('suggest-apply').disabled = proposal.length === 0;
  $('suggest-diff').classList.remove('hidden');
  render();
}

// The proposal's list, each glyph named by the character the map puts there.
function renderProposal() {
  const list = $('suggest-list');
  list.textContent = '';
  if (!state.proposal) return;
  for (const item of state.proposal.slice(0, 200)) {
    const line = document.createElement('li');
    line.textContent = `${FONTS[item.font].title} ${glyphName(item.position)}: ${item.before} → ${item.after}`;
    list.appendChild(line);
  }
}

function closeProposal(apply) {
  const proposal = state.proposal;
  state.proposal = null;
  $('suggest-diff').classList.add('hidden');
  $('suggest-list').textContent = '';  // a next suggestion starts from an empty list
  $('suggest-summary').textContent = '';
  if (apply && proposal) change(proposal);
  else render();
}
