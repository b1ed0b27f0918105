// The browser build played as a player would, in headless Chromium with software WebGL 2: the page loads,
// tap to play, through the menus into Level1, drive with the on-screen accelerator, reload, and the
// progress of the first visit is still there.
//   node tests/web/smoke.js BUILD_WEB_DIR SCREENSHOT.png
// Positions are those of the 800 x 480 layout at 1280 x 720 (scale 1.5).
'use strict';
const { launch, sleep } = require('./cdp.js');
const { serve } = require('./serve.js');

const [dir, shot] = process.argv.slice(2);
const taps = {
  tapToPlay: [640, 545],
  play: [640, 276],
  showroomNext: [1120, 642],
  level1: [112, 345],
  objectiveOk: [640, 497],
  accelerator: [1173, 590],
  adClose: [1229, 51],
};

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log('ok: ' + what);
}

async function openGame(s, url) {
  const start = Date.now();
  const from = s.console.length;
  await s.send('Page.navigate', { url });
  await s.waitFor('scene "Splash" started', 30, from);
  const firstFrame = (Date.now() - start) / 1000;
  await s.waitFor('scene "MainMenu" started', 30, from);
  await sleep(500);
  return firstFrame;
}

// Taps until a console line shows the tap was taken: screens switch after a loading overlay whose length
// is counted in frames, so a slow software renderer takes longer than a phone.
async function tapUntil(s, at, text, seconds = 60) {
  const from = s.console.length;
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    await s.tap(...at);
    try {
      return await s.waitFor(text, 1.5, from);
    } catch (e) {
      // not yet: the screen is still switching
    }
  }
  throw new Error(`tapping at ${at} never gave "${text}"; last lines:\n` + s.console.slice(-15).join('\n'));
}

// A full-screen house ad may follow a menu step; its close button shows after a few seconds.
async function closeAd(s, from) {
  await sleep(1500);
  if (!s.console.slice(from).some((l) => l.includes('on screen'))) return;
  await tapUntil(s, taps.adClose, ' closed', 30);
}

async function clip(s) {
  const r = await s.send('Page.captureScreenshot', {
    format: 'png', clip: { x: 0, y: 80, width: 1280, height: 360, scale: 1 },
  });
  return r.data;
}

async function run(port) {
  const s = await launch();
  try {
    await s.send('Runtime.enable');
    await s.send('Page.enable');
    await s.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: true });
    await s.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const url = `http://127.0.0.1:${port}/curbside.html`;

    const firstFrame = await openGame(s, url);
    console.log(`first frame after ${firstFrame.toFixed(2)} s`);
    check(firstFrame < 15, 'the splash scene starts');

    await s.tap(...taps.tapToPlay);
    let from = s.console.length;
    await tapUntil(s, taps.play, 'ads: show interstitial');
    await closeAd(s, from);
    from = s.console.length;
    await tapUntil(s, taps.showroomNext, 'ads: show second-network interstitial');
    await closeAd(s, from);
    await tapUntil(s, taps.level1, 'scene "Level1" started');
    check(true, 'tap to play and the menus lead into Level1');
    await sleep(1000);
    await s.tap(...taps.objectiveOk);
    await sleep(1500);
    const before = await clip(s);
    await s.touch('touchStart', ...taps.accelerator);
    await sleep(2500);
    const after = await clip(s);
    await s.screenshot(shot);
    await s.touch('touchEnd', ...taps.accelerator);
    check(before !== after, 'holding the on-screen accelerator drives the vehicle (the view moves)');

    // The store is written after every set and copied to IndexedDB; a reload reads it back.
    const saves = await s.eval('Module.curbsideSaves || 0');
    check(saves > 0, `progress was copied to the browser's storage (${saves} times)`);
    await sleep(1000);
    await openGame(s, url);
    const stored = await s.eval(`(function () {
      try { return new TextDecoder('latin1').decode(FS.readFile('/persist/prefs.db')); } catch (e) { return ''; }
    })()`);
    const walStored = await s.eval(`(function () {
      try { return new TextDecoder('latin1').decode(FS.readFile('/persist/prefs.db-wal')); } catch (e) { return ''; }
    })()`);
    check((stored + walStored).includes('Vehicle1'), 'after a reload the store holds the first visit\'s progress');
    const errors = s.console.filter((l) => /exception:|cannot be saved|could not be read|Aborted/.test(l));
    check(errors.length === 0, 'no errors on the console' + (errors.length ? ':\n' + errors.join('\n') : ''));
  } catch (e) {
    console.log('console:\n' + s.console.slice(-40).join('\n'));
    throw e;
  } finally {
    await s.close();
  }
}

const server = serve(dir, 0, (port) => {
  run(port).then(
    () => {
      console.log('web smoke test passed');
      server.close();
    },
    (e) => {
      console.error('web smoke test failed: ' + e.message);
      server.close();
      process.exit(1);
    },
  );
});
