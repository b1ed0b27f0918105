#pragma once
#include "app/game.h"

namespace fuzz {

// Every type of the game, registered once for the whole fuzzing run.
inline const engine::TypeRegistry& gameRegistry() {
  static const engine::TypeRegistry r = [] {
    engine::TypeRegistry out;
    app::registerGameTypes(out);
    return out;
  }();
  return r;
}

}  // namespace fuzz
