// The template's copy, open in the host as its current part.
#ifndef MORVEX_PARTGEN_OPEN_COPY_H
#define MORVEX_PARTGEN_OPEN_COPY_H

#include "host/host.h"

namespace morvex {

// Closes the copy unsaved and makes the displayed and the work part current
// again when dropped, on every way out between its opening and its save;
// move-only.
// The expression edits and the save name no part, so nothing may run
// against the work assembly once the copy is closed.
class OpenCopy {
 public:
  // part may be NULL_TAG (an open that failed): then only the displayed and
  // the work part are made current again. display_part is the part that
  // was displayed before the copy was opened; NULL_TAG: the work part.
  OpenCopy(Host& host, tag_t part, tag_t work_part, tag_t display_part = NULL_TAG);
  ~OpenCopy();
  OpenCopy(OpenCopy&& other) noexcept;
  OpenCopy& operator=(OpenCopy&& other) noexcept;
  OpenCopy(const OpenCopy&) = delete;
  OpenCopy& operator=(const OpenCopy&) = delete;

  // NULL_TAG once it is closed.
  tag_t part() const { return part_; }

  // After a successful save: closes the part alone, so that the components
  // of an assembly's copy stay loaded, then makes the displayed and the
  // work part current.
  void close_saved();
  // Abandons the copy with the component parts nothing else uses, then
  // makes the displayed and the work part current.
  void close_unsaved();

 private:
  void close(CloseScope scope);

  Host* host_ = nullptr;
  tag_t part_ = NULL_TAG;
  tag_t work_part_ = NULL_TAG;
  tag_t display_part_ = NULL_TAG;
};

}  // namespace morvex

#endif
