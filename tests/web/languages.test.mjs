// A language's media in the browser: a German browser's first visit starts
// in German, its part fetched then. A site made from a media folder with
// two languages besides English (copies of a few English files, made here)
// leaves them out of the first visit; asking for one as the game does
// brings its files into the media folder, and the offline copy keeps it
// from then on; a language whose part is missing or that the site does not
// have answers "not ready" with a line in the log. The game is told the
// browser's preferred languages.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { kWait, logLines, onScene, openBrowser, press, repo, startServer, waitForState } from './support.mjs';

const build = path.resolve(repo, process.env.MEADOW_WEB_BUILD ?? 'build-wasm');

// The built site of the browser build, its media given `de` and `fr`.
function siteWithLanguages(work) {
  const media = path.join(work, 'media');
  cpSync(path.join(build, 'media'), media, { recursive: true });
  rmSync(path.join(media, 'languages'), { recursive: true, force: true });
  for (const code of ['de', 'fr']) {
    const folder = path.join(media, 'languages', code);
    mkdirSync(path.join(folder, 'sounds/objects/animal'), { recursive: true });
    mkdirSync(path.join(folder, 'parts'), { recursive: true });
    cpSync(path.join(media, 'sounds/objects/animal/cat.ogg'), path.join(folder, 'sounds/objects/animal/cat.ogg'));
    writeFileSync(path.join(folder, 'media.json'), JSON.stringify({ clips: { 'objects/animal/cat': { file: 'sounds/objects/animal/cat.ogg' } } }));
    writeFileSync(path.join(folder, 'memory-meadow.mo'), `a catalogue for ${code}`);
    writeFileSync(path.join(folder, 'parts', 'voices.json'), '{}');
  }
  const site = path.join(work, 'site');
  execFileSync('python3', [path.join(repo, 'tools/web/make_site.py'), '--program', path.join(build, 'memory-meadow.js'),
    '--media', media, '--scenes', path.join(build, 'scenes'), '--page', path.join(repo, 'web'),
    '--icon', path.join(repo, 'packaging/memory-meadow.svg'), '--version', '0', '--out', site], { stdio: 'ignore' });
  return site;
}

const askFor = async (page, code) => {
  const before = (await logLines(page)).length;
  await page.evaluate((code) => window.meadowFetchLanguage(code), code);
  const started = Date.now();
  for (;;) {
    const answer = (await logLines(page)).slice(before).find((line) => line.includes(`asked for the language ${code}:`));
    if (answer) return { ready: answer.endsWith(': ready'), lines: (await logLines(page)).slice(before) };
    assert.ok(Date.now() - started < kWait, `no answer for ${code}`);
    await page.waitForTimeout(50);
  }
};

const languageFiles = (page, code) => page.evaluate((code) => {
  const found = [];
  const walk = (folder) => {
    if (!FS.analyzePath(folder).exists) return;
    for (const name of FS.readdir(folder).filter((n) => n !== '.' && n !== '..')) {
      const full = `${folder}/${name}`;
      if (FS.isDir(FS.stat(full).mode)) walk(full); else found.push(full);
    }
  };
  walk(`/media/languages/${code}`);
  return found.sort();
}, code);

test('a language\'s media comes when it is asked for, and is kept offline from then on', async (t) => {
  const work = mkdtempSync(path.join(tmpdir(), 'meadow-languages-'));
  const site = siteWithLanguages(work);
  const listing = JSON.parse(readFileSync(path.join(site, 'parts.json'), 'utf8'));
  const part = (code) => listing.parts[listing.languages[code]];
  // The French part is lost from the server.
  rmSync(path.join(site, part('fr').file));
  let server = await startServer(0, site);
  const { port } = server;
  // A browser whose languages the game lacks starts in English and fetches none.
  const browser = await openBrowser({ locale: 'ja-JP' });
  const { page } = browser;
  const requested = [];
  browser.context.on('request', (request) => requested.push(new URL(request.url()).pathname.slice(1)));
  t.after(async () => { await browser.close(); await server.stop(); rmSync(work, { recursive: true, force: true }); });

  await t.test('each language is one part of its own, left out of the first visit and its offline copy', async () => {
    assert.deepEqual(Object.keys(listing.languages), ['de', 'fr']);
    assert.deepEqual(part('de').files.map((f) => f[0]).sort(), ['/media/languages/de/media.json',
      '/media/languages/de/memory-meadow.mo', '/media/languages/de/sounds/objects/animal/cat.ogg']);
    const worker = readFileSync(path.join(site, 'sw.js'), 'utf8');
    const [, files] = /const FILES = (\[[^\]]*\]);/.exec(worker);
    assert.ok(!JSON.parse(files).includes(part('de').file), 'the offline copy fetches the language at once');
    await page.goto(`${server.origin}/index.html`);
    await waitForState(page, onScene('Startup'), 'the start-up screen');
    // Everything else comes while the first screen stands still.
    const others = Object.keys(listing.parts).filter((name) => !name.startsWith('language-'));
    await page.waitForFunction((others) => others.every((p) => window.Module.meadowPage.partsHere().includes(p)), others,
      { timeout: kWait });
    assert.deepEqual(requested.filter((file) => file.includes('language-')), []);
    assert.deepEqual(await languageFiles(page, 'de'), []);
  });

  await t.test('the game hears the browser\'s preferred languages', async () => {
    assert.ok((await logLines(page)).some((line) => line.includes('the browser prefers the languages ja-JP')));
  });

  await t.test('asked for, a language\'s files arrive in the media folder as they were', async () => {
    assert.equal((await askFor(page, 'de')).ready, true);
    assert.deepEqual(await languageFiles(page, 'de'), part('de').files.map((f) => f[0]).sort());
    const catalogue = await page.evaluate(() => FS.readFile('/media/languages/de/memory-meadow.mo', { encoding: 'utf8' }));
    assert.equal(catalogue, 'a catalogue for de');
    assert.equal((await askFor(page, 'en')).ready, true, 'English is the media folder\'s own');
  });

  await t.test('a part that cannot be fetched, or a language the site lacks, is not ready, with a line saying so', async () => {
    for (const code of ['fr', 'xx']) {
      const { ready, lines } = await askFor(page, code);
      assert.equal(ready, false, code);
      assert.ok(lines.some((line) => /^\[warning\]/.test(line) && line.includes(`"${code}" could not be fetched`)), lines.join('\n'));
    }
    assert.deepEqual(await languageFiles(page, 'fr'), []);
  });

  await t.test('fetched once the offline copy is there, the language is kept and comes without the network', async () => {
    await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
      null, { timeout: kWait });
    await page.reload();
    await waitForState(page, onScene('Startup'), 'the start-up screen again');
    assert.equal((await askFor(page, 'de')).ready, true);
    const cached = async () => page.evaluate(async (file) => !!(await caches.match(file)), part('de').file);
    assert.ok(await cached(), 'the offline copy did not keep the language');
    await server.stop();
    await page.reload();
    await waitForState(page, onScene('Startup'), 'the start-up screen offline');
    assert.equal((await askFor(page, 'de')).ready, true);
    assert.equal((await languageFiles(page, 'de')).length, 3);
    server = await startServer(port, site);  // for the closing stop
  });
});

test('a first visit in a German browser fetches German and shows it, without making it the kept choice', async (t) => {
  const server = await startServer();
  const browser = await openBrowser({ locale: 'de-DE' });
  const { page } = browser;
  const requested = [];
  browser.context.on('request', (request) => requested.push(new URL(request.url()).pathname.slice(1)));
  t.after(async () => { await browser.close(); await server.stop(); });

  await page.goto(`${server.origin}/index.html`);
  await waitForState(page, onScene('Startup'), 'the start-up screen');
  await page.waitForFunction(() => (window.Module?.logLines ?? []).some((line) => line.includes('language: Deutsch')),
    null, { timeout: kWait });
  assert.deepEqual(requested.filter((file) => file.includes('language-')).map((file) => file.replace(/\.[0-9a-f]+\.pack$/, '')),
    ['media/language-de']);
  await press(page, 'Btn_Play');
  const dump = await waitForState(page, onScene('CategoryScene'), 'How hard?');
  assert.ok(dump.texts.some((text) => text.text === 'Wie schwer?'), JSON.stringify(dump.texts.map((text) => text.text)));
  const kept = await page.evaluate(() => FS.analyzePath('/progress/progress.txt').exists
    ? FS.readFile('/progress/progress.txt', { encoding: 'utf8' }) : '');
  assert.ok(!/^Language=[0-9]/m.test(kept), `the system's language was kept as a choice:\n${kept}`);
});
