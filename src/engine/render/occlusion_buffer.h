#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine::render {

// A coarse depth picture of the solid boxes a perspective camera draws (buildings, walls), so that what
// lies wholly behind them can be left out without changing a pixel. Each cell of 8 x 8 pixels keeps the
// nearest "farthest depth" of the boxes whose outline covers the whole cell; a world box is hidden when
// every cell it may touch holds a box that is nearer than all of it, by more than the depth buffer can
// tell apart. Only wholly covered cells and whole boxes count, so a hidden box would have failed the
// depth test at every pixel: the frame is the same with or without it.
class OcclusionBuffer {
 public:
  // Starts a view: `vp` maps world to clip space, `pixels` is the viewport's size, `nearClip` and
  // `farClip` the camera's planes.
  void begin(const glm::mat4& vp, glm::ivec2 pixels, float nearClip, float farClip);
  // A solid box: the local box `lmin`..`lmax` placed by `model`. Skipped unless it lies wholly between
  // the near and far planes.
  void addBox(const glm::mat4& model, const glm::vec3& lmin, const glm::vec3& lmax);
  // True when the world box lies behind occluders everywhere it can show.
  bool hidden(const glm::vec3& min, const glm::vec3& max) const;
  int occluders() const { return occluders_; }

 private:
  static constexpr int kCell = 8;  // pixels
  // Projects a corner: pixel x, y and the clip w (the distance along the view axis).
  glm::vec3 project(const glm::vec3& p) const;
  float& cell(int x, int y) { return depth_[static_cast<std::size_t>(y) * cols_ + x]; }
  float cell(int x, int y) const { return depth_[static_cast<std::size_t>(y) * cols_ + x]; }

  glm::mat4 vp_{1.0f};
  glm::vec2 pixels_{0.0f};
  float near_ = 0.0f, far_ = 0.0f;
  int cols_ = 0, rows_ = 0;
  int occluders_ = 0;
  float nearestOccluder_ = 0.0f;          // the smallest depth any cell holds
  std::vector<float> depth_;              // per cell; +inf where no box covers it wholly
  std::vector<glm::vec2> points_, hull_;  // scratch for one box's outline
};

}  // namespace engine::render
