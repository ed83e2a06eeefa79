// A child plays the game in Chromium with the mouse, from the start-up
// screen: play, a difficulty, on, a set, a whole Easy level, a bonus visit
// and back; the coins and levels are kept across a reload and across a tab
// closed a moment after a win; the store page opens only after the
// grown-ups' check.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { button, clearBoard, kWait, logLines, onScene, openBrowser, press, startServer, state, waitForState } from './support.mjs';

// A child who has saved up nearly enough for a bonus visit (the progress
// file as the game writes it, put into the browser's store before the game
// starts).
async function givePocketMoney(page, coins) {
  await page.evaluate(async (coins) => {
    FS.writeFile('/progress/progress.txt', `RemainCoins=${coins}\nEasyLevelNum=1\nNormalLevelNum=1\nHardLevelNum=1\n`);
    await new Promise((done, fail) => FS.syncfs(false, (error) => (error ? fail(error) : done())));
  }, coins);
}

test('played with the mouse: start to a won level, a bonus visit and back; kept across reloads', async (t) => {
  const server = await startServer();
  const browser = await openBrowser();
  const { page, context } = browser;
  t.after(async () => { await browser.close(); await server.stop(); });
  const url = `${server.origin}/index.html`;

  await t.test('the start-up screen shows, the quit button does not', async () => {
    await page.goto(url);
    await waitForState(page, (d) => onScene('Startup')(d) && button(d, 'Btn_Play'), 'the start-up screen');
    await givePocketMoney(page, 95);
    await page.reload();
    const dump = await waitForState(page, (d) => onScene('Startup')(d) && button(d, 'Btn_Play'), 'the start-up screen again');
    assert.equal(dump.config.CoinsCount, 95);
  });

  let pictures = [];
  await t.test('through the menus to an Easy board of animals', async () => {
    await press(page, 'Btn_Play');
    // A phone lets the sound start with this first press (headless chromium at once).
    await page.waitForFunction(() => window.Module.meadowSound.report().state === 'running', null, { timeout: kWait });
    await waitForState(page, onScene('CategoryScene'), 'the difficulty screen');
    await press(page, 'Btn_Settings');
    const settings = await waitForState(page, (d) => button(d, 'Btn_CloseSettings'), 'the settings panel');
    assert.equal(button(settings, 'Btn_Quit'), undefined, 'a tab offers no quit');
    await press(page, 'Btn_CloseSettings');
    await press(page, 'Pill_Easy');
    await press(page, 'Btn_Go');
    await press(page, '2');
    await waitForState(page, onScene('GameScene_Easy'), 'the Easy board');
    pictures = (await state(page)).buttons.filter((b) => b.name.startsWith('Card')).map((b) => b.picture);
    assert.ok(pictures.length >= 6, `the board shows its cards: ${pictures}`);
  });

  await t.test('a whole level won, each pair saying its name through Web Audio; the win pays for a bonus visit', async () => {
    await clearBoard(page);
    // Each name is decoded by the browser when its pair is first found, so
    // it starts only once the decode is done.
    const spoken = (picture) => `/sounds/objects/animal/${picture}.ogg`;
    await page.waitForFunction((files) => files.every((file) => window.Module.meadowSound.report().heard
      .some((heard) => heard.endsWith(file))), [...new Set(pictures)].map(spoken), { timeout: kWait }).catch(() => {});
    const sound = await page.evaluate(() => window.Module.meadowSound.report());
    assert.equal(sound.state, 'running');
    for (const picture of new Set(pictures)) {
      assert.ok(sound.heard.some((file) => file.endsWith(spoken(picture))), `${picture} was not heard: ${sound.heard}`);
    }
    const won = await waitForState(page, (d) => d.config.EasylevelCount === 2, 'the level won', { still: false });
    assert.ok(won.config.CoinsCount >= 100, `coins after the win: ${won.config.CoinsCount}`);
    // The win card moves on by itself after its moment; the child may also
    // press on sooner. Either way the bonus visit comes next.
    const next = await waitForState(page, (d) => onScene('BonusScene')(d) || button(d, 'Btn_Next'),
      'the win card or the bonus scene', { still: false });
    // The fireworks keep blooming while the card is up: it is never still.
    if (!onScene('BonusScene')(next)) await press(page, 'Btn_Next', { still: false });
    await waitForState(page, onScene('BonusScene'), 'the bonus scene');
    for (let tap = 0; tap < 3; tap++) await press(page, 'Egg', { still: false });
    const visited = await waitForState(page, (d) => d.config.StickerIndex >= 1 && button(d, 'Btn_Back'), 'a sticker won');
    assert.ok(visited.config.CoinsCount < 100, `the visit was paid: ${visited.config.CoinsCount} coins left`);
    await press(page, 'Btn_Back');
    await waitForState(page, onScene('GameScene_Easy'), 'the board again');
  });

  await t.test('a reload finds the coins and the level kept', async () => {
    const before = (await state(page)).config;
    await page.reload();
    const after = await waitForState(page, onScene('Startup'), 'the start-up screen after the reload');
    assert.deepEqual([after.config.CoinsCount, after.config.EasylevelCount], [before.CoinsCount, before.EasylevelCount]);
  });

  await t.test('a tab closed a moment after a win loses nothing', async () => {
    await page.goto(`${url}?arg=--start&arg=GameScene_Easy&arg=--category&arg=4&arg=--difficulty&arg=Easy`);
    await waitForState(page, onScene('GameScene_Easy'), 'a vegetable board');
    const before = (await state(page)).config;
    await clearBoard(page);
    await waitForState(page, (d) => d.config.EasylevelCount === before.EasylevelCount + 1, 'the level won', { still: false });
    const coins = (await state(page)).config.CoinsCount;
    await page.close({ runBeforeUnload: true });
    const again = await context.newPage();
    await again.goto(url);
    const after = await waitForState(again, onScene('Startup'), 'the start-up screen in a new tab');
    assert.deepEqual([after.config.CoinsCount, after.config.EasylevelCount], [coins, before.EasylevelCount + 1]);
    browser.page = again;
  });

  await t.test('no errors on the way', async () => {
    const warnings = (await logLines(browser.page)).filter((line) => /^\[(warning|error)\]/.test(line));
    assert.deepEqual(warnings, []);
    assert.deepEqual(browser.problems, []);
  });
});

test('the store page opens only after the grown-ups\' check, within the tap', async (t) => {
  const server = await startServer();
  const browser = await openBrowser();
  const { page, context } = browser;
  t.after(async () => { await browser.close(); await server.stop(); });
  const store = `${server.origin}/store-page-of-the-game`;
  await page.goto(`${server.origin}/index.html?arg=--store-url&arg=${encodeURIComponent(store)}&arg=--start&arg=CategoryScene`);
  const opened = [];
  context.on('page', (p) => opened.push(p));

  const askTheGrownUp = async () => {
    const dump = await waitForState(page, (d) => button(d, 'Btn_Rate') || button(d, 'Btn_Review'), 'the rate button');
    if (button(dump, 'Btn_Rate')) await press(page, 'Btn_Rate');
    await press(page, 'Btn_Review');
    assert.equal(opened.length, 0, 'the store page opened before the check');
    return waitForState(page, (d) => button(d, 'Gate_Key0'), 'the grown-ups\' check');
  };

  // A wrong answer opens nothing and asks a new sum; the right one, read
  // from the question as a grown-up would and typed key by key, opens the
  // store page at once and the rate-us dialog goes.
  const textOf = (dump, name) => dump.texts.find((t) => t.name === name)?.text ?? '';
  const sumAsked = (dump) => {
    const [, a, b] = /(\d+) \+ (\d+)/.exec(textOf(dump, 'Gate_Question')) ?? [];
    return String(Number(a) + Number(b));
  };
  const type = async (digits) => {
    for (const digit of digits) await press(page, `Gate_Key${digit}`);
  };

  let gate = await askTheGrownUp();
  await type(String(Number(sumAsked(gate)) - 1));
  await page.waitForTimeout(500);  // a page opened by mistake, within the tap, would show by now
  assert.equal(opened.length, 0, 'a wrong answer opened a page');

  gate = await waitForState(page, (d) => button(d, 'Gate_Key0'), 'the check, asking again');
  const answer = sumAsked(gate);
  await type(answer.slice(0, -1));
  const popup = context.waitForEvent('page', { timeout: 5000 });
  await press(page, `Gate_Key${answer.slice(-1)}`);
  const storePage = await popup;
  await storePage.waitForURL(store, { timeout: 5000 });
  assert.equal(opened.length, 1);
  // The store page itself is not part of the game (here it does not exist).
  assert.deepEqual(browser.problems.filter((p) => !p.startsWith(store)), []);
});
