// The Width and Unproportional fields: what they show, and what is typed in
// them, which belongs to the glyphs it was typed for.
'use strict';

// The values a field stands for: Width for every selected glyph of the font
// shown, Unproportional for the font's unproportional value.
function fieldTargets(field) {
  return { font: state.font, positions: field.id === 'unprop-width' ? [PROP_COUNT] : selectedIndices() };
}

// A field shows its targets' value, or nothing when they differ; while it is
// typed in for the same targets, what is typed stays.
function renderWidthFields() {
  for (const field of [$('glyph-width'), $('unprop-width')]) {
    const { font, positions } = fieldTargets(field);
    const shows = `${font}:${positions.join(',')}`;
    if (document.activeElement === field && field.dataset.shows === shows) continue;
    const values = new Set(positions.map((position) => valueAt(state.fonts, font, position)));
    field.value = values.size === 1 ? String([...values][0]) : '';
    field.placeholder = values.size === 1 ? '' : 'differ';
    field.dataset.shows = shows;
  }
}

// Each input applies at once to the targets the typing began with, so a
// click elsewhere cannot take the value along; the typing up to Enter or
// leaving the field is one step of the history.
function typed(field) {
  const value = Number.parseInt(field.value, 10);
  if (!Number.isFinite(value)) return;  // an empty field changes nothing yet
  let typing = state.typing;
  if (!typing || typing.field !== field.id) {
    typing = { field: field.id, ...fieldTargets(field), step: null };
    state.typing = typing;
  }
  const replaced = typing.step !== null && state.undo[state.undo.length - 1] === typing.step;
  if (replaced) {
    for (const item of typing.step) setValueAt(state.fonts, item.font, item.position, item.before);
    state.undo.pop();
  }
  typing.step = change(typing.positions.map((position) => ({ font: typing.font, position, after: value })));
  if (replaced && typing.step === null) changed();  // back to the value before the typing
}

function endTyping() {
  state.typing = null;
  render();
}

function wireWidthFields() {
  for (const field of [$('glyph-width'), $('unprop-width')]) {
    field.addEventListener('input', () => typed(field));
    field.addEventListener('change', endTyping);
    field.addEventListener('blur', endTyping);
  }
}
