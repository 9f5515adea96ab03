// What the download file holds, and the classifier's answer for each line.
#ifndef MORVEX_DOWNLOAD_DOWNLOAD_RECORD_H
#define MORVEX_DOWNLOAD_DOWNLOAD_RECORD_H

#include <string>

#include "download/line_list.h"

namespace morvex {

enum class ReadVerdict { continue_reading, stop_reading, end_import };

struct DownloadRecord {
  std::u16string version;
  std::u16string update_url;
  std::u16string type_code;
  std::u16string order_code;
  std::u16string template_name;
  LineList parameter_lines;
  bool product_block_seen = false;
};

}  // namespace morvex

#endif
