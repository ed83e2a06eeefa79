// The sound in Chromium costs the tablet nothing it need not: the music
// plays on its own context from the first press (and only while it is
// switched on), the effects' context runs only while an effect plays, and
// everything is suspended in a background tab and after a still spell
// with nobody pressing; a press (or the tab shown again) brings the music
// back where it was.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { button, kWait, onScene, openBrowser, press, startServer, waitForState } from './support.mjs';

const sound = (page) => page.evaluate(() => window.Module.meadowSound.report());
const soundBecomes = async (page, wanted, what) => {
  try {
    await page.waitForFunction((wanted) => {
      const report = window.Module.meadowSound.report();
      return Object.keys(wanted).every((key) => report[key] === wanted[key]);
    }, wanted, { timeout: kWait });
  } catch {
    assert.fail(`${what}: wanted ${JSON.stringify(wanted)}, the sound is ${JSON.stringify(await sound(page))}`);
  }
};
// Headless chromium keeps every tab visible: the page is told as a browser
// tells it when the tab goes to the background or comes back.
const showTab = (page, shown) => page.evaluate((shown) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => !shown });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (shown ? 'visible' : 'hidden') });
  document.dispatchEvent(new Event('visibilitychange'));
}, shown);
// A tap on the meadow, away from every button.
const tapMeadow = (page) => page.mouse.click(60, 900);

test('the music on its own context, effects only while they play; quiet hidden and after a still spell', async (t) => {
  const server = await startServer();
  const browser = await openBrowser();
  const { page } = browser;
  t.after(async () => { await browser.close(); await server.stop(); });

  await page.goto(`${server.origin}/index.html`);
  await waitForState(page, (d) => onScene('Startup')(d) && button(d, 'Btn_Play'), 'the start-up screen');
  await tapMeadow(page);
  await soundBecomes(page, { music: 'running', effects: 'suspended', quiet: 'no' }, 'the music after the first press');
  assert.ok((await sound(page)).heard.some((file) => file.endsWith('/music/meadow_theme.ogg')));

  await t.test('a press\'s click runs the effects\' context, which rests again after it', async () => {
    // The first press hands the click to the browser to decode; the next
    // plays it at once.
    await press(page, 'Btn_Play');
    await waitForState(page, onScene('CategoryScene'), 'the difficulty screen');
    await soundBecomes(page, { music: 'running', effects: 'suspended' }, 'the effects\' context resting');
    const before = await sound(page);
    await press(page, 'Pill_Hard');
    await soundBecomes(page, { effects: 'running' }, 'the click of the Hard pill');
    const clicked = await sound(page);
    assert.ok(clicked.started > before.started, 'no clip started for the press');
    assert.equal(clicked.effectDelays.length, before.effectDelays.length + 1, 'the click was not the press\'s');
    await soundBecomes(page, { music: 'running', effects: 'suspended' }, 'the effects\' context after the click');
  });

  await t.test('the music switched off suspends its context; switched on, it plays again', async () => {
    await press(page, 'Btn_Settings');
    await press(page, 'Btn_Music');
    await soundBecomes(page, { music: 'suspended' }, 'the music switched off');
    await press(page, 'Btn_Music');
    await soundBecomes(page, { music: 'running' }, 'the music switched on');
    await press(page, 'Btn_CloseSettings');
  });

  await t.test('a tab in the background suspends everything; shown again, the music plays', async () => {
    await showTab(page, false);
    await soundBecomes(page, { music: 'suspended', effects: 'suspended', state: 'suspended' }, 'the hidden tab');
    const frames = await page.evaluate(() => window.meadowFrames.count);
    await tapMeadow(page);  // a stray press while hidden wakes nothing
    assert.equal((await sound(page)).music, 'suspended');
    assert.equal(await page.evaluate(() => window.meadowFrames.count), frames, 'a hidden tab drew a frame');
    await showTab(page, true);
    await soundBecomes(page, { music: 'running', quiet: 'no' }, 'the tab shown again');
  });

  await t.test('a still spell with nobody pressing fades the music out and suspends it; a press brings it back', async () => {
    await waitForState(page, onScene('CategoryScene'), 'a still difficulty screen');
    await page.evaluate(() => window.Module.meadowSound.setQuietAfter(1));
    await soundBecomes(page, { quiet: 'yes', music: 'suspended', effects: 'suspended' }, 'the quiet-down');
    await tapMeadow(page);
    await soundBecomes(page, { quiet: 'no', music: 'running' }, 'the press after the quiet-down');
    assert.deepEqual(browser.problems, []);
  });
});
