// What the browser tests share: the site served on 127.0.0.1, Debian's
// chromium driven by playwright-core, and a finger that presses the game's
// buttons where its state dump says they are.
//
//   MEADOW_WEB_SITE   the built site (default: build-web)
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const { chromium } = await import(path.join(repo, '.cache/web-npm/node_modules/playwright-core/index.mjs'));

export const site = path.resolve(repo, process.env.MEADOW_WEB_SITE ?? 'build-web');
// Long enough for a slow machine, short enough that a hang fails clearly.
export const kWait = 20000;

function findChromium() {
  for (const candidate of [process.env.CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium']) {
    if (candidate && existsSync(candidate)) return candidate;
  }
  try {
    return execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium found: bash tools/setup.sh --web installs it');
  }
}

// python3's static server on the site (or another folder), on the given
// port (0: any free one).
export function startServer(port = 0, folder = site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', folder],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    const timer = setTimeout(() => { server.kill(); reject(new Error('the static server did not start in 10 s')); }, 10000);
    server.stdout.on('data', (chunk) => {
      const match = /port (\d+)/.exec(String(chunk));
      if (!match) return;
      clearTimeout(timer);
      const stop = () => new Promise((done) => { server.once('exit', done); server.kill(); });
      resolve({ port: Number(match[1]), origin: `http://127.0.0.1:${match[1]}`, stop });
    });
    server.on('exit', (code) => { clearTimeout(timer); reject(new Error(`the static server ended (${code})`)); });
  });
}

// A browser with a profile of its own (its IndexedDB, its service worker),
// removed again by close().
export async function openBrowser(options = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'meadow-browser-'));
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args, viewport: { width: 540, height: 960 }, ...options,
  });
  const problems = [];
  const watch = (page) => {
    page.on('pageerror', (error) => problems.push(`${page.url()}: page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`${page.url()}: console error: ${message.text()}`);
    });
  };
  context.on('page', watch);
  context.pages().forEach(watch);
  const page = context.pages()[0] ?? await context.newPage();
  return {
    context, page, problems,
    close: async () => { await context.close().catch(() => {}); rmSync(profile, { recursive: true, force: true }); },
  };
}

export const state = (page) => page.evaluate(() => window.meadowState());
export const logLines = (page) => page.evaluate(() => window.Module?.logLines ?? []);

// Waits until the game's state passes `check` (given the dump), the frame
// stands still if `still`; says what it saw last when it does not come.
export async function waitForState(page, check, what, { still = true, timeout = kWait } = {}) {
  const started = Date.now();
  let last = null;
  while (Date.now() - started < timeout) {
    last = await page.evaluate(() => (window.meadowState && window.meadowFrames
      ? { dump: window.meadowState(), idle: window.meadowFrames.idle } : null)).catch(() => null);
    if (last && (!still || last.idle) && check(last.dump)) return last.dump;
    await page.waitForTimeout(100);
  }
  const seen = last ? `scene ${last.dump.scene}, idle ${last.idle}, buttons ${last.dump.buttons.map((b) => b.name).join(' ')}`
    : 'no game state at all';
  throw new Error(`timed out after ${timeout} ms waiting for ${what}; saw ${seen}`);
}

export const onScene = (scene) => (dump) => dump.scene === scene;
export const button = (dump, name) => dump.buttons.find((b) => b.name === name && b.enabled);

// Where a button is on the page: the dump gives canvas pixels.
export async function pagePoint(page, found) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const rect = canvas.getBoundingClientRect();
    return { left: rect.left, top: rect.top, scaleX: rect.width / canvas.width, scaleY: rect.height / canvas.height };
  });
  return { x: box.left + found.x * box.scaleX, y: box.top + found.y * box.scaleY };
}

// Presses the button with the mouse (or a finger, with `touch`) once it is
// pressable and everything stands still.
export async function press(page, name, { touch = false, still = true } = {}) {
  const dump = await waitForState(page, (d) => button(d, name), `button ${name}`, { still });
  const point = await pagePoint(page, button(dump, name));
  if (touch) await page.touchscreen.tap(point.x, point.y);
  else await page.mouse.click(point.x, point.y);
  return dump;
}

// Plays the board it is on to its end: each card and its match in turn.
export async function clearBoard(page, options = {}) {
  const board = await waitForState(page, (d) => button(d, 'Btn_Start') || d.buttons.some((b) => b.name.startsWith('Card') && b.enabled),
    'a board to play');
  if (button(board, 'Btn_Start')) await press(page, 'Btn_Start', options);
  const cards = (await waitForState(page, (d) => d.buttons.some((b) => b.name.startsWith('Card') && b.enabled), 'cards to turn'))
    .buttons.filter((b) => /^Card\d+$/.test(b.name)).map((b) => b.name);
  for (const card of cards) {
    await press(page, card, options);
    await press(page, `${card}_Match`, options);
  }
}

// Answers the grown-ups' check as a grown-up would: reads the sum off the
// question and types it key by key.
export async function answerTheCheck(page, options = {}) {
  const gate = await waitForState(page, (d) => button(d, 'Gate_Key0'), 'the grown-ups\' check');
  const question = gate.texts.find((t) => t.name === 'Gate_Question')?.text ?? '';
  const [, a, b] = /(\d+) \+ (\d+)/.exec(question) ?? [];
  for (const digit of String(Number(a) + Number(b))) await press(page, `Gate_Key${digit}`, options);
}
