#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/frame_packet.h"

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

// Textures by file name under the assets folder, on the main thread: each file is read once and gets a
// handle (1, 2, ... in the order first asked for), which is what draw lists and the gui's draw data carry.
// The pixels go to the GL side with the next frame (`takeUploads`), where the handle becomes a GL texture.
// A file that cannot be read is logged once and drawn as plain colour (handle 0).
class TextureCache {
 public:
  explicit TextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

  unsigned get(const std::string& file, Log& log);
  // A texture made in memory (the gui's font), kept so that it can be sent again after `clear`.
  unsigned add(ImageData image);
  glm::ivec2 size(const std::string& file) const;
  // Forgets every file (the GL objects are being rebuilt); textures made in memory keep their handles and
  // go again with the next frame.
  void clear();
  // Moves the textures not yet sent into `out`.
  void takeUploads(std::vector<FramePacket::TextureUpload>& out);

 private:
  struct Entry {
    unsigned handle = 0;
    glm::ivec2 size{0};
  };
  std::string assetsDir_;
  std::map<std::string, Entry> entries_;
  std::vector<std::pair<unsigned, ImageData>> made_;  // textures made in memory, by handle
  std::vector<FramePacket::TextureUpload> pending_;
  unsigned next_ = 1;
};

}  // namespace engine::render
