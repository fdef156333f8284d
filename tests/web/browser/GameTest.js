// The game in a real browser, served by our server on loopback, played as a player on a phone:
//   node GameTest.js SERVER PAGE_DIR CHROMIUM SCREENSHOT_DIR
// The login dialog's pixels; the agreement, the sign-in and the real-name check by taps, to home; stage 1
// from the stage select and the prepare screen, drawn with the avatar and a monster ahead, won (by the
// development controls' win button once it has earned coins) and home; then a reload finds the profile
// with stage 2 unlocked and the coins won. Prints what the page weighs as transferred and when
// its first frame came.
'use strict';
const assert = require('assert/strict');
const path = require('path');
const { Browser, startServer } = require('./Browser');

const [serverBinary, pageDir, chromium, shots] = process.argv.slice(2);
const W = 540, H = 960;
const MAX_DOWNLOAD = 20 * 1024 * 1024;

const { ask, pixels, until, tapOn, loginToHome, startStage1 } = require('./GamePage');

// The same hue: the colours point the same way (brightness aside) and the pixel is not black.
function sameHue(p, c, minCos = 0.97) {
  const ab = p[0] * c[0] + p[1] * c[1] + p[2] * c[2];
  const aa = p[0] * p[0] + p[1] * p[1] + p[2] * p[2], bb = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
  return aa > 300 && bb > 0 && ab / Math.sqrt(aa * bb) >= minCos;
}

let pageLog = [];
(async () => {
  const server = await startServer(serverBinary, pageDir);
  const browser = await Browser.launch(chromium, { width: W, height: H });
  try {
    const page = await browser.newPage();
    pageLog = page.console;
    // The development controls: the stage's win button settles stage 1 without its whole fight.
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: "window.corvaneSettings = { dev_controls: '1' };" });
    // What the page costs to download, as transferred (compressed by the server where it can be).
    await page.send('Network.enable');
    let transferred = 0;
    const files = [];
    browser.on((m) => {
      if (m.sessionId === page.sessionId && m.method === 'Network.loadingFinished') transferred += m.params.encodedDataLength;
      if (m.sessionId === page.sessionId && m.method === 'Network.responseReceived')
        files.push(`${m.params.response.url.replace(server.origin, '')} ${m.params.response.headers['Content-Encoding'] || m.params.response.headers['content-encoding'] || 'identity'}`);
    });
    await page.go(`${server.origin}/`);
    const firstFrameMs = await page.until('Module.firstFrameMs', 'the first frame', 60);
    console.log(`first frame ${(firstFrameMs / 1000).toFixed(2)} s after navigation; downloaded ${(transferred / 1048576).toFixed(2)} MB as transferred: ${files.join(', ')}`);
    assert.ok(transferred > 0 && transferred <= MAX_DOWNLOAD, `the page weighs ${transferred} bytes`);

    // The login dialog: its light panel around the centre, the title art's dark sky above it.
    const tick = (await until(page, 'taps', 'agree_tick', 'the agreement dialog')).agree_tick;
    await page.frames(30);
    await page.screenshot(path.join(shots, 'web-login.png'));
    const [panelLeft, panelRight, sky] = await pixels(page, [[W * 0.15, tick.y - 20], [W * 0.85, tick.y + tick.h + 20], [W / 2, 40]]);
    // The framed light sheet: bright and near grey, whatever its shading.
    for (const p of [panelLeft, panelRight])
      assert.ok(Math.min(...p) > 160 && Math.max(...p) - Math.min(...p) < 40, `dialog panel pixel ${p}`);
    assert.ok(sky[0] + sky[1] + sky[2] < 250, `night sky above the dialog: ${sky}`);
    // The tick box, grey before the tap.
    const [box] = await pixels(page, [[tick.x + tick.w / 2, tick.y + tick.h / 2]]);

    // The agreement, the sign-in, the account choice and the real-name check, by taps.
    await tapOn(page, 'agree_tick');
    const [ticked] = await pixels(page, [[tick.x + tick.w / 2, tick.y + tick.h / 2]]);
    assert.notDeepEqual(ticked, box, 'the tick box shows its tick');
    await tapOn(page, 'agree');
    await tapOn(page, 'signin', 'the sign-in tap area');
    await tapOn(page, 'dialog0', 'the sign-in dialog');
    await page.frames(10);
    await page.screenshot(path.join(shots, 'web-real-name.png'));
    await tapOn(page, 'dialog0', 'the real-name dialog');
    await until(page, 'scene', 'home', 'the home screen');
    await page.frames(40);
    await page.screenshot(path.join(shots, 'web-home.png'));
    const before = await ask(page, 'profile');
    assert.ok(before.loaded && before.name, `a signed-in profile: ${JSON.stringify(before)}`);

    // Stage 1 from the stage select and the prepare screen: the free draw, take it, start.
    await startStage1(page);
    const stage = await until(page, 'stage', 'monster', 'a monster ahead');
    const [sleeve, cape, ...body] = await pixels(page, [stage.sleeve, stage.cape,
      ...[-4, -2, 0, 2, 4].flatMap((dy) => [-4, -2, 0, 2, 4].map((dx) => [stage.monster[0] + dx, stage.monster[1] + dy]))]);
    await page.screenshot(path.join(shots, 'web-stage.png'));
    assert.ok(sameHue(sleeve, [0x2f, 0x6f, 0xd8]), `the avatar's blue sleeve at ${stage.sleeve}: ${sleeve}`);
    assert.ok(sameHue(cape, [0xb8, 0x32, 0x32]), `the avatar's red cape at ${stage.cape}: ${cape}`);
    const own = body.filter((p) => stage.monsterColours.some((c) => sameHue(p, c.map((v) => v * 255), 0.985))).length;
    assert.ok(own >= body.length / 2, `the monster in its own colours at ${stage.monster}: ${own} of ${body.length}`);

    // Stage 1 won, once it has earned coins (the development controls' win button stands for the rest of
    // the fight), and home from the win screen: stage 2 unlocked and the coins paid, in one stored change.
    await until(page, 'stage', 'coins', 'coins earned in stage 1');
    await tapOn(page, 'win', 'the stage\'s win button');
    await until(page, 'stage', 'won', 'stage 1 won');
    await until(page, 'taps', 'win_home', 'the win screen');
    await page.seconds(0.5);
    await page.screenshot(path.join(shots, 'web-win.png'));
    const won = await ask(page, 'stage');  // what the win screen paid: the stage's coins
    await tapOn(page, 'win_home', 'the win screen');
    await until(page, 'scene', 'home', 'the home screen after the win');
    await page.frames(40);
    await page.screenshot(path.join(shots, 'web-home-after-win.png'));
    const stored = await ask(page, 'profile');
    assert.equal(stored.unlockLevel, 2, 'stage 2 unlocked by the win');
    assert.ok(won.coins > 0 && stored.coins === before.coins + won.coins,
      `the coins won: ${before.coins} + ${won.coins} = ${stored.coins}`);

    // A reload finds that profile: the player, the unlocked stage and the coins won.
    await page.frames(30);  // the store's last sync
    await page.reload();
    await page.until('Module.firstFrameMs', 'the reloaded page', 60);
    await loginToHome(page);
    await page.frames(40);
    await page.screenshot(path.join(shots, 'web-home-reloaded.png'));
    const after = await ask(page, 'profile');
    assert.equal(after.name, stored.name, 'the same player');
    assert.equal(after.unlockLevel, 2, 'the unlocked stage kept');
    assert.equal(after.level, stored.level);
    assert.equal(after.coins, stored.coins, 'the coins won kept');
    console.log(`game page: all checks passed (${after.name}, stage ${after.unlockLevel} unlocked, level ${after.level})`);
  } catch (e) {
    if (process.env.CORVANE_WEB_TEST_LOG) console.error(pageLog.join('\n'));
    throw e;
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
