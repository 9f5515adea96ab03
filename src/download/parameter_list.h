#ifndef MORVEX_DOWNLOAD_PARAMETER_LIST_H
#define MORVEX_DOWNLOAD_PARAMETER_LIST_H

#include <optional>
#include <string>

#include "download/download_record.h"

namespace morvex {

// The least number of parameter lines an import goes on with.
inline constexpr std::size_t kMinimumParameterLines = 9;

// The seven catalogue fields at the end of the parameter lines.
struct TailFields {
  std::u16string isset;      // N-7
  std::u16string type_attr;  // N-6
  std::u16string photo;      // N-5
  std::u16string part_name;  // N-4
  std::u16string brand;      // N-3
  std::u16string material;   // N-2
  std::u16string delivery;   // N-1
};

// "%Type=" type_code, ";" and each expression line, ";AddinType=0%".
// Answers nothing (end_import) when there are fewer than nine parameter lines.
std::optional<std::u16string> compose_parameter_list(const DownloadRecord& record);

// Copies the tail fields; the record must have at least nine parameter lines.
TailFields copy_tail_fields(const DownloadRecord& record);

}  // namespace morvex

#endif
