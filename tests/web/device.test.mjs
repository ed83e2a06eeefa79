// The game as a phone or tablet has it: installable and playable offline
// once visited, and played by touch in portrait and in landscape, the
// canvas filling the screen at its pixel density with nothing to scroll.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { button, kWait, onScene, openBrowser, pagePoint, press, startServer, waitForState } from './support.mjs';

test('a second visit without the network still starts the game', async (t) => {
  let server = await startServer();
  const { port } = server;
  const browser = await openBrowser();
  const { page } = browser;
  t.after(async () => { await browser.close(); await server.stop(); });

  await page.goto(`${server.origin}/index.html`);
  await waitForState(page, (d) => onScene('Startup')(d) && button(d, 'Btn_Play'), 'the start-up screen');
  // The offline copy is made once the first screen stands still.
  const started = Date.now();
  const activeState = () => page.evaluate(async () => (await navigator.serviceWorker.getRegistration())?.active?.state);
  while ((await activeState()) !== 'activated') {
    assert.ok(Date.now() - started < kWait, 'the offline copy was not made in time');
    await page.waitForTimeout(200);
  }
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.display, 'standalone');
  assert.deepEqual(manifest.icons.map((i) => `${i.sizes} ${i.purpose}`), ['192x192 any', '512x512 any', '512x512 maskable']);

  await server.stop();
  await page.reload();
  await waitForState(page, (d) => onScene('Startup')(d) && button(d, 'Btn_Play'), 'the start-up screen offline');
  // The menus and a board come from the offline copy too.
  await press(page, 'Btn_Play');
  await press(page, 'Btn_Go');
  await press(page, '0');
  const board = await waitForState(page, onScene('GameScene_Easy'), 'a board offline');
  assert.ok(board.buttons.some((b) => b.name === 'Card1'), 'the board has its cards');
  server = await startServer(port);  // for the closing stop
});

for (const [name, viewport] of [['portrait', { width: 390, height: 844 }], ['landscape', { width: 844, height: 390 }]]) {
  test(`a phone in ${name}: the canvas fills the screen, touch plays, nothing scrolls`, async (t) => {
    const server = await startServer();
    const browser = await openBrowser({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const { page } = browser;
    t.after(async () => { await browser.close(); await server.stop(); });

    await page.goto(`${server.origin}/index.html`);
    await waitForState(page, (d) => onScene('Startup')(d) && button(d, 'Btn_Play'), 'the start-up screen');
    const shape = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const rect = canvas.getBoundingClientRect();
      return {
        canvas: [canvas.width, canvas.height], shown: [rect.width, rect.height], window: [innerWidth, innerHeight],
        scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
      };
    });
    assert.deepEqual(shape.shown, shape.window);
    assert.deepEqual(shape.canvas, [viewport.width * 3, viewport.height * 3]);
    assert.equal(shape.scrolls, false);

    // The portrait layout, centred: the play button in the middle of the screen's width.
    const play = button(await waitForState(page, (d) => button(d, 'Btn_Play'), 'the play button'), 'Btn_Play');
    const point = await pagePoint(page, play);
    assert.ok(Math.abs(point.x - viewport.width / 2) < 2, `play button at x=${point.x}`);

    // Two fingers at once press one button once; a lone finger then goes on.
    await press(page, 'Btn_Play', { touch: true });
    await waitForState(page, onScene('CategoryScene'), 'the difficulty screen');
    await press(page, 'Pill_Hard', { touch: true });
    await waitForState(page, (d) => d.config.Hard === true, 'Hard chosen');
    await press(page, 'Btn_Go', { touch: true });
    await press(page, '5', { touch: true });
    await waitForState(page, onScene('GameScene_Hard'), 'a Hard board of fruits');
    assert.deepEqual(browser.problems, []);
  });
}
