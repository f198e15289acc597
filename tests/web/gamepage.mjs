// One tab of the game page under test: loads it with the clock held (every frame 1/60 s, run only when
// the test says), so that real DevTools input lands between the same frames as a desktop script's.
export const FPS = 60;

export class GamePage {
  constructor(page, url) {
    this.page = page;
    this.url = url;
    this.problems = [];
    page.on('pageerror', (error) => this.problems.push('page error: ' + error.message));
  }

  static async open(browser, url, { query = 'fixedStep=1&held=1', before } = {}) {
    const page = await browser.newPage();
    const game = new GamePage(page, url);
    if (before) await before(page);
    await page.goto(`${url}?${query}`);
    return game;
  }

  async waitFor(fn, arg, timeout = 60000) {
    await this.page.waitForFunction(fn, { timeout, polling: 50 }, arg);
  }

  async started() {
    await this.waitFor(() => window.rfPage.started || window.rfPage.fatal);
    const fatal = await this.page.evaluate(() => window.rfPage.fatal);
    if (fatal) throw new Error('the page did not start: ' + fatal);
  }

  frameCount() {
    return this.page.evaluate(() => Module._rf_web_frame_count());
  }

  // Runs frames until `frames` have been run since start-up (a time of T s is frame T * 60).
  async runTo(frames) {
    const now = await this.frameCount();
    if (frames < now) throw new Error(`frame ${frames} is already past (at ${now})`);
    // In slices, so that the page's own tasks (IndexedDB copies, events) get their turn.
    for (let at = now; at < frames;) {
      const step = Math.min(30, frames - at);
      await this.page.evaluate((n) => Module._rf_web_frames(n), step);
      at += step;
    }
  }

  async runToTime(seconds) {
    await this.runTo(Math.round(seconds * FPS));
  }

  // Where a menu item showing that frame is, in CSS pixels; null when none is on screen.
  async item(frameName) {
    const at = await this.page.evaluate((name) => {
      const x = Module.ccall('rf_web_item_css', 'number', ['string', 'number'], [name, 0]);
      const y = Module.ccall('rf_web_item_css', 'number', ['string', 'number'], [name, 1]);
      return x < 0 ? null : { x, y };
    }, frameName);
    return at;
  }

  async press(frameName) {
    const at = await this.item(frameName);
    if (!at) throw new Error(`no menu item showing ${frameName} at frame ${await this.frameCount()}`);
    await this.page.mouse.click(at.x, at.y);
  }

  // The canvas as it is now, as PNG bytes.
  async canvasPng() {
    const url = await this.page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    return Buffer.from(url.split(',')[1], 'base64');
  }

  events(name) {
    return this.page.evaluate((n) => window.rfPage.events.filter((e) => !n || e.event === n), name);
  }

  storeValue(key) {
    return this.page.evaluate((k) => Module.ccall('rf_web_store_value', 'string', ['string'], [k]), key);
  }

  // As a browser does when the tab is hidden or shown: document.hidden changes, then visibilitychange.
  async setHidden(hidden) {
    await this.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }

  // The WebGL context taken away and given back, through WEBGL_lose_context.
  async loseAndRestoreContext() {
    await this.page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl');
      window.rfLoseContext = gl.getExtension('WEBGL_lose_context');
      window.rfLoseContext.loseContext();
    });
    await this.waitFor(() => window.rfPage.events.some((e) => e.event === 'gl_context_lost'));
    await this.page.evaluate(() => window.rfLoseContext.restoreContext());
    await this.waitFor(() => window.rfPage.events.some((e) => e.event === 'gl_context_recreated'));
  }

  async storeIdle() {
    await this.waitFor(() => !window.rfStore.syncing && !window.rfStore.again);
  }
}
