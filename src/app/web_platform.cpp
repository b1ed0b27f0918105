#include "app/web_platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

void flushPersistentFiles() {
#ifdef __EMSCRIPTEN__
  // Module.curbsideSync (web/pre.js) runs one sync at a time and queues one more if a set comes meanwhile.
  EM_ASM({
    if (Module.curbsideSync) Module.curbsideSync();
  });
#endif
}

}  // namespace app
