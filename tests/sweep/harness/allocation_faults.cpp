/*
 * Replaces the global operator new and delete so that a chosen allocation can throw
 * std::bad_alloc. The operators hand their work to allocate or allocate_aligned, which first ask
 * allocation_fails; that function alone advances the count and decides. A run is armed, allocates,
 * and is disarmed for the total. Whether the fault fired stays readable until the next arming.
 */
#include "allocation_faults.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace morvex::hardening {
namespace {

// One thread runs the import; nothing here needs to be atomic.
bool armed = false;
long counted = 0;
long fail_at = 0;
bool persistent = false;
bool fired = false;
// A depth rather than a flag, so that leaving an inner scope does not resume counting while an
// outer one is open.
int uncounted_depth = 0;

// Whether this allocation is to fail.
bool allocation_fails() {
  // Returns before the count moves, so uncounted allocations do not shift the number that fail_at
  // refers to.
  if (!armed || uncounted_depth > 0) return false;
  ++counted;
  // With fail_at 3 the third counted allocation fails; the fourth fails only when persistent is
  // set. With 0 none does.
  const bool fails = fail_at > 0 && (counted == fail_at || (persistent && counted > fail_at));
  fired = fired || fails;
  return fails;
}

void* allocate(std::size_t size) {
  if (allocation_fails()) throw std::bad_alloc();
  // malloc(0) may answer null, which would pass for memory running out.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
  if (allocation_fails()) throw std::bad_alloc();
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
  // 128.
  const std::size_t rounded = (size + align - 1) / align * align;
  void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void arm_allocation_faults(long fail_at_number, bool fail_after_too) {
  counted = 0;
  fail_at = fail_at_number;
  persistent = fail_after_too;
  fired = false;
  armed = true;
}

long disarm_allocation_faults() {
  armed = false;
  return counted;
}

bool allocation_fault_fired() { return fired; }

UncountedScope::UncountedScope() { ++uncounted_depth; }
UncountedScope::~UncountedScope() { --uncounted_depth; }

}  // namespace morvex::hardening

using morvex::hardening::allocate;
using morvex::hardening::allocate_aligned;

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_aligned(size, alignment);
}
// Blocks from malloc and aligned_alloc are both released by free, so the forms of delete need no
// distinction.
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
