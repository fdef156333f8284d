// Frames per second of the browser build at the busiest moment of a stage, the measure beside the
// desktop's (bench BM_WindowStageBossFight, which scripts/web-fps.sh runs alternately with this): the
// game on its page from the login to stage 1, every weapon family's count raised by 3 (the development
// controls), the first boss on the track, 60 frames on; then the page's frames over FRAMES frames (or
// SECONDS of real time), each advancing the game by 1/60 s as the desktop benchmark's do.
//   node FrameRate.js SERVER PAGE_DIR CHROMIUM [SECONDS] [--frames N] [--gl swiftshader|system] [--uncapped]
//                     [--profile FILE.cpuprofile]
// --gl system draws with the system's Mesa GL in a window on an Xvfb of its own; swiftshader (the
// default) is headless with the browser's own software GL. --uncapped lifts the display's rate.
// --profile writes the page's processor profile over the counted frames (DevTools' format; the
// WebAssembly's functions have names when linked with --profiling-funcs) and prints its heaviest.
// Prints one line of JSON: fps, frames, seconds, the page's GL and the frame's draw calls.
'use strict';
const { Browser, startServer } = require('./Browser');
const { ask, until, loginToHome, startStage1 } = require('./GamePage');

const W = 540, H = 960;
const args = process.argv.slice(2);
const options = { frames: 0, gl: 'swiftshader', uncapped: false, profile: '' };
const positional = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--frames') options.frames = Number(args[++i]);
  else if (args[i] === '--gl') options.gl = args[++i];
  else if (args[i] === '--uncapped') options.uncapped = true;
  else if (args[i] === '--profile') options.profile = args[++i];
  else positional.push(args[i]);
}
const [serverBinary, pageDir, chromium, secondsText] = positional;
const seconds = Number(secondsText || 10);
if (!chromium || !(options.frames >= 0) || !(seconds > 0)) {
  console.error('usage: node FrameRate.js SERVER PAGE_DIR CHROMIUM [SECONDS] [--frames N] [--gl swiftshader|system] [--uncapped]');
  process.exit(2);
}

// The functions that took the most samples themselves, with their share, on stderr.
function printHeaviest(profile, count = 25) {
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  for (const id of profile.samples) {
    const f = byId.get(id).callFrame;
    const name = `${f.functionName || '(anonymous)'} ${f.url ? f.url.replace(/^.*\//, '') : ''}`.trim();
    self.set(name, (self.get(name) || 0) + 1);
  }
  const total = profile.samples.length;
  for (const [name, n] of [...self].sort((a, b) => b[1] - a[1]).slice(0, count))
    console.error(`${((100 * n) / total).toFixed(1).padStart(5)} %  ${name}`);
}

(async () => {
  const server = await startServer(serverBinary, pageDir);
  const browser = await Browser.launch(chromium, { width: W, height: H, gl: options.gl, uncapped: options.uncapped });
  try {
    const page = await browser.newPage();
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: "window.corvaneSettings = { dev_controls: '1' };" });
    await page.go(`${server.origin}/`);
    await page.until('Module.firstFrameMs', 'the first frame', 60);
    await loginToHome(page);
    await page.seconds(1 / 3);
    await startStage1(page);
    await page.seconds(0.5);
    const buffed = await ask(page, 'dev_buffs');
    if (!buffed.done) throw new Error('the development controls are off: no buffs');
    await until(page, 'stage', 'boss', 'the first boss', 300);
    // From here the game's time goes by frames, not the clock: the same fight whatever the rate.
    await ask(page, 'fixed_step', String(1 / 60));
    await page.frames(60);
    const gl = await page.eval(`(() => {
      const g = document.createElement('canvas').getContext('webgl2');
      const e = g && g.getExtension('WEBGL_debug_renderer_info');
      return g ? g.getParameter(e ? e.UNMASKED_RENDERER_WEBGL : g.RENDERER) : 'no WebGL 2';
    })()`);
    const size = await page.eval('[Module.canvas.width, Module.canvas.height]');
    if (options.profile) {
      await page.send('Profiler.enable');
      await page.send('Profiler.setSamplingInterval', { interval: 200 });
      await page.send('Profiler.start');
    }
    const counted = await page.eval(`new Promise((resolve) => {
      let n = 0; const start = performance.now();
      const f = (t) => {
        ++n;
        if (${options.frames} > 0 ? n >= ${options.frames} : t - start >= ${seconds * 1000}) resolve({ frames: n, ms: t - start });
        else requestAnimationFrame(f);
      };
      requestAnimationFrame(f);
    })`);
    if (options.profile) {
      const { profile } = await page.send('Profiler.stop');
      require('fs').writeFileSync(options.profile, JSON.stringify(profile));
      printHeaviest(profile);
    }
    const stats = await ask(page, 'frame');
    console.log(JSON.stringify({ fps: (counted.frames * 1000) / counted.ms, frames: counted.frames, seconds: counted.ms / 1000,
      gl, uncapped: options.uncapped, width: size[0], height: size[1], drawCalls: stats.drawCalls, objects: stats.objects }));
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
