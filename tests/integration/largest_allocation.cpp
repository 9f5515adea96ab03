// Memory that runs out for a large request. Linked into a build of
// morvex-host for the tests, it replaces the global operator new of the whole
// process (the host and the plug-in it loads alike): an allocation of more
// bytes than MORVEX_TEST_LARGEST_ALLOCATION says throws std::bad_alloc, as
// on a machine whose memory is nearly used up. Unset, nothing is refused.
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::size_t largest_allocation() {
  static const std::size_t largest = [] {
    const char* setting = std::getenv("MORVEX_TEST_LARGEST_ALLOCATION");
    if (setting == nullptr || *setting == '\0') return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(std::strtoull(setting, nullptr, 10));
  }();
  return largest;
}

void* allocate(std::size_t size) {
  if (size > largest_allocation()) throw std::bad_alloc();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
  if (size > largest_allocation()) throw std::bad_alloc();
  const std::size_t align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* allocate_or_null(std::size_t size) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate_or_null(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate_or_null(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_aligned(size, alignment);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
