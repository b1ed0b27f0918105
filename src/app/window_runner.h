#pragma once
#include <iosfwd>

#include "app/command_line.h"

namespace app {

// Runs the game in a window: SDL events feed the input and the widgets, every frame is drawn and
// shown. With --screenshot the last frame drawn is saved as PNG when the run ends (after --frames,
// a script, or 60 frames when neither is given).
int runWindow(const Options& options, std::ostream& out);

}  // namespace app
