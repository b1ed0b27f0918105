/*
 * Converts between image files and tightly packed RGBA8 pixels through the stb libraries.
 */
#include "engine/render/image_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine::render {

ImageData loadImage(const std::string& path, std::string& error) {
  ImageData out;
  int channels = 0;
  // The final 4 makes stb expand every format to four channels, so the copy's size below holds
  // whatever `channels` reports.
  stbi_uc* pixels = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
  if (!pixels) {
    error = "cannot read image \"" + path + "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    out.width = out.height = 0;
    return out;
  }
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(out.width) * out.height * 4);
  stbi_image_free(pixels);
  return out;
}

bool writePng(const std::string& path, const ImageData& image) {
  // A buffer of the wrong size would be read past its end; a 2 x 2 image must hold 16 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace engine::render
