// The arrays the host hands out in load-status and naming-failure records,
// each one counted, so that tests see every array released exactly once.
#ifndef MORVEX_STANDIN_HOST_MEMORY_H
#define MORVEX_STANDIN_HOST_MEMORY_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "standin_control.h"

namespace morvex::standin {

class HostMemory {
 public:
  HostMemory() = default;
  ~HostMemory() { release_all(); }
  HostMemory(const HostMemory&) = delete;
  HostMemory& operator=(const HostMemory&) = delete;

  // Null for an empty list, as the host leaves an empty record's arrays.
  char** new_string_array(const std::vector<std::string>& strings);
  int* new_int_array(const std::vector<int>& values);
  unsigned* new_tag_array(const std::vector<unsigned>& tags);
  // A text with its terminator, released with UF_free.
  char* new_text(const std::string& text);

  void free_block(void* data);                      // UF_free
  void free_string_array(int count, char** array);  // UF_free_string_array

  AllocationCounts counts() const;
  // Releases what nobody released (counts stay as they are).
  void release_all();
  void clear_counts();

 private:
  enum class Kind { block, string_array };
  struct Allocation {
    Kind kind;
    int count;
  };
  void* remember(void* data, Kind kind, int count);
  void release(void* data, const Allocation& allocation);
  // Answers false (and counts why) when the pointer is not one to release.
  bool take(void* data, Kind kind, int count);

  std::map<void*, Allocation> live_;
  std::set<void*> released_;
  AllocationCounts counts_;
};

}  // namespace morvex::standin

#endif
