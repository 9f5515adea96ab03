#include "partgen/open_copy.h"

#include <utility>

#include "host/host_values.h"

namespace morvex {

OpenCopy::OpenCopy(Host& host, tag_t part, tag_t work_part, tag_t display_part)
    : host_(&host),
      part_(part),
      work_part_(work_part),
      display_part_(display_part == NULL_TAG ? work_part : display_part) {}

OpenCopy::~OpenCopy() {
  try {
    close_unsaved();
  } catch (...) {
  }
}

OpenCopy::OpenCopy(OpenCopy&& other) noexcept
    : host_(std::exchange(other.host_, nullptr)),
      part_(std::exchange(other.part_, NULL_TAG)),
      work_part_(other.work_part_),
      display_part_(other.display_part_) {}

OpenCopy& OpenCopy::operator=(OpenCopy&& other) noexcept {
  if (this != &other) {
    try {
      close_unsaved();
    } catch (...) {
    }
    host_ = std::exchange(other.host_, nullptr);
    part_ = std::exchange(other.part_, NULL_TAG);
    work_part_ = other.work_part_;
    display_part_ = other.display_part_;
  }
  return *this;
}

void OpenCopy::close_saved() { close(kCloseOnlyThePart); }

void OpenCopy::close_unsaved() { close(kCloseWithItsComponents); }

// Each step is taken once; one cut short (memory ran out) is taken again
// when the holder is dropped.
void OpenCopy::close(CloseScope scope) {
  if (host_ == nullptr) return;
  if (part_ != NULL_TAG) {
    host_->part_close(part_, scope, kCloseEvenIfModified);
    part_ = NULL_TAG;
  }
  // Displaying a part makes it the work part too: the designer's work part
  // inside the displayed assembly is set again after.
  host_->set_display_part(display_part_);
  if (display_part_ != work_part_) host_->set_work_part(work_part_);
  host_ = nullptr;
}

}  // namespace morvex
