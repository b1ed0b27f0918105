#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

// Pixels in RGBA8, rows from the top.
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return rgba.empty(); }
};

// PNG, BMP, JPEG or TGA; empty image and `error` set when the file cannot be read.
ImageData loadImage(const std::string& path, std::string& error);
// False when the file cannot be written.
bool writePng(const std::string& path, const ImageData& image);

}  // namespace engine::render
