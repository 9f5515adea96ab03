#include "journal.h"

#include <filesystem>

namespace morvex::standin {

bool Journal::open(const std::string& path) {
  out_.close();
  if (path.empty()) return true;
  out_.open(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  return out_.is_open();
}

void Journal::write(const nlohmann::ordered_json& entry) {
  if (!out_.is_open()) return;
  // Texts from a part file or the plug-in may hold bytes that are no UTF-8;
  // the line must still be JSON.
  out_ << entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace morvex::standin
