// The compared table's differences from the one being edited, every font's
// widths and unproportional values, listed under the preview.
'use strict';

const COMPARISON_LISTED = 200;

function comparisonDifferences() {
  const differences = [];
  if (!state.compare) return differences;
  for (let font = 0; font < FONTS.length; ++font) {
    for (let position = 0; position <= PROP_COUNT; ++position) {
      const mine = valueAt(state.fonts, font, position);
      const theirs = valueAt(state.compare, font, position);
      if (mine !== theirs) differences.push({ font, position, mine, theirs });
    }
  }
  return differences;
}

function differenceName(item) {
  const what = item.position === PROP_COUNT ? 'unproportional' : glyphName(item.position);
  return `${FONTS[item.font].title} ${what}: ${item.mine} here, ${item.theirs} compared`;
}

function renderComparison() {
  const box = $('compare-diff');
  box.classList.toggle('hidden', !state.compare);
  if (!state.compare) return;
  const differences = comparisonDifferences();
  const lines = differences.slice(0, COMPARISON_LISTED).map(differenceName);
  const summary = differences.length === 0 ? 'The compared table holds the same values.'
    : `${differences.length === 1 ? '1 value differs' : `${differences.length} values differ`} from the compared table` +
      (differences.length > COMPARISON_LISTED ? ` (the first ${COMPARISON_LISTED} are listed):` : ':');
  $('compare-summary').textContent = summary;
  showLines($('compare-list'), lines);
}
