#include "download/line_classifier.h"

#include <string_view>
#include <utility>

namespace morvex {

LineClassifier::LineClassifier(DownloadRecord& record, VersionCheck version_check)
    : record_(record), version_check_(std::move(version_check)) {}

ReadVerdict LineClassifier::feed(std::u16string_view line) {
  last_stored_ = Stored::nothing;
  // Version test. Its markers are ordinary lines to the product test below,
  // and every line goes on to that test unless the check ends the import.
  if (line == kVersionStart) {
    in_version_block_ = true;
  } else if (line == kVersionEnd) {
    in_version_block_ = false;
  } else if (in_version_block_) {
    // The counter is never reset, so a second version block stores nothing
    // and the check runs at most once. It stops at 3, which already means
    // "ignored", so that no file is long enough to overflow it.
    const int content_line = version_line_;
    if (version_line_ < 3) ++version_line_;
    if (content_line == 1) {
      record_.version = line;
      last_stored_ = Stored::version;
    } else if (content_line == 2) {
      record_.update_url = line;
      last_stored_ = Stored::update_url;
      if (version_check_ &&
          version_check_(record_.version, record_.update_url) == ReadVerdict::end_import) {
        return ReadVerdict::end_import;
      }
    }
  }

  // Product test.
  if (line == kProductStart) {
    record_.product_block_seen = true;
    return ReadVerdict::continue_reading;
  }
  if (line == kProductEnd) return ReadVerdict::stop_reading;
  if (record_.product_block_seen) {
    // Stops at 4 for the same reason: every later line is a parameter line.
    const int content_line = product_line_;
    if (product_line_ < 4) ++product_line_;
    switch (content_line) {
      case 1:
        record_.type_code = line;
        last_stored_ = Stored::type_code;
        break;
      case 2:
        record_.order_code = line;
        last_stored_ = Stored::order_code;
        break;
      case 3:
        record_.template_name = line;
        last_stored_ = Stored::template_name;
        break;
      default:
        record_.parameter_lines.push_back(line);
        last_stored_ = Stored::parameter_line;
        break;
    }
  }
  return ReadVerdict::continue_reading;
}

}  // namespace morvex
