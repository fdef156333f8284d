// The game's page as a player works it, for the browser tests and measurements: the game's answers
// about where things are (corvane_page_query), taps on its controls, the way to home and into stage 1.
'use strict';

const queryExpr = (query, arg = '') =>
  `JSON.parse(UTF8ToString(Module.ccall('corvane_page_query', 'number', ['string', 'string'], ${JSON.stringify([query, arg])})))`;
const ask = (page, query, arg = '') => page.eval(queryExpr(query, arg));
const pixels = (page, points) => ask(page, 'pixels', points.map(([x, y]) => `${Math.round(x)} ${Math.round(y)}`).join(';'));
// Waits until the answer to `query` has `member` truthy; returns the whole answer.
const until = (page, query, member, what, seconds = 120) =>
  page.until(`(() => { const a = ${queryExpr(query)}; return a[${JSON.stringify(member)}] ? a : null; })()`, what, seconds);

// Waits for a tap target by name (the game says where its controls are) and for its screen to settle
// (half a second, as a player looks before tapping), then taps its centre.
async function tapOn(page, name, what = name) {
  await until(page, 'taps', name, what);
  await page.seconds(0.5);
  const r = (await until(page, 'taps', name, what))[name];
  await page.tap(r.x + r.w / 2, r.y + r.h / 2);
  await page.seconds(1 / 15);
  return r;
}

// From the login to home as a player: agree (ticking the box once), tap to sign in, answer the sign-in
// and real-name dialogs, whatever of these the game shows.
async function loginToHome(page) {
  for (let turn = 0; turn < 40 && !(await ask(page, 'scene')).home; ++turn) {
    const t = await ask(page, 'taps');
    const next = t.agree_tick && !t.agree_tick.on ? 'agree_tick' : ['agree', 'dialog0', 'signin'].find((n) => t[n]);
    if (next) await tapOn(page, next);
    else await page.seconds(0.25);
  }
  await until(page, 'scene', 'home', 'the home screen');
}

// From home into stage 1 as a player: the stage select's start, the prepare screen's free draw, take
// it, start; returns once the stage plays.
async function startStage1(page) {
  await tapOn(page, 'start_stage', 'the stage select\'s start');
  await tapOn(page, 'draw', 'the prepare screen');
  await tapOn(page, 'take', 'the offer');
  await page.seconds(0.5);
  await tapOn(page, 'start', 'the start of the stage');
  await until(page, 'stage', 'playing', 'the stage to play');
}

module.exports = { ask, pixels, until, tapOn, loginToHome, startStage1 };
