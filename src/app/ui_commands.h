#pragma once

namespace engine::ui {
class UiSystem;
}

namespace app {

class ScriptRunner;

// `pointer X Y down|move|up`, `tap "PATH"` and `expect text "PATH" "TEXT"`, through the real input path.
void addUiCommands(ScriptRunner& runner, engine::ui::UiSystem& ui);

}  // namespace app
