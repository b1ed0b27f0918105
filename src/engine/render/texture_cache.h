#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>

namespace engine {
class Log;
}

namespace engine::render {

// A drawn behaviour's texture, resolved once: the renderer looks the name up again only when the name
// changes or the GL objects were rebuilt.
struct TextureRef {
  std::string name;
  unsigned id = 0;
  unsigned generation = 0;  // of the renderer's GL objects; 0 never resolved
};

// GL textures by file name under the assets folder, loaded on first use. A file that cannot be read
// is logged once and drawn as plain colour (texture 0).
class TextureCache {
 public:
  explicit TextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
  ~TextureCache() { clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  unsigned get(const std::string& file, Log& log);
  glm::ivec2 size(const std::string& file) const;
  // Deletes every GL texture (the context is going away or was lost).
  void clear();

 private:
  struct Entry {
    unsigned id = 0;
    glm::ivec2 size{0};
  };
  std::string assetsDir_;
  std::map<std::string, Entry> entries_;
};

}  // namespace engine::render
