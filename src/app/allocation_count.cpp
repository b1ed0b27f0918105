// The replaceable global allocation functions, counting for --stats. Off, a call costs one relaxed load.
#include "app/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {

// Relaxed order is enough because the counter is only a tally and guards no other memory. It runs
// once per request, before the first attempt, so retries are not counted again and a failed
// request still is.
void count() {
  if (app::countingAllocations.load(std::memory_order_relaxed))
    app::allocationsCounted.fetch_add(1, std::memory_order_relaxed);
}

// Retries malloc until it succeeds. After each failure the installed new-handler runs and may
// release memory, replace itself or throw; with no handler the request ends in bad_alloc. Nothing
// on this path may use new, or it would call itself.
void* allocate(std::size_t size) {
  count();
  // malloc(0) may return null, which the loop would take for exhausted memory, while operator new
  // must return a non-null pointer.
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  count();
  const auto a = static_cast<std::size_t>(align);
  // For size 20 and alignment 16 this is 35 / 16 * 16 = 32. Size 0 gives 0, so the call below asks
  // for one full alignment unit instead.
  const std::size_t rounded = (size + a - 1) / a * a;  // aligned_alloc wants a multiple of the alignment
  for (;;) {
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// Gives the nothrow forms their null result. An exception other than bad_alloc, thrown by a
// new-handler, would hit noexcept and end the program.
template <class F>
void* orNull(F&& f) noexcept {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return orNull([&] { return allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return orNull([&] { return allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return orNull([&] { return allocateAligned(size, align); });
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return orNull([&] { return allocateAligned(size, align); });
}

// Every form can end in free because it releases both malloc and aligned_alloc blocks, whatever
// their size or alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
