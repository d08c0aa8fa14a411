// The grid under the mouse, a finger and the keys: selecting, dragging a
// width marker, nudging widths.
'use strict';

// ---- the grid's mouse, touch and keys

function gridPoint(clientX, clientY) {
  const canvas = $('grid');
  const rect = canvas.getBoundingClientRect();  // the border box; the drawing starts inside the border
  const x = clientX - rect.left - canvas.clientLeft;
  const y = clientY - rect.top - canvas.clientTop;
  return { x: x * canvas.width / canvas.clientWidth, y: y * canvas.height / canvas.clientHeight };
}

function layoutShown() { return gridLayout(state.font, state.textures[state.font], $('grid').width); }

// A press on the grid: on a marker it starts a drag, elsewhere it selects the
// cell; adding is '' (a plain press), 'one' (Ctrl) or 'range' (Shift).
function press(clientX, clientY, reach, adding) {
  const point = gridPoint(clientX, clientY);
  const layout = layoutShown();
  const widths = state.fonts[state.font].prop;
  const marker = markerAt(layout, widths, point.x, point.y, reach);
  const cell = cellAt(layout, point.x, point.y);
  if (cell < 0) return false;
  if (marker >= 0 && !adding) {
    select(marker);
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

// Selects glyph index: alone, with the ones selected ('one': Ctrl takes an
// unselected glyph in and a selected one out), or the range from the last
// glyph clicked without Shift ('range').
function select(index, adding = '') {
  if (adding === 'range') {
    state.extra.clear();
    const [from, to] = [Math.min(state.anchor, index), Math.max(state.anchor, index)];
    for (let glyph = from; glyph <= to; ++glyph) state.extra.add(glyph);
  } else if (adding === 'one') {
    state.anchor = index;
    state.extra.add(state.selected);
    if (state.extra.has(index) && state.extra.size > 1) {
      state.extra.delete(index);
      index = Math.max(...state.extra);
    }
  } else {
    state.anchor = index;
    state.extra.clear();
  }
  state.extra.delete(index);
  state.selected = index;
  render();
}

function selectAll() {
  for (let glyph = 0; glyph < PROP_COUNT; ++glyph) state.extra.add(glyph);
  state.extra.delete(state.selected);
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
  state.anchor = state.selected;
  if ($('preview-font').value === 'shown') schedulePreview();
  scheduleTextCheck();  // "the font's own" style follows the font
  render();
}

function isTyping(target) {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement;
}

// The keys that edit widths act while the grid or the glyph view has the
// focus; elsewhere they do what they do on any page (the arrows scroll).
function editsWidths(target) { return target === $('grid') || target === $('glyph'); }

function onKey(event) {
  if (dialogOpen()) return;
  const control = event.ctrlKey || event.metaKey;
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  if (control && key === 's') {
    event.preventDefault();
    saveOnce();
    return;
  }
  if (isTyping(event.target)) return;
  if (control && !event.altKey) {
    if (key === 'z' && !event.shiftKey) undo();
    else if (key === 'y' || (key === 'z' && event.shiftKey)) redo();
    else if (key === 'a' && editsWidths(event.target)) selectAll();
    else return;
    event.preventDefault();
    return;
  }
  if (event.altKey || control) return;
  const steps = { ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1 };
  if (key in steps && editsWidths(event.target)) {
    event.preventDefault();
    nudge(steps[key] * (event.shiftKey ? 5 : 1));
  } else if (key === 'Tab' && event.target === $('grid')) {
    event.preventDefault();
    select((state.selected + (event.shiftKey ? PROP_COUNT - 1 : 1)) % PROP_COUNT);
  } else if (key === 'Escape' && event.target === $('grid')) {
    $('grid').blur();  // Tab moves between the page's controls again
  }
}

function wireGrid() {
  const grid = $('grid');
  grid.addEventListener('mousedown', (event) => {
    if (event.button !== 0) return;
    const adding = event.shiftKey ? 'range' : event.ctrlKey || event.metaKey ? 'one' : '';
    if (press(event.clientX, event.clientY, MOUSE_REACH, adding)) {
      event.preventDefault();
      grid.focus({ preventScroll: true });  // what is pressed is in sight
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
    if (event.touches.length === 1 && press(touch.clientX, touch.clientY, TOUCH_REACH, '')) {
      event.preventDefault();
      grid.focus({ preventScroll: true });  // what is pressed is in sight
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
  // The enlarged glyph takes the focus too, for the arrow keys.
  $('glyph').addEventListener('mousedown', () => $('glyph').focus({ preventScroll: true }));
}
