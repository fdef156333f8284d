// Debian's headless chromium driven over its DevTools protocol on a pipe (fd 3 in, fd 4 out), plus the
// game server these tests serve the page from. Node's own modules only.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class Browser {
  // `chromium`: the binary; the profile folder is fresh and removed at close. Options:
  //   gl: 'swiftshader' (default)  headless, drawing with the browser's own software GL
  //       'system'                 a window on an Xvfb of its own (startXvfb), drawing with the
  //                                system's Mesa GL, the rasteriser the desktop build draws with
  //   uncapped: frames as fast as the page draws them, not at the display's rate (for measuring)
  static async launch(chromium, { width = 540, height = 960, gl = 'swiftshader', uncapped = false } = {}) {
    const b = new Browser();
    b.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-chromium-'));
    const common = ['--no-sandbox', '--remote-debugging-pipe', `--user-data-dir=${b.profile}`,
      '--no-first-run', '--no-default-browser-check', '--disable-background-networking'];
    let where;
    const env = { ...process.env };
    if (gl === 'system') {
      b.xvfb = await startXvfb(width + 200, height + 400);
      env.DISPLAY = b.xvfb.display;
      // Software GL is on chromium's block list; a window that is not in front must not be slowed.
      where = ['--use-angle=gl-egl', '--ignore-gpu-blocklist', `--window-size=${width + 100},${height + 300}`,
        '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
        '--disable-background-timer-throttling'];
    } else if (gl === 'swiftshader') {
      where = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', `--window-size=${width},${height}`];
    } else {
      throw new Error(`unknown GL ${gl}: swiftshader or system`);
    }
    const pace = uncapped ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : [];
    b.proc = spawn(chromium, [...common, ...where, ...pace, 'about:blank'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], env });
    b.stderr = '';
    b.proc.stderr.on('data', (d) => { b.stderr = (b.stderr + d).slice(-20000); });
    b.next = 1;
    b.pending = new Map();
    b.listeners = [];
    let buf = Buffer.alloc(0);
    b.proc.stdio[4].on('data', (d) => {
      buf = Buffer.concat([buf, d]);
      let i;
      while ((i = buf.indexOf(0)) >= 0) {
        const msg = JSON.parse(buf.subarray(0, i).toString('utf8'));
        buf = buf.subarray(i + 1);
        if (msg.id && b.pending.has(msg.id)) {
          const { resolve, reject, method } = b.pending.get(msg.id);
          b.pending.delete(msg.id);
          if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
          else resolve(msg.result);
        } else if (msg.method) {
          for (const l of b.listeners) l(msg);
        }
      }
    });
    b.exited = new Promise((resolve) => b.proc.on('exit', resolve));
    b.size = { width, height };
    return b;
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.proc.stdio[3].write(JSON.stringify(msg) + '\0');
    });
  }

  on(listener) { this.listeners.push(listener); }

  // A new tab at about:blank, as a phone's screen (touch, `size`, pixel ratio 1).
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
      { width: this.size.width, height: this.size.height, deviceScaleFactor: 1, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  async close() {
    try { await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 5000))]); } catch (e) { /* gone */ }
    this.proc.kill('SIGKILL');
    await this.exited;
    if (this.xvfb) await this.xvfb.stop();
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.console = [];
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled')
        this.console.push(m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' '));
      if (m.method === 'Runtime.exceptionThrown') this.console.push('exception: ' + JSON.stringify(m.params.exceptionDetails));
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`in page: ${expression}: ${JSON.stringify(r.exceptionDetails)}`);
    return r.result.value;
  }

  async go(url) {
    const loaded = this.waitEvent('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = this.waitEvent('Page.loadEventFired');
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  waitEvent(method) {
    return new Promise((resolve) => {
      const l = (m) => {
        if (m.sessionId === this.sessionId && m.method === method) {
          this.browser.listeners.splice(this.browser.listeners.indexOf(l), 1);
          resolve(m.params);
        }
      };
      this.browser.on(l);
    });
  }

  // Re-evaluates `expression` once per animation frame of the page until it is truthy; throws
  // with `what` after `seconds` of real time (a page that never gets there).
  async until(expression, what, seconds = 60) {
    const r = await this.eval(`new Promise((resolve) => {
      const end = performance.now() + ${seconds * 1000};
      const step = () => {
        let v; try { v = (${expression}); } catch (e) { v = undefined; }
        if (v) resolve(v); else if (performance.now() > end) resolve(null); else requestAnimationFrame(step);
      };
      step();
    })`);
    if (r === null) throw new Error(`timed out waiting for ${what}\n${this.console.slice(-30).join('\n')}`);
    return r;
  }

  // `n` of the page's animation frames.
  frames(n) {
    return this.eval(`new Promise((r) => { let k = ${n}; const f = () => (--k <= 0 ? r(true) : requestAnimationFrame(f)); requestAnimationFrame(f); })`);
  }

  // The page's animation frames for `s` seconds of its clock, and for as many frames as half of that
  // at 60 a second at least: the same wait for the game when frames are uncapped (where a count of
  // frames is over in a moment) and on a slow machine (where a frame may stand for less game time).
  seconds(s) {
    return this.eval(`new Promise((r) => {
      const end = performance.now() + ${s * 1000}; let k = ${Math.max(2, Math.ceil(s * 30))};
      const f = () => (--k <= 0 && performance.now() >= end ? r(true) : requestAnimationFrame(f)); requestAnimationFrame(f); })`);
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  // A finger (or several) on the screen: points are {x, y, id} in CSS pixels.
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id })) });
  }

  async tap(x, y) {
    await this.touch('touchStart', [{ x, y, id: 1 }]);
    await this.touch('touchEnd', []);
  }

  async click(x, y) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
  }

  async key(code, key) {
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', code, key });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', code, key });
  }

  // What a page sees when its tab goes to the background and comes back.
  setHidden(hidden) {
    return this.eval(`(() => {
      Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      return true;
    })()`);
  }

  close() { return this.browser.send('Target.closeTarget', { targetId: this.targetId }); }
}

// An X server of our own in memory (Xvfb), `width` x `height`: {display, stop()}.
async function startXvfb(width, height) {
  const proc = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let err = '';
  proc.stderr.on('data', (d) => { err = (err + d).slice(-4000); });
  const number = await new Promise((resolve, reject) => {
    let out = '';
    proc.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(out.trim());
    });
    proc.on('error', (e) => reject(new Error(`no Xvfb (install xvfb): ${e.message}`)));
    proc.on('exit', (code) => reject(new Error(`Xvfb exited (${code}): ${err}`)));
  });
  const gone = new Promise((r) => proc.on('exit', r));
  return {
    display: `:${number}`,
    async stop() { proc.kill('SIGTERM'); await gone; },
  };
}

// build/corvane-server on loopback with any free ports and a fresh data folder, serving `webDir`.
async function startServer(serverBinary, webDir) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-web-server-'));
  const proc = spawn(serverBinary, ['--host', '127.0.0.1', '--account-port', '0', '--rank-port', '0',
    '--web', webDir, '--web-port', '0', '--data', data], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  const port = await new Promise((resolve, reject) => {
    proc.stdout.on('data', (d) => {
      out += d;
      const m = /web pages from .* on port (\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    proc.stderr.on('data', (d) => { out += d; });
    proc.on('exit', (code) => reject(new Error(`corvane-server exited (${code}): ${out}`)));
  });
  return {
    origin: `http://127.0.0.1:${port}`,
    output: () => out,
    async stop() {
      const gone = new Promise((r) => proc.on('exit', r));
      proc.kill('SIGTERM');
      await gone;
      fs.rmSync(data, { recursive: true, force: true });
    },
  };
}

module.exports = { Browser, Page, startServer, startXvfb };
