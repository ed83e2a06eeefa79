// The family's own photos, added in the browser from the grown-ups' corner:
// the page's file picker opens within the grown-up's press (by mouse and by
// touch), each picture becomes a card kept in IndexedDB, turned the way its
// EXIF block says; a damaged and an enormous one are each named once in the
// log and skipped; after a reload "Our photos" can be played.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import zlib from 'node:zlib';
import { answerTheCheck, button, kWait, logLines, onScene, openBrowser, press, startServer, state, waitForState } from './support.mjs';

function pngChunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(body));
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  return Buffer.concat([length, body, crc]);
}

// A PNG whose header is whole and says `width` x `height`; what follows it
// is not a picture.
function pngHeaderThenNoise(width, height) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), pngChunk('IHDR', header),
    pngChunk('IDAT', Buffer.from('these bytes were never a picture')), pngChunk('IEND', Buffer.alloc(0))]);
}

// An EXIF block that says "turn a quarter clockwise to show" (orientation 6),
// put in just after the JPEG's start.
function withOrientation6(jpeg) {
  const tiff = Buffer.from([0x4d, 0x4d, 0x00, 0x2a, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0]);
  const payload = Buffer.concat([Buffer.from('Exif\0\0', 'latin1'), tiff]);
  const segment = Buffer.concat([Buffer.from([0xff, 0xe1, (payload.length + 2) >> 8, (payload.length + 2) & 0xff]), payload]);
  return Buffer.concat([jpeg.subarray(0, 2), segment, jpeg.subarray(2)]);
}

// Pictures drawn by the browser: halves of two colours, top and bottom.
async function drawnPicture(page, width, height, top, bottom, type) {
  const bytes = await page.evaluate(async ([width, height, top, bottom, type]) => {
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    context.fillStyle = top;
    context.fillRect(0, 0, width, height / 2);
    context.fillStyle = bottom;
    context.fillRect(0, height / 2, width, height / 2);
    const blob = await canvas.convertToBlob({ type, quality: 0.95 });
    return Array.from(new Uint8Array(await blob.arrayBuffer()));
  }, [width, height, top, bottom, type]);
  return Buffer.from(bytes);
}

const cardFiles = (page) => page.evaluate(() => FS.readdir('/progress/photo-cards').filter((n) => n.endsWith('.png')).sort());

// The colour at a place on a saved card, as [r, g, b].
const cardColour = (page, name, x, y) => page.evaluate(async ([name, x, y]) => {
  const bytes = FS.readFile(`/progress/photo-cards/${name}`);
  const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  return Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3));
}, [name, x, y]);

const cornerWords = async (page) => (await state(page)).texts.find((t) => t.name === 'Corner_AddPhotos')?.text ?? '';

test('photos added in the corner become the family\'s set, kept across a reload', async (t) => {
  const server = await startServer();
  const browser = await openBrowser({ hasTouch: true });
  const { page } = browser;
  t.after(async () => { await browser.close(); await server.stop(); });
  const url = `${server.origin}/index.html?arg=--start&arg=CategoryScene&arg=--difficulty&arg=Easy`;
  await page.goto(url);
  await waitForState(page, (d) => button(d, 'Btn_GrownUps'), 'the difficulty screen');

  const files = [
    { name: 'garden.png', mimeType: 'image/png', buffer: await drawnPicture(page, 120, 80, '#2e8b57', '#2e8b57', 'image/png') },
    { name: 'grandpa.jpg', mimeType: 'image/jpeg', buffer: await drawnPicture(page, 80, 120, '#ffd700', '#ffd700', 'image/jpeg') },
    { name: 'baby.jpg', mimeType: 'image/jpeg',
      buffer: withOrientation6(await drawnPicture(page, 64, 64, '#ff0000', '#0000ff', 'image/jpeg')) },
    { name: 'damaged.png', mimeType: 'image/png', buffer: pngHeaderThenNoise(50, 50) },
    { name: 'enormous.png', mimeType: 'image/png', buffer: pngHeaderThenNoise(20000, 20000) },
  ];

  await t.test('the corner\'s button opens the file picker within the press; three of five are added', async () => {
    await press(page, 'Btn_GrownUps');
    await answerTheCheck(page);
    const chooser = page.waitForEvent('filechooser', { timeout: kWait });
    await press(page, 'Corner_AddPhotos');
    const picker = await chooser;
    assert.ok(picker.isMultiple(), 'several photos may be chosen at once');
    await picker.setFiles(files);
    await waitForState(page, async () => true, 'the game');
    const started = Date.now();
    while (!(await cornerWords(page)).startsWith('3 photos added')) {
      assert.ok(Date.now() - started < kWait, `the corner says ${JSON.stringify(await cornerWords(page))}`);
      await page.waitForTimeout(100);
    }
    assert.equal(await cornerWords(page), '3 photos added\n3 in all');
    assert.equal((await cardFiles(page)).length, 3);
    const skipped = (await logLines(page)).filter((line) => /skipped/.test(line));
    assert.equal(skipped.length, 2, skipped.join('\n'));
    assert.match(skipped.find((line) => line.includes('"damaged.png"')) ?? '', /cannot be decoded/);
    assert.match(skipped.find((line) => line.includes('"enormous.png"')) ?? '', /20000/);
  });

  await t.test('the photo turned by its EXIF block is upright on its card', async () => {
    // Red was the stored top; a quarter turn clockwise puts it on the right.
    const colours = [];
    for (const name of await cardFiles(page)) colours.push([await cardColour(page, name, 40, 130), await cardColour(page, name, 168, 130)]);
    const turned = colours.find(([left, right]) => left[2] > 150 && left[0] < 100 && right[0] > 150 && right[2] < 100);
    assert.ok(turned, `no card blue on the left and red on the right: ${JSON.stringify(colours)}`);
  });

  await t.test('the same photos chosen again by touch add nothing new', async () => {
    const chooser = page.waitForEvent('filechooser', { timeout: kWait });
    await press(page, 'Corner_AddPhotos', { touch: true });
    await (await chooser).setFiles(files.slice(0, 3));
    const started = Date.now();
    while ((await cornerWords(page)) !== 'No new photos') {
      assert.ok(Date.now() - started < kWait, `the corner says ${JSON.stringify(await cornerWords(page))}`);
      await page.waitForTimeout(100);
    }
    assert.equal((await cardFiles(page)).length, 3);
  });

  await t.test('after a reload, "Our photos" opens an Easy board of the three', async () => {
    await page.reload();
    await waitForState(page, (d) => button(d, 'Btn_Go'), 'the difficulty screen after the reload');
    assert.equal((await cardFiles(page)).length, 3);
    await press(page, 'Btn_Go');
    await press(page, '6');
    const board = await waitForState(page, (d) => onScene('GameScene_Easy')(d) && button(d, 'Btn_Start'), 'a board of photos');
    const faces = board.buttons.filter((b) => /^Card\d+$/.test(b.name)).map((b) => b.picture);
    assert.deepEqual([...new Set(faces)].sort(), (await cardFiles(page)).map((n) => n.replace(/\.png$/, '')));
  });

  await t.test('nothing else went wrong', async () => {
    const warnings = (await logLines(page)).filter((line) => /^\[(warning|error)\]/.test(line) && !/skipped/.test(line));
    assert.deepEqual(warnings, []);
    assert.deepEqual(browser.problems, []);
  });
});
