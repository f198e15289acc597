// Figures of the web page, printed (nothing is asserted):
//  - frame cost of the same autopilot run (forest, jeep, to 800 m) in the page (wasm) and natively;
//  - the download: every file of the page, as served and gzip-compressed;
//  - time from navigation to the first frame and to the menu's first frame.
//   node tests/web/bench.mjs      (environment as for journey.mjs)
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, startServer } from './browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = process.env.RF_WEB_SITE || join(root, 'build/web/hosts/web/site');
const HOST = process.env.RF_DESKTOP_HOST || join(root, 'build/default/hosts/desktop/ridgefall');
const ASSETS = process.env.RF_ASSETS || join(root, 'build/default/assets');
const METRES = Number(process.env.RF_BENCH_METRES || 800);

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
const mb = (n) => (n / 1048576).toFixed(2);

function native(renderer) {
  const script = '/tmp/rf-web-bench-script.txt';
  writeFileSync(script, `at 0 autopilot on until ${METRES}\n`);
  const store = `/tmp/rf-web-bench-${process.pid}.db`;
  const p = spawnSync(HOST, ['--headless', '--assets', ASSETS, '--store', store, '--frame', '960x640', '--run', '0,0',
    '--renderer', renderer, '--script', script, '--stats'], { encoding: 'utf8', timeout: 600000,
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', ALSOFT_DRIVERS: 'null' } });
  for (const suffix of ['', '-wal', '-shm']) spawnSync('rm', ['-f', store + suffix]);
  if (p.status !== 0) throw new Error(`desktop host exited ${p.status}: ${p.stderr}`);
  const line = p.stdout.trim().split('\n').reverse().find((l) => l.includes('"cpu_ms"'));
  return JSON.parse(line);
}

async function web(browser, url) {
  const page = await browser.newPage();
  await page.goto(`${url}?run=0,0&autopilot=${METRES}&fixedStep=1&frameTimes=1`);
  await page.waitForFunction(() => window.rfPage.events.some((e) => e.event === 'autopilot_run_done'),
    { timeout: 900000, polling: 500 });
  const frameMs = await page.evaluate(() => window.rfPage.frameMs);
  await page.close();
  return frameMs;
}

async function startUp(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.rfPage.firstMenuFrame > 0, { timeout: 120000, polling: 50 });
  const figures = await page.evaluate(() => ({
    started: window.rfPage.startedMs, menu: window.rfPage.firstMenuFrame,
    splashFirst: (window.rfPage.events.find((e) => e.event === 'scene_run') || {}).pageMs,
  }));
  await page.close();
  return figures;
}

async function main() {
  let served = 0, compressed = 0;
  console.log('download (as served / gzip -9):');
  for (const name of readdirSync(SITE).sort()) {
    const bytes = readFileSync(join(SITE, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    served += statSync(join(SITE, name)).size;
    compressed += packed;
    console.log(`  ${name.padEnd(26)} ${mb(bytes.length).padStart(7)} MB  ${mb(packed).padStart(7)} MB`);
  }
  console.log(`  ${'all'.padEnd(26)} ${mb(served).padStart(7)} MB  ${mb(compressed).padStart(7)} MB  (goal <= 10 MB compressed)`);

  const { server, url } = await startServer(SITE);
  const browser = await launch();
  try {
    const times = [];
    for (let i = 0; i < 3; i++) times.push(await startUp(browser, url));
    console.log('navigation to the first frame and to the first menu frame (ms, three loads):');
    for (const t of times) console.log(`  splash scene ${t.splashFirst.toFixed(0)}, menu ${t.menu.toFixed(0)}`);

    const frameMs = await web(browser, url);
    const n = { null: native('null'), gles: native('gles') };
    console.log(`frame cost of the autopilot run to ${METRES} m (forest, jeep), ms per frame:`);
    console.log(`  wasm in Chromium (wall time of the frame on the page's thread, ${frameMs.length} frames): ` +
      `p50 ${percentile(frameMs, 50).toFixed(3)}, p99 ${percentile(frameMs, 99).toFixed(3)}`);
    for (const [name, s] of Object.entries(n)) {
      console.log(`  native, ${name} renderer (thread CPU time, ${s.frames} frames): p50 ${s.cpu_ms.p50.toFixed(3)}, ` +
        `p99 ${s.cpu_ms.p99.toFixed(3)}`);
    }
    console.log(`  wasm / native gles at p50: ${(percentile(frameMs, 50) / n.gles.cpu_ms.p50).toFixed(2)}x (goal <= 2x)`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
