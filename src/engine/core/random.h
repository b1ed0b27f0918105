#pragma once
#include <cstdint>
#include <random>

namespace engine {

// Seedable random numbers; headless runs pass --seed for repeatable playthroughs.
class Random {
 public:
  explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  float range(float minInclusive, float maxInclusive);

 private:
  std::mt19937 gen_;
};

}  // namespace engine
