// The browser test of the web page: Debian's Chromium, headless, plays the journey with real DevTools input
// (keys, mouse, touches), and its canvas is compared at fixed moments with the desktop host's screenshots
// of the same script. Then the page's bad cases: a second tab, a damaged package, a damaged file in a
// package that checks out (the game stops itself), no IndexedDB, no cross-origin isolation.
//
//   node tests/web/journey.mjs [--docs]      (--docs also copies the pictures into docs/web/)
// Environment: RF_WEB_SITE (the built page), RF_DESKTOP_HOST and RF_ASSETS (the desktop host and its
// assets), RF_WEB_OUT (where pictures go).
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, startServer } from './browser.mjs';
import { FPS, GamePage } from './gamepage.mjs';
import { differingShare, readPng } from './pictures.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = process.env.RF_WEB_SITE || join(root, 'build/web/hosts/web/site');
const HOST = process.env.RF_DESKTOP_HOST || join(root, 'build/default/hosts/desktop/ridgefall');
const ASSETS = process.env.RF_ASSETS || join(root, 'build/default/assets');
const OUT = process.env.RF_WEB_OUT || join(root, 'build/web/journey');
const W = 960, H = 640;

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' — ' + detail : ''}`);
}

// --- the journey's script: each step is both a web action and a desktop script line ------------------
const SHOWCASE = { x: 480, y: 400 };      // the vehicle or landscape in the middle of the garage
const RIGHT = { x: W * 0.75, y: H / 2 };  // where the pedal keys touch, as the desktop host's do
const SUMMARY_TAP = { x: W / 2, y: H * 0.12 };

const pictures = [];  // { name, time, tolerance }
function steps() {
  const s = [];
  const at = (t, web, desktop) => s.push({ t, web, desktop });
  const shot = (t, name, tolerance = 0.02) => {
    pictures.push({ name, time: t, tolerance });
    at(t, async (g) => {
      await g.runTo(Math.round(t * FPS) + 1);  // the desktop host saves the frame of its time once drawn
      writeFileSync(join(OUT, `${name}-web.png`), await g.canvasPng());
    }, `screenshot ${join(OUT, name + '-desktop.png')}`);
  };
  const tap = (t, p, hold = 0.1) => {
    at(t, (g) => g.page.mouse.move(p.x, p.y).then(() => g.page.mouse.down()), `down ${p.x} ${p.y}`);
    at(t + hold, (g) => g.page.mouse.up(), `up ${p.x} ${p.y}`);
  };
  const press = (t, name) => at(t, (g) => g.press(name), `press ${name}`);

  // 1. load, progress bar, splash, menu
  shot(1.0, 'splash');
  shot(9.4, 'menu');
  // the language switched at the title (kept in the store: a reload must keep it)
  press(10.0, 'flag_en.png');
  // 2. the jeep and the forest, start, and drive with held keys and with touches
  press(10.5, 'menu_play_big_up.png');
  tap(12.5, SHOWCASE);
  shot(14.0, 'garage-landscape');
  tap(14.5, SHOWCASE);
  press(16.5, 'menu_play_big_up.png');
  at(19.0, (g) => g.page.keyboard.down('ArrowRight'), `down ${RIGHT.x} ${RIGHT.y}`);
  at(22.0, (g) => g.page.keyboard.up('ArrowRight'), `up ${RIGHT.x} ${RIGHT.y}`);
  at(22.0, (g) => g.page.touchscreen.touchStart(800, 400), 'down 800 400');
  at(24.0, (g) => g.page.keyboard.down('KeyA'), `down ${W * 0.25} ${H / 2}`);
  at(24.3, (g) => g.page.keyboard.up('KeyA'), `up ${W * 0.25} ${H / 2}`);
  at(25.0, (g) => g.page.touchscreen.touchEnd(), 'up 800 400');
  shot(25.5, 'run');
  // 3. pause opened and left with Esc
  at(26.0, (g) => g.page.keyboard.press('Escape'), 'back');
  shot(27.0, 'pause');
  at(28.0, (g) => g.page.keyboard.press('Escape'), 'back');
  // 4. the tab hidden and shown: the run comes back paused
  at(29.0, (g) => g.setHidden(true), 'background');
  at(30.0, (g) => g.setHidden(false), 'foreground');
  shot(31.0, 'back-paused');
  press(31.5, 'play_btn.png');
  // 5. the WebGL context lost and restored
  at(33.0, (g) => g.loseAndRestoreContext(), 'glcontext');
  shot(34.0, 'after-context-loss');
  // 6. hands off: the run ends when its clock runs out (40 s at most after the last clock picked up)
  return s;
}

async function playWeb(game, list) {
  for (const step of list) {
    await game.runTo(Math.round(step.t * FPS));
    await step.web(game);
  }
}

function runDesktop(lines) {
  const script = join(OUT, 'desktop-script.txt');
  writeFileSync(script, lines.join('\n') + '\n');
  const store = join(OUT, 'desktop-store.db');
  for (const f of [store, store + '-wal', store + '-shm']) rmSync(f, { force: true });
  const p = spawnSync(HOST, ['--headless', '--assets', ASSETS, '--store', store, '--frame', `${W}x${H}`,
    '--events', '--script', script], { encoding: 'utf8', timeout: 300000,
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', ALSOFT_DRIVERS: 'null' } });
  if (p.status !== 0) throw new Error(`desktop host exited ${p.status}: ${p.stderr}`);
  return p.stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

async function journey(browser, url) {
  const game = await GamePage.open(browser, url);
  await game.started();
  const progress = await game.page.evaluate(() => window.rfPage.progress);
  check(progress.length >= 2 && progress.some((v) => v > 0 && v < 1) && progress.at(-1) === 1,
    'the progress bar moved while the package downloaded', `${progress.length} steps`);

  const list = steps();
  await playWeb(game, list);
  const started = await game.events('run_started');
  check(started.length === 1, 'a run started after picking the jeep and the forest');

  // 6. the run ends and the summary shows
  const limit = Math.round(120 * FPS);
  let ended = [];
  while (!ended.length && (await game.frameCount()) < limit) {
    await game.runTo((await game.frameCount()) + 60);
    ended = await game.events('run_ended');
  }
  check(ended.length === 1, 'the run ended', JSON.stringify(ended[0] || {}));
  const summaryTime = Math.ceil((await game.frameCount()) / FPS) + 3;
  // From here the web decides as it goes (how many back presses reach the title); the desktop replays
  // what was done.
  const tail = [];
  const act = async (t, web, desktop) => {
    await game.runTo(Math.round(t * FPS));
    await web(game);
    tail.push({ t, desktop });
  };
  const snap = async (t, name, tolerance) => {
    pictures.push({ name, time: t, tolerance });
    await act(t, async (g) => {
      await g.runTo(Math.round(t * FPS) + 1);
      writeFileSync(join(OUT, `${name}-web.png`), await g.canvasPng());
    }, `screenshot ${join(OUT, name + '-desktop.png')}`);
  };
  await snap(summaryTime, 'summary', 0.1);
  // A tap the summary sees: down on one frame, up on a later one.
  await act(summaryTime + 0.5, (g) => g.page.mouse.move(SUMMARY_TAP.x, SUMMARY_TAP.y).then(() => g.page.mouse.down()),
    `down ${SUMMARY_TAP.x} ${SUMMARY_TAP.y}`);
  await act(summaryTime + 0.6, (g) => g.page.mouse.up(), `up ${SUMMARY_TAP.x} ${SUMMARY_TAP.y}`);
  await game.runToTime(summaryTime + 3);
  const credited = await game.events('run_credited');
  check(credited.length === 1, 'the run was credited once');

  // 7. reload: the record, the coins and the language survive
  await game.storeIdle();
  const keys = ['COINS', '0record', 'active_lang'];
  const before = {};
  for (const k of keys) before[k] = await game.storeValue(k);
  const saved = await game.page.evaluate(() => window.rfStore);
  check(saved.mode === 'saved' && saved.syncs > 0, 'every commit was copied to IndexedDB', JSON.stringify(saved));
  await game.page.reload();
  await game.started();
  const after = {};
  for (const k of keys) after[k] = await game.storeValue(k);
  check(Number(before.COINS) > 0 && Number(before['0record']) > 0 && before.active_lang === '2',
    'the run earned coins and a record, and the language is German', JSON.stringify(before));
  check(JSON.stringify(before) === JSON.stringify(after), 'a reload keeps coins, record and language', JSON.stringify(after));
  await game.runToTime(9.4);
  writeFileSync(join(OUT, 'menu-after-reload-web.png'), await game.canvasPng());
  check(game.problems.length === 0, 'no page errors', game.problems.join('; '));

  // The same script on the desktop host, and the pictures side by side.
  const lines = [...list, ...tail].map((s) => `at ${s.t.toFixed(1)} ${s.desktop}`);
  lines.push(`at ${summaryTime + 3} quit`);
  const events = runDesktop(lines);
  const desktopEnd = events.find((e) => e.event === 'run_ended');
  console.log(`     run ended: web ${JSON.stringify(ended[0])}, desktop ${JSON.stringify(desktopEnd)}`);
  const figures = [];
  for (const p of pictures) {
    const web = readPng(readFileSync(join(OUT, `${p.name}-web.png`)));
    const desktop = readPng(readFileSync(join(OUT, `${p.name}-desktop.png`)));
    const share = differingShare(web, desktop);
    figures.push({ ...p, share });
    check(share <= p.tolerance, `${p.name} at ${p.time} s looks as on the desktop`,
      `${(share * 100).toFixed(2)}% of pixels differ (allowed ${(p.tolerance * 100).toFixed(0)}%)`);
  }
  await game.page.close();
  return figures;
}

// --- the page's bad cases ----------------------------------------------------------------------------

// A closed tab's Web Lock goes a moment after the tab: wait until the origin holds none.
async function locksReleased(browser, url) {
  const page = await browser.newPage();
  await page.goto(url + 'ridgefall.package.json');
  await page.waitForFunction(async () => (await navigator.locks.query()).held.length === 0,
    { polling: 100, timeout: 20000 });
  await page.close();
}

async function secondTab(browser, url) {
  await locksReleased(browser, url);
  const first = await GamePage.open(browser, url);
  await first.started();
  const coins = await first.storeValue('COINS');
  const second = await GamePage.open(browser, url);
  await second.started();
  const state = await second.page.evaluate(() => ({ mode: window.rfStore.mode, note: window.rfPage.note,
    shown: !document.getElementById('note').hidden }));
  check(state.mode === 'copy' && state.shown && /another tab/.test(state.note),
    'a second tab says it saves nothing', state.note);
  check((await second.storeValue('COINS')) === coins, 'the second tab starts from the saved progress');
  // The second tab switches the language; the saved copy must not change.
  await second.runToTime(9.6);
  await second.press('flag_de.png').catch(() => second.press('flag_en.png'));
  await second.runToTime(10);
  const syncs = await second.page.evaluate(() => window.rfStore.syncs);
  check(syncs === 0, 'the second tab wrote nothing to IndexedDB');
  const lang = await first.storeValue('active_lang');
  await second.page.close();
  await first.page.close();
  await locksReleased(browser, url);
  const third = await GamePage.open(browser, url);
  await third.started();
  check((await third.page.evaluate(() => window.rfStore.mode)) === 'saved', 'with the other tabs gone, a new tab saves');
  check((await third.storeValue('active_lang')) === lang && (await third.storeValue('COINS')) === coins,
    'the saved progress is the first tab\'s');
  await third.page.close();
}

async function damagedPackage(browser, url) {
  for (const [what, damage] of [['a flipped byte', (b) => { b[b.length >> 1] ^= 0x40; return b; }],
                                 ['a cut-off download', (b) => b.subarray(0, b.length - 1000)]]) {
    const game = await GamePage.open(browser, url, {
      before: async (page) => {
        await page.setRequestInterception(true);
        page.on('request', async (request) => {
          if (!request.url().endsWith('/ridgefall.data')) return request.continue();
          const body = damage(Buffer.from(readFileSync(join(SITE, 'ridgefall.data'))));
          request.respond({ status: 200, contentType: 'application/octet-stream', body,
            headers: { 'Cross-Origin-Resource-Policy': 'same-origin' } });
        });
      },
    });
    await game.waitFor(() => window.rfPage.fatal);
    const shown = await game.page.evaluate(() => ({ text: document.getElementById('fatal').innerText,
      visible: !document.getElementById('fatal').hidden, started: window.rfPage.started }));
    check(shown.visible && !shown.started && /asset package/.test(shown.text) && /damaged|bytes/.test(shown.text),
      `${what} in the asset package is said on the page`, shown.text.replace(/\s+/g, ' ').slice(0, 160));
    await game.page.close();
  }
}

// The package as the server built it, but with one packaged file garbled in place and a manifest that
// vouches for the result: the page starts, and the game stops itself when it cannot build its menu.
async function damagedFileInPackage(browser, url) {
  const file = 'levels/menu.json';
  const js = readFileSync(join(SITE, 'ridgefall.js'), 'utf8');
  const at = new RegExp(`"filename": ?"/assets/${file}", ?"start": ?(\\d+), ?"end": ?(\\d+)`).exec(js);
  if (!at) throw new Error(`${file} is not in the package's file list`);
  const body = Buffer.from(readFileSync(join(SITE, 'ridgefall.data')));
  for (let i = Number(at[1]); i < Math.min(Number(at[1]) + 64, Number(at[2])); i++) body[i] ^= 0x5a;
  const manifest = JSON.parse(readFileSync(join(SITE, 'ridgefall.package.json'), 'utf8'));
  manifest.sha256 = createHash('sha256').update(body).digest('hex');
  const game = await GamePage.open(browser, url, {
    before: async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        const headers = { 'Cross-Origin-Resource-Policy': 'same-origin' };
        if (request.url().endsWith('/ridgefall.data')) {
          return request.respond({ status: 200, contentType: 'application/octet-stream', body, headers });
        }
        if (request.url().endsWith('/ridgefall.package.json')) {
          return request.respond({ status: 200, contentType: 'application/json', body: JSON.stringify(manifest), headers });
        }
        return request.continue();
      });
    },
  });
  await game.started();
  // The splash gives way to the menu after about 4 s; the menu cannot be built.
  for (let t = 1; t <= 12 && !(await game.page.evaluate(() => window.rfPage.stopped)); t++) await game.runToTime(t);
  const shown = await game.page.evaluate(() => ({ text: document.getElementById('fatal').innerText,
    visible: !document.getElementById('fatal').hidden, stopped: window.rfPage.stopped }));
  check(shown.visible && shown.stopped && /has stopped/.test(shown.text) && shown.text.includes(file) &&
        /damaged/.test(shown.text), `a damaged ${file} stops the game with a message naming it on the page`,
        shown.text.replace(/\s+/g, ' ').slice(0, 200));
  await game.page.screenshot({ path: join(OUT, 'fatal-stop-web.png') });
  const answers = (await game.events('platform_answer')).filter((e) => e.method === 'nativeShowFatalError');
  check(answers.length === 1 && (await game.events('fatal_error')).length === 1,
    'the fatal stop is answered once', JSON.stringify(answers));
  const frames = await game.frameCount();
  await game.runTo(frames + 30);
  await new Promise((resolve) => setTimeout(resolve, 300));  // the page's own loop has its chance too
  check((await game.frameCount()) === frames, 'no frame runs after the stop', `${frames} -> ${await game.frameCount()}`);
  await game.page.close();
}

async function noIndexedDb(browser, url) {
  const game = await GamePage.open(browser, url, {
    before: (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });
    }),
  });
  await game.started();
  const state = await game.page.evaluate(() => ({ mode: window.rfStore.mode, note: window.rfPage.note,
    shown: !document.getElementById('note').hidden }));
  check(state.mode === 'memory' && state.shown && /only until this tab is closed/.test(state.note),
    'without IndexedDB the page plays in memory and says so', state.note);
  await game.runToTime(9.6);
  await game.press('menu_play_big_up.png');
  await game.runToTime(10.5);
  check((await game.events('scene_pushed')).length + (await game.events('scene_replaced')).length > 0,
    'the game plays on without IndexedDB');
  await game.page.close();
}

async function notIsolated(browser) {
  const { server, url } = await startServer(SITE, { isolate: false });
  const game = await GamePage.open(browser, url);
  await game.waitFor(() => window.rfPage.fatal);
  const text = await game.page.evaluate(() => document.getElementById('fatal').innerText);
  check(/cross-origin isolation/.test(text), 'served without the isolation headers, the page says why it cannot start');
  await game.page.close();
  server.close();
}

async function main() {
  mkdirSync(OUT, { recursive: true });
  for (const [what, path] of [['the built page', join(SITE, 'ridgefall.wasm')], ['the desktop host', HOST]]) {
    if (!existsSync(path)) throw new Error(`${what} is missing: ${path}`);
  }
  const { server, url } = await startServer(SITE);
  const browser = await launch({ width: W, height: H });
  let figures = [];
  try {
    figures = await journey(browser, url);
    await secondTab(browser, url);
    await damagedPackage(browser, url);
    await damagedFileInPackage(browser, url);
    await noIndexedDb(browser, url);
    await notIsolated(browser);
  } finally {
    await browser.close();
    server.close();
  }
  writeFileSync(join(OUT, 'figures.json'), JSON.stringify(figures, null, 2));
  if (process.argv.includes('--docs')) {
    const docs = join(root, 'docs/web');
    mkdirSync(docs, { recursive: true });
    for (const p of figures) {
      for (const side of ['web', 'desktop']) copyFileSync(join(OUT, `${p.name}-${side}.png`), join(docs, `${p.name}-${side}.png`));
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
