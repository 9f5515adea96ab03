/*
 * Hands out C-heap memory to the plug-in and keeps account of how it comes back. Each new block is
 * entered in a table of live allocations with its kind and count; a release looks the pointer up
 * there, counts what does not match, and frees by the recorded facts rather than the caller's.
 * Pointers missing from the table are counted but not passed to free.
 */
#include "host_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace morvex::standin {

void* HostMemory::remember(void* data, Kind kind, int count) {
  if (data == nullptr) throw std::bad_alloc();
  live_[data] = Allocation{kind, count};
  // The allocator may reuse a freed address, which then counts as live again and no longer as
  // released.
  released_.erase(data);
  ++counts_.allocations;
  return data;
}

char** HostMemory::new_string_array(const std::vector<std::string>& strings) {
  // An empty list is a null pointer with no entry in the table, and the free calls ignore null.
  if (strings.empty()) return nullptr;
  char** array = static_cast<char**>(std::calloc(strings.size(), sizeof(char*)));
  if (array == nullptr) throw std::bad_alloc();
  for (std::size_t i = 0; i < strings.size(); ++i) {
    array[i] = static_cast<char*>(std::malloc(strings[i].size() + 1));
    if (array[i] == nullptr) {
      // Only the strings before i exist yet, and nothing is registered, so they are freed here.
      for (std::size_t j = 0; j < i; ++j) std::free(array[j]);
      std::free(array);
      throw std::bad_alloc();
    }
    std::memcpy(array[i], strings[i].c_str(), strings[i].size() + 1);
  }
  return static_cast<char**>(remember(array, Kind::string_array, static_cast<int>(strings.size())));
}

int* HostMemory::new_int_array(const std::vector<int>& values) {
  if (values.empty()) return nullptr;
  int* array = static_cast<int*>(std::malloc(values.size() * sizeof(int)));
  if (array == nullptr) throw std::bad_alloc();
  std::memcpy(array, values.data(), values.size() * sizeof(int));
  return static_cast<int*>(remember(array, Kind::block, static_cast<int>(values.size())));
}

unsigned* HostMemory::new_tag_array(const std::vector<unsigned>& tags) {
  if (tags.empty()) return nullptr;
  auto* array = static_cast<unsigned*>(std::malloc(tags.size() * sizeof(unsigned)));
  if (array == nullptr) throw std::bad_alloc();
  std::memcpy(array, tags.data(), tags.size() * sizeof(unsigned));
  return static_cast<unsigned*>(remember(array, Kind::block, static_cast<int>(tags.size())));
}

char* HostMemory::new_text(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return static_cast<char*>(remember(copy, Kind::block, 1));
}

void HostMemory::release(void* data, const Allocation& allocation) {
  if (allocation.kind == Kind::string_array) {
    char** strings = static_cast<char**>(data);
    for (int i = 0; i < allocation.count; ++i) std::free(strings[i]);
  }
  std::free(data);
}

bool HostMemory::take(void* data, Kind kind, int count) {
  const auto found = live_.find(data);
  if (found == live_.end()) {
    if (released_.count(data) != 0) {
      ++counts_.double_frees;
    } else {
      ++counts_.unknown_frees;
    }
    return false;
  }
  // Copied because erasing the entry invalidates the iterator, and release still needs the kind
  // and count.
  const Allocation allocation = found->second;
  if (allocation.kind != kind) ++counts_.wrong_kind_frees;
  // An array of 3 strings returned with count 2 adds one mismatch, yet all 3 strings are freed.
  // Counts are compared only when the kinds agree.
  if (kind == Kind::string_array && allocation.kind == kind && count != allocation.count) {
    ++counts_.count_mismatches;
  }
  live_.erase(found);
  released_.insert(data);
  ++counts_.frees;
  release(data, allocation);
  return true;
}

void HostMemory::free_block(void* data) {
  if (data != nullptr) take(data, Kind::block, 0);
}

void HostMemory::free_string_array(int count, char** array) {
  if (array != nullptr) take(array, Kind::string_array, count);
}

AllocationCounts HostMemory::counts() const {
  AllocationCounts counts = counts_;
  // Taken from the table at the time of asking; the stored counter is not kept up to date.
  counts.unfreed = static_cast<int>(live_.size());
  return counts;
}

void HostMemory::release_all() {
  for (const auto& [data, allocation] : live_) release(data, allocation);
  live_.clear();
  // Forgetting the released addresses means that a late free of one counts as unknown, not as
  // double.
  released_.clear();
}

// Live blocks stay registered, so unfreed still includes those handed out before.
void HostMemory::clear_counts() { counts_ = AllocationCounts{}; }

}  // namespace morvex::standin
