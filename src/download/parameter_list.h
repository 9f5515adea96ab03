#ifndef MORVEX_DOWNLOAD_PARAMETER_LIST_H
#define MORVEX_DOWNLOAD_PARAMETER_LIST_H

#include <optional>
#include <string>

#include "download/download_record.h"
#include "download/tail_layout.h"

namespace morvex {

// "%Type=" type_code, ";" and each expression line, ";AddinType=0%".
// Answers nothing (end_import) when there are fewer than
// kMinimumParameterLines parameter lines.
std::optional<std::u16string> compose_parameter_list(const DownloadRecord& record);

// Copies the tail fields, each from its place in kTailLayout; all stay
// empty when there are fewer parameter lines than fields.
TailFields copy_tail_fields(const DownloadRecord& record);

}  // namespace morvex

#endif
