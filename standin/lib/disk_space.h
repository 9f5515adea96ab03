// The room the stand-in's disk has left for the part files the host writes.
#ifndef MORVEX_STANDIN_DISK_SPACE_H
#define MORVEX_STANDIN_DISK_SPACE_H

#include <cstdint>
#include <optional>

namespace morvex::standin {

class DiskSpace {
 public:
  // Nothing: no limit.
  void limit(std::optional<std::uintmax_t> bytes) { left_ = bytes; }
  // Uses up the room for a file of that size; false when it does not fit,
  // and then nothing is used up.
  bool take(std::uintmax_t bytes) {
    if (!left_) return true;
    if (bytes > *left_) return false;
    *left_ -= bytes;
    return true;
  }

 private:
  std::optional<std::uintmax_t> left_;
};

}  // namespace morvex::standin

#endif
