// Turns the download file's lines, in file order, into a DownloadRecord.
#ifndef MORVEX_DOWNLOAD_LINE_CLASSIFIER_H
#define MORVEX_DOWNLOAD_LINE_CLASSIFIER_H

#include <functional>
#include <string>
#include <string_view>

#include "download/download_record.h"

namespace morvex {

// The four marker lines. Views, so that each comparison starts with the
// lengths: most lines are parameter lines that no marker matches.
inline constexpr std::u16string_view kVersionStart = u"Version_Start";
inline constexpr std::u16string_view kVersionEnd = u"Version_End";
inline constexpr std::u16string_view kProductStart = u"QuorinVozi_Start";
inline constexpr std::u16string_view kProductEnd = u"QuorinVozi_End";

// Runs when the version block's second content line has been stored; gets
// version and update_url and answers continue_reading or end_import.
using VersionCheck =
    std::function<ReadVerdict(const std::u16string& version, const std::u16string& update_url)>;

class LineClassifier {
 public:
  // Where feed put the line it was given.
  enum class Stored {
    nothing,
    version,
    update_url,
    type_code,
    order_code,
    template_name,
    parameter_line,  // appended to parameter_lines
  };

  // version_check may be empty: then no check runs.
  LineClassifier(DownloadRecord& record, VersionCheck version_check);

  // A line that the reader wrote into record.parameter_lines' room is kept
  // there, when it is a parameter line, without a copy.
  ReadVerdict feed(std::u16string_view line);

  // Where the last line fed was stored; a line may be both a version-block
  // line and a product line, and then the product field is answered.
  Stored last_stored() const { return last_stored_; }

 private:
  DownloadRecord& record_;
  VersionCheck version_check_;
  bool in_version_block_ = false;
  int version_line_ = 1;
  int product_line_ = 1;
  Stored last_stored_ = Stored::nothing;
};

}  // namespace morvex

#endif
