#pragma once

namespace app {

class ScriptRunner;

// Script commands of the input, sound and device layers:
//   pointer X Y down|move|up          raw pointer in screen pixels
//   touch ID X Y down|move|up         one finger by id (several fingers at once)
//   expect sound "CLIP"               that clip was played since the script began
//   expect quit true|false            whether the game asked to quit
void addInputCommands(ScriptRunner& runner);

}  // namespace app
