// The browser backend in a real browser, on the page its test program draws (tests/web/page), served
// by our server on loopback:  node BackendTest.js SERVER PAGE_DIR CHROMIUM SCREENSHOT_DIR
'use strict';
const assert = require('assert/strict');
const path = require('path');
const { Browser, startServer } = require('./Browser');

const [serverBinary, pageDir, chromium, shots] = process.argv.slice(2);
const W = 540, H = 960;

// A colour as the page reports it (0xRRGGBB) near the expected one.
function near(got, want, what, tolerance = 12) {
  const c = (v, s) => (v >> s) & 255;
  const ok = got >= 0 && [16, 8, 0].every((s) => Math.abs(c(got, s) - c(want, s)) <= tolerance);
  assert.ok(ok, `${what}: got #${got.toString(16).padStart(6, '0')}, want about #${want.toString(16).padStart(6, '0')}`);
}

async function open(browser, origin) {
  const page = await browser.newPage();
  await page.go(`${origin}/`);
  await page.until('Module._page_ready && Module._page_ready()', 'the page to read its data folder and build');
  await page.frames(3);
  return page;
}

const call = (page, fn, ...args) => page.eval(`Module.${fn}(${args.map((a) => JSON.stringify(a)).join(',')})`);
const fetchIn = async (page, method, url, body = '') => {
  await page.eval(`Module.ccall('page_fetch', null, ['string','string','string'], ${JSON.stringify([method, url, body])})`);
  const status = await page.until('Module._page_fetch_status() !== -1 && Module._page_fetch_status()', `the reply of ${url}`);
  return { status, body: await page.eval('UTF8ToString(Module._page_fetch_body())') };
};

(async () => {
  const server = await startServer(serverBinary, pageDir);
  const browser = await Browser.launch(chromium, { width: W, height: H });
  try {
    let page = await open(browser, server.origin);
    assert.equal(await call(page, '_page_width'), W);
    assert.equal(await call(page, '_page_height'), H);
    // The first picture: blue field, red square in the middle.
    near(await call(page, '_page_pixel', 10, 10), 0x3366cc, 'field');
    near(await call(page, '_page_pixel', W / 2, H / 2), 0xe61a1a, 'square before a tap');
    await page.screenshot(path.join(shots, 'web-backend-first.png'));
    // No sound before a gesture; the clip is not decoded before it first plays.
    assert.equal(await call(page, '_page_sound', 0), 1, 'sound waits for a gesture');
    assert.equal(await call(page, '_page_sound', 3), 0);

    // Two fingers: the first steers, the second is ignored, the first's lift is the tap.
    await page.touch('touchStart', [{ x: 270, y: 480, id: 1 }]);
    await page.touch('touchStart', [{ x: 270, y: 480, id: 1 }, { x: 100, y: 100, id: 2 }]);
    await page.touch('touchMove', [{ x: 300, y: 500, id: 1 }, { x: 50, y: 60, id: 2 }]);
    await page.frames(4);
    assert.deepEqual([await call(page, '_page_pointer', 0), await call(page, '_page_pointer', 1)], [270, H - 480]);
    assert.deepEqual([await call(page, '_page_pointer', 2), await call(page, '_page_pointer', 3)], [300, H - 500]);
    assert.equal(await call(page, '_page_pointer', 4), 1, 'held');
    assert.equal(await call(page, '_page_pointer', 5), 1, 'one press: the second finger is not a press');
    // The protocol lifts the fingers in the order they went down: the first lift is the tap, the second
    // finger's is nothing.
    await page.touch('touchEnd', []);
    await page.frames(3);
    assert.equal(await call(page, '_page_pointer', 4), 0, 'released');
    assert.equal(await call(page, '_page_taps'), 1, 'one tap');
    near(await call(page, '_page_pixel', W / 2, H / 2), 0x1acc33, 'square after a tap');
    // The tap was a gesture: sound runs, its clip decoded once and playing.
    await page.until('Module._page_sound(0) === 2', 'the sound output to start after the tap');
    assert.equal(await call(page, '_page_sound', 3), 1);

    // The mouse is the same pointer; keys by their place.
    await page.click(50, 900);
    await page.frames(4);
    assert.equal(await call(page, '_page_pointer', 5), 2);
    assert.deepEqual([await call(page, '_page_pointer', 0), await call(page, '_page_pointer', 1)], [50, H - 900]);
    assert.equal(await call(page, '_page_taps'), 2);
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', code: 'KeyA', key: 'a' });
    await page.frames(4);
    assert.equal(await call(page, '_page_key', 97), 1, 'A held');
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', code: 'KeyA', key: 'a' });
    await page.frames(4);
    assert.equal(await call(page, '_page_key', 97), 0, 'A released');

    // A hidden page: no frames, no game time, until it shows again.
    await page.setHidden(true);
    assert.equal(await call(page, '_page_paused'), 1);
    const frozen = [await call(page, '_page_frames'), await call(page, '_page_game_time')];
    await page.frames(10);
    assert.deepEqual([await call(page, '_page_frames'), await call(page, '_page_game_time')], frozen, 'time stood still');
    await page.setHidden(false);
    await page.frames(5);
    assert.ok((await call(page, '_page_frames')) > frozen[0], 'frames go on once shown');

    // The game finds the server it was served from.
    assert.equal(await page.eval('UTF8ToString(Module._page_location())'), server.origin);
    // Fetch: the game's requests on the origin the page came from, and a refusal.
    const board = await fetchIn(page, 'GET', '/getLeardBoard?begin=0&count=5');
    assert.equal(board.status, 200, board.body);
    const reg = await fetchIn(page, 'GET', '/guest_register?openid=web-page&uname=Web&platform=web');
    assert.equal(reg.status, 200, reg.body);
    assert.match(reg.body, /"pid":"p/);
    const bad = await fetchIn(page, 'POST', '/save_data', 'pid=nobody&data=%7B%7D');
    assert.equal(bad.status, 404, 'an error status comes with its reply');
    const refused = await fetchIn(page, 'GET', 'http://127.0.0.1:1/getLeardBoard?begin=0&count=1');
    assert.equal(refused.status, -3, 'no reply is an error');
    assert.match(refused.body, /no reply/);

    // The taps were stored and synced: a reload finds them.
    await page.until('Module._page_syncs(0) === 0 && Module._page_syncs(1) >= 2', 'the taps to be synced');
    await page.reload();
    await page.until('Module._page_ready && Module._page_ready()', 'the reloaded page');
    assert.equal(await call(page, '_page_taps'), 2, 'taps kept across a reload');
    await page.frames(3);
    await page.screenshot(path.join(shots, 'web-backend-reloaded.png'));

    // A sync the database refuses part way changes nothing stored; the next store syncs again.
    await call(page, '_page_store', 1, 1000);
    await page.until('Module._page_syncs(0) === 0 && Module._page_blob() === 1', 'generation 1 synced');
    const failedBefore = await call(page, '_page_syncs', 2);
    await page.eval(`(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () { IDBObjectStore.prototype.put = put; this.transaction.abort(); return put.apply(this, arguments); };
      return true; })()`);
    await call(page, '_page_store', 2, 1000);
    await page.until(`Module._page_syncs(0) === 0 && Module._page_syncs(2) > ${failedBefore}`, 'the refused sync');
    let other = await open(browser, server.origin);
    assert.equal(await call(other, '_page_blob'), 1, 'the stored copy is the last whole sync');
    await other.close();
    await call(page, '_page_store', 3, 1000);
    await page.until('Module._page_syncs(0) === 0', 'generation 3 synced');
    other = await open(browser, server.origin);
    assert.equal(await call(other, '_page_blob'), 3, 'the next sync stores the newest');
    await other.close();

    // A tab closed while a large sync runs: the stored copy is whole, either the old or the new one.
    await call(page, '_page_store', 4, 24 << 20);
    const closedMidSync = await call(page, '_page_syncs', 0);
    await page.close();
    page = await open(browser, server.origin);
    const kept = await call(page, '_page_blob');
    assert.ok(kept === 3 || kept === 4, `a whole store after the tab closed mid-sync (got ${kept})`);
    const files = await page.eval("FS.readdir('/data').filter((f) => f !== '.' && f !== '..')");
    assert.deepEqual(files.filter((f) => /corrupt|\.tmp$/.test(f)), [], `no torn or side file: ${files}`);
    assert.equal(await call(page, '_page_taps'), 2, 'the rest of the store too');
    console.log(`backend page: all checks passed (tab closed ${closedMidSync ? 'during' : 'after'} the large sync; ` +
      `the stored copy is generation ${kept})`);
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
