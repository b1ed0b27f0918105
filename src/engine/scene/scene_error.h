#pragma once
#include <string>
#include <vector>

namespace engine {

// One fault in a scene or prefab file: where it is and what was expected.
struct SceneError {
  std::string file;
  std::string path;  // JSON pointer into the file ("/objects/0/children/2"); empty for the whole file
  std::string message;

  // "FILE: PATH: MESSAGE", the form written to the log and by check-scenes.
  std::string text() const { return file + ": " + (path.empty() ? std::string("/") : path) + ": " + message; }
};

using SceneErrors = std::vector<SceneError>;

}  // namespace engine
