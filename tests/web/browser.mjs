// Debian's Chromium, headless, driven through the DevTools protocol by puppeteer-core (no browser of
// its own is ever downloaded), and the local server in front of the built page.
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../hosts/web/serve.mjs';

export const CHROMIUM = process.env.RF_CHROMIUM || '/usr/bin/chromium';

export async function launch({ width = 960, height = 640 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'rf-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    // WebGL on the software rasteriser, since there is no GPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=user-gesture-required', `--window-size=${width},${height}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, args, defaultViewport: { width, height, deviceScaleFactor: 1, hasTouch: true },
    userDataDir: profile,
  });
  // Chromium may still be writing its profile as it goes: remove it once the process is gone.
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  };
  return browser;
}

export async function startServer(site, options) {
  const server = await serve(site, 0, options);
  return { server, url: `http://localhost:${server.address().port}/` };
}
