#include "engine/render/texture_cache.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/image_file.h"

namespace engine::render {

unsigned TextureCache::get(const std::string& file, Log& log) {
  if (file.empty()) return 0;
  auto it = entries_.find(file);
  if (it != entries_.end()) return it->second.id;
  Entry& e = entries_[file];
  std::string error;
  // Scene data names textures under the assets folder; a name that leaves it opens nothing.
  const auto path = assetFile(assetsDir_, file);
  const ImageData img = path ? loadImage(path->string(), error) : ImageData{};
  if (!path) error = "texture \"" + file + "\" is not a file under the assets folder";
  if (img.empty()) {
    log.write(error);
    return 0;
  }
  glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  e.size = {img.width, img.height};
  return e.id;
}

glm::ivec2 TextureCache::size(const std::string& file) const {
  auto it = entries_.find(file);
  return it == entries_.end() ? glm::ivec2(0) : it->second.size;
}

void TextureCache::clear() {
  for (auto& [name, e] : entries_)
    if (e.id) glDeleteTextures(1, &e.id);
  entries_.clear();
}

}  // namespace engine::render
