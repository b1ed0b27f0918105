/*
 * Draws uniform integers and floats from one generator, so call order matters.
 */
#include "engine/core/random.h"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Both ends are inclusive here: range(0, 3) draws 0 to 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(gen_);
}

float Random::range(float minInclusive, float maxInclusive) {
  // An empty range leaves the generator's sequence unadvanced.
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
  return d(gen_);
}

}  // namespace engine
