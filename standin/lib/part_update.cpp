#include "part_update.h"

#include "code_page.h"
#include "path_mapping.h"

namespace morvex::standin {

Evaluation update_part(Part& part) {
  Evaluation evaluation = evaluate(part.content.expressions);
  for (std::size_t i = 0; i < part.content.expressions.size(); ++i) {
    part.content.expressions[i].value = evaluation.values[i];
  }
  return evaluation;
}

std::optional<std::string> native_path_of_host_name(const char* host_name) {
  if (host_name == nullptr || *host_name == '\0') return std::nullopt;
  return native_path_of(utf8_from_host(host_name));
}

}  // namespace morvex::standin
