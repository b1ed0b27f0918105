#pragma once

namespace app {

// The browser keeps files in memory and mirrors a folder of them in IndexedDB (web/pre.js mounts it);
// this starts copying that folder out, so a set that returned survives a reload. Elsewhere it does nothing.
void flushPersistentFiles();

}  // namespace app
