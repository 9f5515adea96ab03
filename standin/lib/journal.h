// The journal: one JSON object for every host call, with its arguments, its
// result and what it handed back; written a line at a time to a file,
// flushed as it goes, or handed to a sink in memory, or both.
#ifndef MORVEX_STANDIN_JOURNAL_H
#define MORVEX_STANDIN_JOURNAL_H

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "standin_control.h"

namespace morvex::standin {

class Journal {
 public:
  // An empty path closes the file. Answers why the file cannot be written
  // (the system's reason), or nothing.
  std::optional<std::string> open(const std::string& path);
  // The sink gets the entries of the calls named; an empty sink stops it.
  void set_sink(std::vector<std::string> calls, JournalSink sink);
  // Closes the file and stops the sink.
  void close();
  // Whether the entry of a call of this name goes anywhere.
  bool records(const std::string& call) const;
  void write(const std::string& call, const nlohmann::ordered_json& entry);

 private:
  bool sink_wants(const std::string& call) const;

  std::ofstream out_;
  std::vector<std::string> sink_calls_;
  JournalSink sink_;
};

}  // namespace morvex::standin

#endif
