#include "partgen/clone_file.h"

#include <utility>

#include "host/narrow_text.h"
#include "platform/case_rule.h"

namespace morvex {

void remove_clone_file(Platform& platform, const std::u16string& clone_path,
                       const std::u16string& new_part_path, NewPart new_part) {
  if (clone_path.empty()) return;
  const bool saved = new_part == NewPart::kSaved;
  if (saved && equal_ignoring_case(clone_path, new_part_path)) return;
  NarrowText narrow_clone_path(platform, clone_path);
  if (!platform.exists(narrow_clone_path.get())) return;
  // Spelled differently, the two paths may still name one file: then it is
  // the saved part.
  if (saved && platform.is_same_file(clone_path, new_part_path)) return;
  platform.delete_file(clone_path);
}

CloneFile::CloneFile(Platform& platform, std::u16string path, std::u16string new_part_path) noexcept
    : platform_(&platform), path_(std::move(path)), new_part_path_(std::move(new_part_path)) {}

CloneFile::~CloneFile() {
  try {
    remove_as_it_stands();
  } catch (...) {
  }
}

CloneFile::CloneFile(CloneFile&& other) noexcept
    : platform_(std::exchange(other.platform_, nullptr)),
      path_(std::move(other.path_)),
      new_part_path_(std::move(other.new_part_path_)),
      new_part_(other.new_part_) {}

CloneFile& CloneFile::operator=(CloneFile&& other) noexcept {
  if (this != &other) {
    try {
      remove_as_it_stands();
    } catch (...) {
    }
    platform_ = std::exchange(other.platform_, nullptr);
    path_ = std::move(other.path_);
    new_part_path_ = std::move(other.new_part_path_);
    new_part_ = other.new_part_;
  }
  return *this;
}

void CloneFile::remove(NewPart new_part) {
  // Once saved, always saved: a retry must not take the part for a copy.
  if (new_part == NewPart::kSaved) new_part_ = NewPart::kSaved;
  remove_as_it_stands();
}

// Held until the removal has been done, so that one cut short (memory ran
// out) is tried again when the holder is dropped.
void CloneFile::remove_as_it_stands() {
  if (platform_ == nullptr) return;
  remove_clone_file(*platform_, path_, new_part_path_, new_part_);
  platform_ = nullptr;
}

}  // namespace morvex
