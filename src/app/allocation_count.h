#pragma once
#include <atomic>
#include <cstdint>

namespace app {

// Calls of the global operator new, counted by the game binary's own replacement of it (allocation_count.cpp,
// linked into the executable only) while counting is on. Tests and tools link without it and count nothing.
inline std::atomic<bool> countingAllocations{false};
inline std::atomic<std::uint64_t> allocationsCounted{0};

}  // namespace app
