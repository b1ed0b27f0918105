#pragma once
#include <iosfwd>

#include "app/command_line.h"

namespace app {

// Runs the game without a window at a fixed real frame time, for a frame count or a script.
int runHeadless(const Options& options, std::ostream& out);
// `curbside check-scenes [DIR]`: every scene and prefab of DIR (default: the assets folder); 1 on errors.
int runCheckScenes(const Options& options, std::ostream& out);
// The script language, one command a line, from the commands a script run has (for --help).
void printScriptLanguage(std::ostream& out);

}  // namespace app
