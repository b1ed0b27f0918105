// Runs before the game starts: where the assets and the saved progress live in the page's file system.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.CURBSIDE_ASSETS = '/assets';
  // Saved progress: a folder mirrored in IndexedDB, read back before the game opens its store.
  ENV.CURBSIDE_PREFS = '/persist/prefs.db';
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('curbside-persist');
  FS.syncfs(true, function (err) {
    if (err) console.warn('curbside: saved progress could not be read: ' + err);
    removeRunDependency('curbside-persist');
  });
});

// Copies the saved progress out after every commit: one copy at a time, and one more if a commit came
// in while it ran, so the last set always reaches IndexedDB.
(function () {
  var running = false;
  var again = false;
  Module.curbsideSync = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('curbside: progress could not be saved: ' + err);
      else Module.curbsideSaves = (Module.curbsideSaves || 0) + 1;
      if (again) {
        again = false;
        Module.curbsideSync();
      }
    });
  };
})();

// A page that is closed or hidden copies out what it has, in case a copy was still queued.
window.addEventListener('pagehide', function () {
  if (Module.curbsideSync) Module.curbsideSync();
});
