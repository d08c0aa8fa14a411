// Opening the folder's tables and executables, saving them, and the
// Glyphlive log that shows a running game following fontsLIVE.dat.
'use strict';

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

// Before unsaved changes would be lost: true when they were saved or the
// user gives them up, false when they stay (Cancel, or a save that did not
// happen).
async function unsavedHandled(what) {
  if (!isDirty()) return true;
  const answer = await ask(`${sourceName()} has unsaved changes. Save them before ${what}?`,
    [{ label: 'Save', value: 'save' }, { label: 'Discard', value: 'discard' }]);
  if (answer === 'discard') return true;
  if (answer !== 'save') return false;
  return (await save()) === true && !isDirty();
}

async function openChoice(choice) {
  if (!(await unsavedHandled('another table opens'))) return;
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
  for (const target of folder.targets) option(targets, String(target.id), `${target.file} (${target.name})`);
  if (keepTarget !== '') targets.value = keepTarget;
  $('write-exe').disabled = folder.targets.length === 0;
  // Without a target list the choice says so, instead of staying empty.
  if (folder.targetsNote) option(targets, '', 'no IntrvlAddr.dat in the folder');
  targets.title = folder.targetsNote || '';
  $('write-exe').title = folder.targetsNote || '';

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
    fillForge();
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
    return true;
  } catch (failure) {
    if (failure.status === 409) {
      await conflict(file, stamp);
      return false;
    }
    failed(`Cannot save ${file}`, failure);
    return false;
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
    change(changesTo(disk.fonts));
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

// Each resolves to true once the table is saved where it was meant to go.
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
    if (answer === null) return false;
    name = answer.text;
    if (isSaveName(name)) break;
    setStatus(`"${name}" cannot be a table's name.`, 'error');
  }
  if (!state.folder.tables.some((table) => table.toLowerCase() === name.toLowerCase())) {
    return saveText(name, null);
  }
  const replace = await ask(`${name} exists. Replace it?`, [{ label: 'Replace', value: 'replace' }]);
  if (replace === null) return false;
  try {
    const current = await api.table(name);
    return await saveText(current.file, current.stamp);
  } catch (failure) {
    failed(`Cannot replace ${name}`, failure);
    return false;
  }
}

// One save at a time, and none from the second click of a double-click: a
// save started while another runs would carry the stamp the first replaces.
let saving = false;
function once(action) {
  return async (event) => {
    if ((event && event.detail > 1) || saving) return;
    saving = true;
    try {
      await action();
    } finally {
      saving = false;
    }
  };
}
const saveOnce = once(save);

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
  if (!target) return false;
  const answer = await ask(`Write these widths into ${target.file} at ${target.offset} (${target.name})? ` +
    'The executable is patched in place; its widths as they are now are first kept as a table text beside it.',
    [{ label: 'Write', value: 'write' }]);
  if (answer === null) return false;
  try {
    const written = await api.writeExecutable(id, state.fonts);
    if (state.source && state.source.kind === 'executable' && state.source.id === id) state.saved = copyTable(state.fonts);
    setStatus(`Written into ${target.file} at ${target.offset}; its old widths are kept in ${written.before}.`, 'ok');
    refreshFolder();
    render();
    return true;
  } catch (failure) {
    failed(`Not written into ${target.file}`, failure);
    return false;
  }
}

// Ends the program, after a question when there is something unsaved.
async function quit() {
  if (!(await unsavedHandled('Glyphstudio ends'))) return;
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
    showLines(list, lines);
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
