/*
 * Maps texture names to handles and queues decoded pixels until `takeUploads` moves them into a
 * frame. Handles come from one counter that `clear` does not reset, so a stale handle never comes
 * to mean another texture.
 */
#include "engine/render/texture_cache.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine::render {

unsigned TextureCache::get(const std::string& file, Log& log) {
  if (file.empty()) return 0;
  auto it = entries_.find(file);
  if (it != entries_.end()) return it->second.handle;
  // The entry is made before loading, so a file that fails stays known with handle 0 and is
  // neither read nor logged again until `clear`.
  Entry& e = entries_[file];
  std::string error;
  // Scene data names textures under the assets folder; a name that leaves it opens nothing.
  const auto path = assetFile(assetsDir_, file);
  ImageData img = path ? loadImage(path->string(), error) : ImageData{};
  if (!path) error = "texture \"" + file + "\" is not a file under the assets folder";
  if (img.empty()) {
    log.write(error);
    return 0;
  }
  e.handle = next_++;
  e.size = {img.width, img.height};
  pending_.push_back({e.handle, std::move(img), true});
  return e.handle;
}

unsigned TextureCache::add(ImageData image) {
  const unsigned handle = next_++;
  // One copy is queued for upload and the original is kept for `clear` to send again.
  pending_.push_back({handle, image, false});
  made_.emplace_back(handle, std::move(image));
  return handle;
}

glm::ivec2 TextureCache::size(const std::string& file) const {
  auto it = entries_.find(file);
  // Zero for a name never asked for through `get`, and for a file that failed to load.
  return it == entries_.end() ? glm::ivec2(0) : it->second.size;
}

void TextureCache::clear() {
  entries_.clear();
  // Emptied first, so a made texture still waiting is not queued twice.
  pending_.clear();
  for (const auto& [handle, image] : made_) pending_.push_back({handle, image, false});
}

void TextureCache::takeUploads(std::vector<FramePacket::TextureUpload>& out) {
  for (FramePacket::TextureUpload& u : pending_) out.push_back(std::move(u));
  pending_.clear();
}

}  // namespace engine::render
