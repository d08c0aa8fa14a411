// What the browser tests share: the program under test started in a scratch
// game folder, the browsers, a substitute game running Glyphlive, and table
// texts written by the editor itself to compare saved files with.
//
// GLYPHSTUDIO_PROGRAM   the program: .../Glyphstudio, or .../Glyphstudio.exe (run under Wine)
// GLYPHWRIGHT_NATIVE_BUILD  the native build folder, for the sample tools and the editor (default build/default)
// GLYPHSTUDIO_BROWSERS  chromium,firefox (the default), or one of them
// WINEPREFIX            the Wine prefix for the Windows programs
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const PROGRAM = path.resolve(process.env.GLYPHSTUDIO_PROGRAM || path.join(ROOT, 'build/default/studio/Glyphstudio'));
export const UNDER_WINE = PROGRAM.toLowerCase().endsWith('.exe');
export const NATIVE_BUILD = path.resolve(process.env.GLYPHWRIGHT_NATIVE_BUILD || path.join(ROOT, 'build/default'));
const WINDOWS_BUILD = path.dirname(path.dirname(PROGRAM));
const WINE_RUN = path.join(ROOT, 'scripts/wine-run.sh');

// A TrueType font of Debian's that the forge cases draw.
export const DEJAVU = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';

export const PROP_COUNT = 192;
const TABLE_BYTES = 1158;
export const SAMPLE_TEXT = 'sample-game.txt';
const SAMPLE_OFFSET = 0x2A40;

export function browsersWanted() {
  return (process.env.GLYPHSTUDIO_BROWSERS || 'chromium,firefox').split(',').map((name) => name.trim()).filter(Boolean);
}

// ---- tables

export function blockOf(fonts) {
  const block = Buffer.alloc(TABLE_BYTES);
  fonts.forEach((font, f) => {
    font.prop.forEach((value, k) => block.writeUInt16LE(value, 386 * f + 2 * k));
    block.writeUInt16LE(font.unprop, 386 * f + 2 * PROP_COUNT);
  });
  return block;
}

export function fontsOfBlock(block) {
  return [0, 1, 2].map((f) => ({
    prop: Array.from({ length: PROP_COUNT }, (unused, k) => block.readUInt16LE(386 * f + 2 * k)),
    unprop: block.readUInt16LE(386 * f + 2 * PROP_COUNT),
  }));
}

export function copyFonts(fonts) { return fonts.map((font) => ({ prop: font.prop.slice(), unprop: font.unprop })); }

export function scratchFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'glyphstudio-page-'));
}

// A game folder as the project's sample makes it: sample-game.exe and its
// IntrvlAddr.dat, models/fonts.txd and sample-game.txt; in folder when given.
export function sampleFolder(folder = scratchFolder()) {
  fs.mkdirSync(folder, { recursive: true });
  execFileSync(path.join(NATIVE_BUILD, 'tools/make_sample'), { cwd: folder, stdio: 'ignore' });
  return folder;
}

// The quick start's sample folder (scripts/make-sample-folder.sh): fonts drawn
// from DejaVu Sans with Glyphforge's widths, a text file of the game's and a font.
export function quickStartFolder(folder = scratchFolder()) {
  execFileSync('bash', [path.join(ROOT, 'scripts/make-sample-folder.sh'), folder, NATIVE_BUILD], { stdio: 'ignore' });
  return folder;
}

export function sampleFonts(folder) {
  return fontsOfBlock(fs.readFileSync(path.join(folder, 'sample-game.exe')).subarray(SAMPLE_OFFSET, SAMPLE_OFFSET + TABLE_BYTES));
}

// The exact text the editor writes for fonts under name (NAME.txt): an
// executable holding them exported by Glyphwright in a folder of its own.
export function editorText(fonts, name = SAMPLE_TEXT) {
  const folder = sampleFolder();
  try {
    const base = name.replace(/\.txt$/i, '');
    const executable = fs.readFileSync(path.join(folder, 'sample-game.exe'));
    blockOf(fonts).copy(executable, SAMPLE_OFFSET);
    fs.writeFileSync(path.join(folder, `${base}.exe`), executable);
    fs.writeFileSync(path.join(folder, 'IntrvlAddr.dat'), `t ${base}.exe 0x2A40\r\n`);
    fs.rmSync(path.join(folder, name), { force: true });
    execFileSync(path.join(NATIVE_BUILD, 'editor/Glyphwright'), { cwd: folder, input: '2\n0\n', stdio: ['pipe', 'ignore', 'ignore'] });
    return fs.readFileSync(path.join(folder, name));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// ---- the program

function windowsCommand(program, args) {
  return { command: WINE_RUN, args: [program, ...args] };
}

// Starts Glyphstudio in folder; resolves once it printed its address.
export async function startStudio(folder) {
  const args = ['--no-browser', '--port', '0'];
  const { command, args: all } = UNDER_WINE ? windowsCommand(PROGRAM, args) : { command: PROGRAM, args };
  const child = spawn(command, all, { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
  const studio = { child, stderr: '', exit: null };
  child.stderr.on('data', (chunk) => { studio.stderr += chunk; });
  studio.exit = new Promise((resolve) => child.on('exit', (code, signal) => resolve(signal ? signal : code)));
  const lines = readline.createInterface({ input: child.stdout });
  const first = await Promise.race([
    new Promise((resolve) => lines.once('line', resolve)),
    studio.exit.then((code) => { throw new Error(`Glyphstudio ended (${code}) before its address: ${studio.stderr}`); }),
    new Promise((resolve, reject) => setTimeout(() => reject(new Error('no address from Glyphstudio in 30 s')), 30000)),
  ]);
  lines.on('line', () => {});  // keep reading what else it prints
  const match = /^Glyphstudio: (http:\/\/127\.0\.0\.1:(\d+))\/\?token=([0-9a-f]{32})$/.exec(first.trim());
  if (!match) {
    child.kill('SIGKILL');
    throw new Error(`unexpected first line: ${first}`);
  }
  studio.origin = match[1];
  studio.token = match[3];
  studio.url = `${match[1]}/?token=${match[3]}`;
  return studio;
}

// A request to the program from the test itself, as a script would make it.
export async function apiCall(studio, method, route, body) {
  const response = await fetch(`${studio.origin}${route}`, {
    method,
    headers: { 'X-Glyphstudio-Token': studio.token, ...(body ? { 'Content-Type': 'application/json' } : {}) },
    body: body ? JSON.stringify(body) : undefined,
  });
  const type = response.headers.get('Content-Type') || '';
  const answer = type.includes('json') ? await response.json() : Buffer.from(await response.arrayBuffer());
  if (!response.ok) throw new Error(`${method} ${route}: ${response.status} ${JSON.stringify(answer)}`);
  return answer;
}

// Ends the program as the page's user would (POST /api/quit); its exit status.
export async function stopStudio(studio) {
  try {
    await fetch(`${studio.origin}/api/quit`, { method: 'POST', headers: { 'X-Glyphstudio-Token': studio.token } });
  } catch (ignored) { /* it may close the connection as it ends */ }
  const timer = setTimeout(() => studio.child.kill('SIGKILL'), 20000);
  const code = await studio.exit;
  clearTimeout(timer);
  return code;
}

// ---- browsers and pages

export async function launchBrowser(name) {
  if (name === 'chromium') {
    return puppeteer.launch({
      browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true,
      args: ['--no-sandbox', '--window-size=1400,1000'], defaultViewport: { width: 1400, height: 1000 },
    });
  }
  return puppeteer.launch({
    browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
    defaultViewport: { width: 1400, height: 1000 },
    // Touch events as on a touch screen, whatever this machine has. No copy
    // of every request's and answer's bytes kept for the driver (puppeteer
    // asks WebDriver BiDi to collect them, up to 200 MB in Firefox's own
    // process): the tests never read them, and the page's memory is measured.
    extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': 1, 'remote.network.maxTotalDataSize': 0 },
  });
}

// Opens the page and waits until its textures and first preview are drawn.
// Every console error and page error is kept in page.problems; allowed
// (a list of patterns) names those a test expects, such as a refused save.
export async function openPage(browser, studio, allowed = [], { ready = true } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.problems = [];
  page.allowedProblems = allowed;
  page.on('console', (message) => {
    if (message.type() !== 'error') return;
    const text = message.text();
    if (!page.allowedProblems.some((pattern) => pattern.test(text))) page.problems.push(`console: ${text}`);
  });
  page.on('pageerror', (error) => page.problems.push(`page error: ${error.message || error}`));
  await page.goto(studio.url);
  // Without textures there is no preview: then the first table opened is the sign.
  if (ready) await page.waitForSelector('body[data-ready="1"]', { timeout: 30000 });
  else await page.waitForFunction(() => /sample-game/.test(document.getElementById('source').textContent), { timeout: 30000 });
  return page;
}

export async function closePage(page) {
  await page.browserContext().close();
}

// ---- the substitute game with Glyphlive

export class RunningGame {
  // Starts the game of build 1 in folder with Glyphlive loaded; it writes
  // fontsLIVE.dat, then prints its table's bytes for each line it is sent.
  constructor(folder) {
    let command;
    let args;
    if (UNDER_WINE) {
      fs.copyFileSync(path.join(WINDOWS_BUILD, 'tools/substitute_game_1.exe'), path.join(folder, 'gta3.exe'));
      fs.copyFileSync(path.join(WINDOWS_BUILD, 'live/Glyphlive.asi'), path.join(folder, 'Glyphlive.asi'));
      ({ command, args } = windowsCommand('./gta3.exe', ['--watch']));
    } else {
      command = path.join(NATIVE_BUILD, 'tools/substitute_game_linux');
      args = ['--watch', '1', path.join(NATIVE_BUILD, 'live/libGlyphlive.so')];
    }
    this.child = spawn(command, args, { cwd: folder, stdio: ['pipe', 'pipe', 'ignore'] });
    this.lines = [];
    this.waiters = [];
    readline.createInterface({ input: this.child.stdout }).on('line', (line) => {
      const [hex] = line.trim().split(' ');
      if (hex.length !== 2 * TABLE_BYTES) return;  // not a table line
      const waiter = this.waiters.shift();
      if (waiter) waiter(hex);
    });
  }

  // The table in the game's memory now.
  tableNow() {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('the game did not answer in 20 s')), 20000);
      this.waiters.push((hex) => { clearTimeout(timer); resolve(fontsOfBlock(Buffer.from(hex, 'hex'))); });
      this.child.stdin.write('\n');
    });
  }

  async stop() {
    this.child.stdin.end();
    await new Promise((resolve) => {
      const timer = setTimeout(() => { this.child.kill('SIGKILL'); resolve(); }, 20000);
      this.child.on('exit', () => { clearTimeout(timer); resolve(); });
      if (this.child.exitCode !== null) resolve();
    });
  }
}

export async function waitFor(condition, what, milliseconds = 10000) {
  const until = Date.now() + milliseconds;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > until) throw new Error(`${what}: not within ${milliseconds} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The memory the browser's processes hold, in bytes, as the system counts
// it: the proportional set size (shared pages split among their users) of
// the browser and every process it started, of the memory they allocate
// (anonymous and shared memory: the page's heap, pictures, caches). The
// files they map (their libraries, fonts) are left out: those pages are
// shared with every other program mapping them, so their share moves as
// other browsers start and end beside the tests.
export function browserMemory(browser) {
  const root = browser.process().pid;
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'latin1');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (gone) { /* ended meanwhile */ }
  }
  let total = 0;
  for (const pending = [root]; pending.length > 0;) {
    const pid = pending.pop();
    let rollup = null;
    try {
      rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'latin1');
    } catch (gone) { /* ended meanwhile */ }
    if (rollup !== null) {
      for (const field of ['Pss_Anon', 'Pss_Shmem']) {
        const line = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(rollup);
        if (!line) throw new Error(`/proc/${pid}/smaps_rollup has no ${field} (a kernel older than 5.7?)`);
        total += Number(line[1]) * 1024;
      }
    }
    pending.push(...(children.get(pid) || []));
  }
  return total;
}
