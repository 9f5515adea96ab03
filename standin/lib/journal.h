// The journal: one JSON object a line for every host call, with its
// arguments, its result and what it handed back, flushed as it goes.
#ifndef MORVEX_STANDIN_JOURNAL_H
#define MORVEX_STANDIN_JOURNAL_H

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace morvex::standin {

class Journal {
 public:
  // An empty path closes it. Answers why the file cannot be written (the
  // system's reason), or nothing.
  std::optional<std::string> open(const std::string& path);
  void close() { out_.close(); }
  bool is_open() const { return out_.is_open(); }
  void write(const nlohmann::ordered_json& entry);

 private:
  std::ofstream out_;
};

}  // namespace morvex::standin

#endif
