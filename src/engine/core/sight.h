#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

// Which parts of the world some camera may show this frame. Work that only changes the picture (a wheel's
// roll, a figure's swinging limbs) can wait while nothing could see it; work the game reads never waits.
// Found as `world.system<Sight>()`; a world without one (most tests) counts everything as seen.
class Sight {
 public:
  virtual ~Sight() = default;
  // False only when a sphere round `center` lies outside every camera's view, with room to spare for
  // what the cameras do in the next few frames.
  virtual bool maySee(const glm::vec3& center, float radius) = 0;
};

// One object's answer from a sight, asked again every few frames: things come into view slowly next to
// the cost of asking every frame, and the sight's margins cover what a camera does meanwhile. Everyone
// asks on the same frames, so that the sight looks through the cameras once for all of them.
class SightCheck {
 public:
  static constexpr std::uint64_t kEvery = 4;  // frames between two questions

  // `place` gives the sphere's centre; it is only called on a frame that asks.
  template <class Place>
  bool maySee(Sight* sight, std::uint64_t frame, float radius, Place&& place) {
    if (!sight) return true;
    if (frame % kEvery == 0 || !asked_) {
      seen_ = sight->maySee(place(), radius);
      asked_ = true;
    }
    return seen_;
  }

 private:
  bool asked_ = false;
  bool seen_ = true;
};

}  // namespace engine
