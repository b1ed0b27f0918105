#include "engine/render/occlusion_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::render {

namespace {

constexpr float kEdgeMargin = 1.0f;  // pixels: our projection and the rasteriser's may differ a little

float cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise convex hull of the points (monotone chain); `points` is sorted in place.
void convexHull(std::vector<glm::vec2>& points, std::vector<glm::vec2>& hull) {
  std::sort(points.begin(), points.end(),
            [](const glm::vec2& a, const glm::vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  hull.assign(points.size() * 2, glm::vec2(0.0f));
  std::size_t k = 0;
  for (const glm::vec2& p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
}

// Where the horizontal line at `y` crosses the convex polygon: false if it misses.
bool span(const std::vector<glm::vec2>& hull, float y, float& left, float& right) {
  left = std::numeric_limits<float>::max();
  right = std::numeric_limits<float>::lowest();
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const glm::vec2& a = hull[i];
    const glm::vec2& b = hull[(i + 1) % hull.size()];
    if ((y < a.y && y < b.y) || (y > a.y && y > b.y)) continue;
    if (a.y == b.y) {
      left = std::min({left, a.x, b.x});
      right = std::max({right, a.x, b.x});
    } else {
      const float x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  return left <= right;
}

}  // namespace

void OcclusionBuffer::begin(const glm::mat4& vp, glm::ivec2 pixels, float nearClip, float farClip) {
  vp_ = vp;
  pixels_ = glm::vec2(pixels);
  near_ = nearClip;
  far_ = farClip;
  cols_ = (pixels.x + kCell - 1) / kCell;
  rows_ = (pixels.y + kCell - 1) / kCell;
  depth_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_),
                std::numeric_limits<float>::infinity());
  occluders_ = 0;
  nearestOccluder_ = std::numeric_limits<float>::infinity();
}

glm::vec3 OcclusionBuffer::project(const glm::vec3& p) const {
  const glm::vec4 c = vp_ * glm::vec4(p, 1.0f);
  return {(c.x / c.w * 0.5f + 0.5f) * pixels_.x, (c.y / c.w * 0.5f + 0.5f) * pixels_.y, c.w};
}

void OcclusionBuffer::addBox(const glm::mat4& model, const glm::vec3& lmin, const glm::vec3& lmax) {
  std::vector<glm::vec2>& points = points_;
  points.clear();
  const glm::mat4 mvp = vp_ * model;
  float farthest = 0.0f;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 c = mvp * glm::vec4(i & 1 ? lmax.x : lmin.x, i & 2 ? lmax.y : lmin.y, i & 4 ? lmax.z : lmin.z, 1);
    // Wholly inside the depth range, or the planes cut away part of what it would cover.
    if (!(c.w > near_ * 1.001f && c.w < far_ * 0.999f)) return;
    const glm::vec2 p{(c.x / c.w * 0.5f + 0.5f) * pixels_.x, (c.y / c.w * 0.5f + 0.5f) * pixels_.y};
    points.push_back(p);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    farthest = std::max(farthest, c.w);
  }
  // Too small on screen to cover a whole cell (kerbs, posts, far boxes): not worth its outline.
  constexpr float kSmallest = kCell + 2.0f * kEdgeMargin;
  if (hi.x - lo.x < kSmallest || hi.y - lo.y < kSmallest || hi.x < 0.0f || hi.y < 0.0f || lo.x > pixels_.x ||
      lo.y > pixels_.y)
    return;
  convexHull(points, hull_);
  if (hull_.size() < 3) return;
  float top = hull_[0].y, bottom = hull_[0].y;
  for (const glm::vec2& p : hull_) {
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
  }
  // What is behind it must be farther by more than the depth buffer resolves there (24 bits over a
  // perspective depth: steps of about d^2 / (near * 2^24)), with room to spare.
  const float depth = farthest + farthest * farthest / (near_ * 1048576.0f) + farthest * 1e-4f;
  bool any = false;
  const int firstRow = std::max(0, static_cast<int>(std::ceil((bottom + kEdgeMargin) / kCell)));
  for (int row = firstRow; row < rows_; ++row) {
    const float y0 = static_cast<float>(row * kCell) - kEdgeMargin;
    const float y1 = static_cast<float>((row + 1) * kCell) + kEdgeMargin;
    if (y1 > top) break;
    float l0, r0, l1, r1;
    if (!span(hull_, y0, l0, r0) || !span(hull_, y1, l1, r1)) continue;
    // The polygon is convex: the band is covered between the inner ends of its two edges' spans.
    const float left = std::max(l0, l1) + kEdgeMargin, right = std::min(r0, r1) - kEdgeMargin;
    const int first = std::max(0, static_cast<int>(std::ceil(left / kCell)));
    const int last = std::min(cols_, static_cast<int>(std::floor(right / kCell)));  // one past
    for (int col = first; col < last; ++col) {
      float& d = cell(col, row);
      d = std::min(d, depth);
      any = true;
    }
  }
  if (!any) return;
  ++occluders_;
  nearestOccluder_ = std::min(nearestOccluder_, depth);
}

bool OcclusionBuffer::hidden(const glm::vec3& min, const glm::vec3& max) const {
  if (occluders_ == 0) return false;
  // Most of what a camera sees is nearer than every occluder's depth: settle that from the w row alone.
  const glm::vec4 row3{vp_[0][3], vp_[1][3], vp_[2][3], vp_[3][3]};
  const glm::vec3 nearCorner{row3.x > 0 ? min.x : max.x, row3.y > 0 ? min.y : max.y, row3.z > 0 ? min.z : max.z};
  if (!(glm::dot(glm::vec3(row3), nearCorner) + row3.w > nearestOccluder_)) return false;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  float nearest = std::numeric_limits<float>::max();
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 s = project({i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z});
    if (!(s.z > near_)) return false;  // reaches the camera's plane: its outline is not its corners'
    lo = glm::min(lo, glm::vec2(s));
    hi = glm::max(hi, glm::vec2(s));
    nearest = std::min(nearest, s.z);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - kEdgeMargin) / kCell)));
  const int x1 = std::min(cols_ - 1, static_cast<int>(std::floor((hi.x + kEdgeMargin) / kCell)));
  const int y0 = std::max(0, static_cast<int>(std::floor((lo.y - kEdgeMargin) / kCell)));
  const int y1 = std::min(rows_ - 1, static_cast<int>(std::floor((hi.y + kEdgeMargin) / kCell)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (!(cell(x, y) < nearest)) return false;
  return true;  // every cell it may touch is covered nearer (or it falls outside the view)
}

}  // namespace engine::render
