// The browser build's figures, in Debian's chromium on this machine: what
// the first screen and the whole game transfer (compressed as a static host
// would serve them), the time from navigation to the first drawn frame and
// to the menu ready (on localhost), the processor time of a frame while
// cards turn, the processor time of an idle menu (with the music playing,
// after the sound's quiet-down, and with the sound suspended as in a
// background tab), how late a tap's click is heard, and the wasm heap. Prints
// a Markdown table for docs/PERFORMANCE.md. A benchmark, not a test: it
// fails only when it cannot measure, or when a figure is over its budget.
//
//   node bench/web_bench.mjs [RUNS]     (after bash tools/web.sh)
import { readdirSync, readFileSync, readlinkSync, statSync } from 'node:fs';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import path from 'node:path';
import { button, openBrowser, press, site, startServer, waitForState, onScene } from '../tests/web/support.mjs';

const runs = Number(process.argv[2] ?? 3);
const kIdleSeconds = 20;
const kTurningSeconds = 10;
const kClickTaps = 5;
const kSettleSeconds = 5;
const MB = 1e6;

// --- Transfer sizes, from the files themselves.
function filesUnder(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(folder, entry.name);
    return entry.isDirectory() ? filesUnder(full) : [full];
  });
}
const sizes = (file) => {
  const data = readFileSync(file);
  return {
    raw: data.length,
    gzip: gzipSync(data, { level: 9 }).length,
    brotli: brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
};
const sum = (list) => list.reduce((a, s) => ({ raw: a.raw + s.raw, gzip: a.gzip + s.gzip, brotli: a.brotli + s.brotli }),
  { raw: 0, gzip: 0, brotli: 0 });
const listing = JSON.parse(readFileSync(path.join(site, 'parts.json'), 'utf8'));
const parts = listing.parts;
// Each language but English comes only when it is chosen: not part of a visit.
const languageParts = Object.entries(listing.languages ?? {}).map(([code, name]) => [code, path.join(site, parts[name].file)]);
const languageFiles = new Set(languageParts.map(([, file]) => file));
const firstScreenFiles = ['index.html', 'style.css', 'loader.js', 'parts.json', 'manifest.webmanifest', 'icons/icon-192.png',
  'memory-meadow.js', 'memory-meadow.wasm', parts.start.file].map((f) => path.join(site, f));
const firstScreen = sum(firstScreenFiles.map(sizes));
const everything = sum(filesUnder(site).filter((file) => !languageFiles.has(file)).map(sizes));
const largestLanguage = languageParts.map(([code, file]) => ({ code, ...sizes(file) }))
  .reduce((a, b) => (b.gzip > (a?.gzip ?? -1) ? b : a), null);
const wasm = sizes(path.join(site, 'memory-meadow.wasm'));

// --- Processor time of chromium and every process it started.
function processTree(root) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch { /* gone */ }
  }
  const all = [];
  const visit = (pid) => { all.push(pid); (children.get(pid) ?? []).forEach(visit); };
  visit(root);
  return all;
}
const kTicks = 100;  // USER_HZ on Linux
function cpuSeconds(root) {
  let ticks = 0;
  for (const pid of processTree(root)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch { /* gone */ }
  }
  return ticks / kTicks;
}
// The browser's own process: the newest chromium whose parent is this node.
function browserPid() {
  const mine = processTree(process.pid).filter((pid) => pid !== process.pid);
  const chromium = mine.filter((pid) => {
    try { return /chrom/.test(readlinkSync(`/proc/${pid}/exe`)); } catch { return false; }
  });
  return chromium.sort((a, b) => a - b)[0];
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function oneRun(origin) {
  const browser = await openBrowser();
  const { page } = browser;
  try {
    const pid = browserPid();
    await page.goto(`${origin}/index.html`);
    await waitForState(page, (d) => onScene('Startup')(d) && button(d, 'Btn_Play'), 'the start-up screen');
    const times = await page.evaluate(() => window.meadowTimes);
    const sound = () => page.evaluate(() => window.Module.meadowSound.report());
    const soundBecomes = (wanted) => page.waitForFunction((wanted) => {
      const report = window.Module.meadowSound.report();
      return Object.keys(wanted).every((key) => report[key] === wanted[key]);
    }, wanted, { timeout: 120000 });
    const idleFor = async () => {
      const before = cpuSeconds(pid);
      const frames = await page.evaluate(() => window.meadowFrames.count);
      await page.waitForTimeout(kIdleSeconds * 1000);
      return {
        cpu: (cpuSeconds(pid) - before) / kIdleSeconds,
        frames: (await page.evaluate(() => window.meadowFrames.count)) - frames,
      };
    };
    // The first tap (on the meadow, not on a button) starts the sound.
    await page.mouse.click(60, 900);
    await soundBecomes({ music: 'running', effects: 'suspended' });
    await page.waitForTimeout(3000);  // the rest of the media arrives; the offline copy is made
    const idle = await idleFor();
    if ((await sound(page)).quiet !== 'no') throw new Error('the quiet-down came before the idle figure was taken');
    // Left alone, the sound quiets down: what a forgotten tablet costs.
    await soundBecomes({ quiet: 'yes', music: 'suspended', effects: 'suspended' });
    await page.waitForTimeout(kSettleSeconds * 1000);  // the browser closes its audio stream
    const quiet = await idleFor();
    // The same with the sound suspended, as in a background tab: what the
    // game's own frame loop costs while nothing moves.
    await page.mouse.click(60, 900);
    await soundBecomes({ quiet: 'no', music: 'running' });
    await page.evaluate(() => window.Module.meadowPage.setSoundRunning(false));
    await page.waitForTimeout(kSettleSeconds * 1000);
    const hidden = await idleFor();
    await page.evaluate(() => window.Module.meadowPage.setSoundRunning(true));

    // How late a tap's click is heard: the first tap of a run, the effects'
    // context resting (suspended) before it, and the next taps of a run,
    // the context still running. The pills' clicks, once decoded, pressed
    // in turn.
    await press(page, 'Btn_Play');
    const pills = ['Pill_Hard', 'Pill_Easy'];
    for (const pill of pills) await press(page, pill);
    const pressPill = async (tap) => {
      const before = (await sound(page)).effectDelays.length;
      await press(page, pills[tap % pills.length]);
      await page.waitForFunction((n) => window.Module.meadowSound.report().effectDelays.length > n, before,
        { timeout: 10000 });
      return (await sound(page)).effectDelays.at(-1);
    };
    const firstClicks = [];
    const runClicks = [];
    for (let tap = 0; tap < kClickTaps; tap++) {
      await soundBecomes({ effects: 'suspended' });
      firstClicks.push(await pressPill(tap));
      runClicks.push(await pressPill(tap + 1));
    }

    // A Hard board, its cards turned one after another.
    await press(page, 'Pill_Hard');
    await press(page, 'Btn_Go');
    await press(page, '3');
    await press(page, 'Btn_Start');
    const board = await waitForState(page, (d) => d.buttons.some((b) => b.name === 'Card1' && b.enabled), 'the cards');
    const cards = board.buttons.filter((b) => /^Card\d+$/.test(b.name)).map((b) => b.name);
    const turnStart = cpuSeconds(pid);
    const turnFrames = await page.evaluate(() => window.meadowFrames.count);
    const turnBegan = Date.now();
    for (let i = 0; Date.now() - turnBegan < kTurningSeconds * 1000; i++) {
      await press(page, cards[i % cards.length], { still: false }).catch(() => {});
      await page.waitForTimeout(500);
    }
    const turnWall = (Date.now() - turnBegan) / 1000;
    const turnCpu = cpuSeconds(pid) - turnStart;
    const frames = (await page.evaluate(() => window.meadowFrames.count)) - turnFrames;
    const heap = await page.evaluate(() => window.Module.HEAP8.length);
    return {
      firstFrame: times.firstFrame, menuReady: times.menuReady, idleCpu: idle.cpu, idleFrames: idle.frames,
      quietCpu: quiet.cpu, hiddenCpu: hidden.cpu, clickHeard: median(firstClicks.map((c) => c.heard)),
      clickStarted: median(firstClicks.map((c) => c.started)), clickResumed: median(firstClicks.map((c) => c.resumed)),
      clickBuffers: median(firstClicks.map((c) => c.buffers)), runClickHeard: median(runClicks.map((c) => c.heard)),
      frameCpu: turnCpu / Math.max(1, frames), turningCpu: turnCpu / turnWall, fps: frames / turnWall, heap,
    };
  } finally {
    await browser.close();
  }
}

const server = await startServer();
const results = [];
try {
  for (let run = 0; run < runs; run++) results.push(await oneRun(server.origin));
} finally {
  await server.stop();
}
const m = (key) => median(results.map((r) => r[key]));
const row = (figure, value, budget, ok) => `| ${figure} | ${value} | ${budget} | ${ok === undefined ? '' : ok ? '✓' : '✗'} |`;
const firstOk = firstScreen.gzip <= 3 * MB;
const allOk = everything.gzip <= 12 * MB;
// The budget holds for a menu left alone: after the quiet-down.
const idleOk = m('quietCpu') <= 0.005;
console.log(`Medians of ${runs} runs; MB = 1,000,000 bytes; gzip -9 (brotli in brackets), as a static host serves them.\n`);
console.log('| figure | browser build | budget | |');
console.log('|---|---|---|---|');
console.log(row('first screen transferred', `${(firstScreen.gzip / MB).toFixed(2)} MB (${(firstScreen.brotli / MB).toFixed(2)} MB); ${(firstScreen.raw / MB).toFixed(2)} MB unpacked`, '<= 3 MB', firstOk));
console.log(row('everything transferred (the languages aside)', `${(everything.gzip / MB).toFixed(2)} MB (${(everything.brotli / MB).toFixed(2)} MB); ${(everything.raw / MB).toFixed(2)} MB unpacked`, '<= 12 MB', allOk));
if (largestLanguage) console.log(row(`a language, when chosen (the largest, ${largestLanguage.code})`, `${(largestLanguage.gzip / MB).toFixed(2)} MB`, '-'));
console.log(row('the program (.wasm)', `${(wasm.gzip / MB).toFixed(2)} MB (${(wasm.raw / MB).toFixed(2)} MB unpacked)`, '-'));
console.log(row('navigation to the first drawn frame', `${m('firstFrame').toFixed(0)} ms`, '-'));
console.log(row('navigation to the menu ready', `${m('menuReady').toFixed(0)} ms`, '-'));
console.log(row('idle on the start-up screen, music playing', `${(100 * m('idleCpu')).toFixed(2)} % of a core (${m('idleFrames')} frames in ${kIdleSeconds} s)`, '-'));
console.log(row('idle on the start-up screen after the quiet-down', `${(100 * m('quietCpu')).toFixed(2)} % of a core`, '<= 0.5 %', idleOk));
console.log(row('idle on the start-up screen, sound suspended (hidden tab)', `${(100 * m('hiddenCpu')).toFixed(2)} % of a core`, '-'));
console.log(row('a tap\'s click heard after the press, first of a run', `${m('clickHeard').toFixed(0)} ms (the frame ${m('clickStarted').toFixed(0)} ms, the resume ${m('clickResumed').toFixed(0)} ms, the buffers ${m('clickBuffers').toFixed(0)} ms)`, '~50 ms'));
console.log(row('a tap\'s click heard after the press, later in a run', `${m('runClickHeard').toFixed(0)} ms`, '~50 ms'));
console.log(row('cards turning on a Hard board', `${(100 * m('turningCpu')).toFixed(1)} % of a core at ${m('fps').toFixed(0)} frames a second`, '-'));
console.log(row('processor time per frame while cards turn', `${(1000 * m('frameCpu')).toFixed(2)} ms`, '-'));
console.log(row('wasm heap on a Hard board', `${(m('heap') / 1048576).toFixed(0)} MiB`, '-'));
console.log(`\nSingle runs: ${JSON.stringify(results.map((r) => ({ music: +(100 * r.idleCpu).toFixed(2), quiet: +(100 * r.quietCpu).toFixed(2), hidden: +(100 * r.hiddenCpu).toFixed(2), clickMs: Math.round(r.clickHeard), runClickMs: Math.round(r.runClickHeard), frameMs: +(1000 * r.frameCpu).toFixed(2), first: Math.round(r.firstFrame), menu: Math.round(r.menuReady) })))}`);
process.exit(firstOk && idleOk ? 0 : 1);
