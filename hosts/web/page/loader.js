// The page around the game: downloads the asset package with a progress bar and checks it, opens the
// progress store's folder on IndexedDB, then starts the wasm module (ridgefall.js). Everything that goes
// wrong before the game draws is said on the page, never left as a blank canvas.
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);

  function fatal(message, title = 'Ridgefall cannot start') {
    $('fatal-title').textContent = title;
    $('fatal-text').textContent = message;
    $('fatal').hidden = false;
    $('loading').hidden = true;
    window.rfPage.fatal = message;
  }

  function note(message) {
    $('note').textContent = message;
    $('note').hidden = false;
    window.rfPage.note = message;
  }

  function progress(loaded, total) {
    $('progress').value = total ? loaded / total : 0;
    const mb = (n) => (n / 1048576).toFixed(1);
    $('progress-text').textContent = total ? `Loading ${mb(loaded)} of ${mb(total)} MB` : 'Loading…';
    window.rfPage.progress.push(total ? loaded / total : 0);
  }

  // What a test or a person can read back: how far loading got, what the page said, the store's state.
  window.rfPage = { progress: [], note: '', fatal: '', stopped: false, started: false, firstMenuFrame: 0, events: [], frameMs: [] };

  // --- the store: one SQLite file in /persist, copied to IndexedDB after every commit ----------------
  //
  // One tab at a time owns the saved copy (a Web Lock held while the tab lives). A second tab of the
  // same origin starts from the saved copy and plays, but saves nothing: two tabs writing in turn would
  // each put back a whole file that lacks the other's progress. It says so on the page.
  const store = { mode: 'memory', syncs: 0, failures: 0, syncing: false, again: false };
  window.rfStore = store;

  function syncOut() {
    store.syncing = true;
    FS.syncfs(false, (error) => {
      store.syncing = false;
      if (error) {
        store.failures++;
        note('Progress could not be saved in this browser (' + error + '); the game plays on.');
      } else {
        store.syncs++;
      }
      if (store.again) {
        store.again = false;
        syncOut();
      }
    });
  }

  function storeCommitted() {
    if (store.mode !== 'saved') return;
    if (store.syncing) store.again = true;  // copied again once the copy under way is done
    else syncOut();
  }

  function hasIndexedDb() {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB !== null;
    } catch (e) {
      return false;  // some private modes throw on the very look-up
    }
  }

  function openStore(done) {
    FS.mkdir('/persist');
    const inMemory = (why) => {
      store.mode = 'memory';
      note(why + ' The game plays, but progress is kept only until this tab is closed.');
      done();
    };
    if (!hasIndexedDb()) return inMemory('This browser keeps no saved data for this page (private mode?).');
    const load = (mode) => {
      FS.mount(IDBFS, {}, '/persist');
      FS.syncfs(true, (error) => {
        if (error) {
          FS.unmount('/persist');
          return inMemory('Saved progress cannot be read in this browser (' + error + ').');
        }
        store.mode = mode;
        if (mode === 'copy') {
          note('Ridgefall is already open in another tab: this tab starts from the saved progress but ' +
               'saves nothing. Close the other tab and reload this one to save here.');
        }
        done();
      });
    };
    if (!navigator.locks) return load('saved');
    navigator.locks.request('ridgefall-store', { ifAvailable: true }, (lock) => {
      if (!lock) {
        load('copy');
        return undefined;
      }
      load('saved');
      return new Promise(() => {});  // held until the tab goes away
    });
  }

  // --- the asset package ------------------------------------------------------------------------------

  async function download(url, size) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: the server answered ${response.status} ${response.statusText}`);
    const data = new Uint8Array(size);
    let loaded = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (loaded + value.length > size) throw new Error(`${url} is longer than the ${size} bytes it should have`);
      data.set(value, loaded);
      loaded += value.length;
      progress(loaded, size);
    }
    if (loaded !== size) throw new Error(`${url} has ${loaded} bytes of the ${size} it should have`);
    return data.buffer;
  }

  async function checkSha256(buffer, expected, name) {
    if (!crypto.subtle) return;  // not a secure context: the size check has to do
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
    const hex = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
    if (hex !== expected) throw new Error(`${name} is damaged (its SHA-256 is ${hex}, not ${expected})`);
  }

  function settings() {
    const frame = /^(\d+)x(\d+)$/.exec(query.get('frame') || '960x640');
    const run = /^([0-3]),([0-7])$/.exec(query.get('run') || '');
    return {
      frameWidth: Number(frame ? frame[1] : 960),
      frameHeight: Number(frame ? frame[2] : 640),
      fixedStep: query.get('fixedStep') === '1',
      held: query.get('held') === '1',
      events: true,
      storeSaved: false,
      // The benchmark: straight into a run (?run=LEVEL,VEHICLE), driven by the autopilot to ?autopilot=METRES.
      runLevel: run ? Number(run[1]) : -1,
      runVehicle: run ? Number(run[2]) : -1,
      autopilot: Number(query.get('autopilot') || 0),
      frameTimes: query.get('frameTimes') === '1',
    };
  }

  async function start() {
    if (!window.crossOriginIsolated) {
      return fatal('This page was served without cross-origin isolation (the headers ' +
                   '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp"). ' +
                   'The game streams its terrain on a second thread, which needs them. Serve it with scripts/web.');
    }
    let manifest, packageData;
    try {
      const answer = await fetch('ridgefall.package.json', { cache: 'no-store' });
      if (!answer.ok) throw new Error('ridgefall.package.json: the server answered ' + answer.status);
      manifest = await answer.json();
      packageData = await download(manifest.file, manifest.size);
      await checkSha256(packageData, manifest.sha256, manifest.file);
    } catch (error) {
      return fatal(`The game's asset package could not be loaded: ${error.message}. ` +
                   'Reload the page; if this stays, the copy on the server is damaged.');
    }
    $('progress-text').textContent = 'Starting…';

    const chosen = settings();
    window.Module = {
      canvas: $('canvas'),
      rfSettings: chosen,
      getPreloadedPackage: (name, size) => (size === packageData.byteLength ? packageData : null),
      preRun: [() => {
        Module.addRunDependency('store');
        openStore(() => {
          chosen.storeSaved = store.mode === 'saved';
          Module.removeRunDependency('store');
        });
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      rfStoreCommitted: storeCommitted,
      rfFatal: fatal,
      // The game stopped itself: its packaged files (the page's copy of the server's) are damaged. A page
      // is not installed: the advice to reinstall becomes the page's own.
      rfGameStopped: (message) => {
        const said = message.replace(/ Please reinstall the game\.$/, '');
        fatal(said + ' Reload the page; if this stays, the copy on the server is damaged.', 'Ridgefall has stopped');
        window.rfPage.stopped = true;
      },
      rfStarted: () => {
        window.rfPage.started = true;
        window.rfPage.startedMs = performance.now();
        $('loading').hidden = true;
        $('canvas').focus();
      },
      rfEvent: (line) => {
        const event = JSON.parse(line);
        event.pageMs = performance.now();
        window.rfPage.events.push(event);
        if (!window.rfPage.firstMenuFrame && event.event === 'scene_replaced' && /Menu/.test(event.scene)) {
          window.rfPage.firstMenuFrame = event.pageMs;
        }
      },
      onAbort: (what) => fatal('The game stopped: ' + what),
    };
    const script = document.createElement('script');
    script.src = 'ridgefall.js';
    script.onerror = () => fatal('ridgefall.js could not be loaded from the server.');
    document.body.appendChild(script);
  }

  start();
})();
