// Frames per second of the browser build at the busiest moment of a stage, the measure beside the
// desktop's (bench BM_WindowStageBossFight): the game on its page from the login to stage 1, every
// weapon family's count raised by 3 (the development controls), the first boss on the track; then the
// page's own frame rate over `seconds` of that fight.
//   node FrameRate.js SERVER PAGE_DIR CHROMIUM [SECONDS]
'use strict';
const { Browser, startServer } = require('./Browser');
const { ask, until, loginToHome, startStage1 } = require('./GamePage');

const [serverBinary, pageDir, chromium, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 10);

(async () => {
  const server = await startServer(serverBinary, pageDir);
  const browser = await Browser.launch(chromium, { width: 540, height: 960 });
  try {
    const page = await browser.newPage();
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: "window.corvaneSettings = { dev_controls: '1' };" });
    await page.go(`${server.origin}/`);
    await page.until('Module.firstFrameMs', 'the first frame', 60);
    await loginToHome(page);
    await page.frames(20);
    await startStage1(page);
    await page.frames(30);
    const buffed = await ask(page, 'dev_buffs');
    if (!buffed.done) throw new Error('the development controls are off: no buffs');
    await until(page, 'stage', 'boss', 'the first boss', 300);
    await page.frames(60);
    const counted = await page.eval(`new Promise((resolve) => {
      let n = 0; const start = performance.now();
      const f = (t) => { ++n; if (t - start >= ${seconds * 1000}) resolve({ frames: n, ms: t - start }); else requestAnimationFrame(f); };
      requestAnimationFrame(f);
    })`);
    const stats = await ask(page, 'frame');
    console.log(JSON.stringify({ fps: (counted.frames * 1000) / counted.ms, frames: counted.frames, seconds: counted.ms / 1000,
      drawCalls: stats.drawCalls, objects: stats.objects }));
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
