/*
 * Sends each entry to two independent outlets, a file and an in-memory sink that takes only the
 * calls named for it. A caller can ask records first and skip building an entry that would go
 * nowhere; write then tests each outlet again for itself.
 */
#include "journal.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace morvex::standin {

std::optional<std::string> Journal::open(const std::string& path) {
  out_.close();
  if (path.empty()) return std::nullopt;
  // Cleared first, so that an error left over from an earlier call is not reported as the reason.
  // When the open fails and errno stays 0, the general text below is answered instead.
  errno = 0;
  out_.open(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  if (out_.is_open()) return std::nullopt;
  const int reason = errno;
  if (reason == 0) return std::string("it cannot be opened for writing");
  return std::generic_category().message(reason);
}

void Journal::set_sink(std::vector<std::string> calls, JournalSink sink) {
  sink_calls_ = sink ? std::move(calls) : std::vector<std::string>();
  sink_ = std::move(sink);
}

void Journal::close() {
  out_.close();
  set_sink({}, nullptr);
}

bool Journal::sink_wants(const std::string& call) const {
  return sink_ && std::find(sink_calls_.begin(), sink_calls_.end(), call) != sink_calls_.end();
}

bool Journal::records(const std::string& call) const { return out_.is_open() || sink_wants(call); }

void Journal::write(const std::string& call, const nlohmann::ordered_json& entry) {
  if (sink_wants(call)) sink_(entry);
  if (!out_.is_open()) return;
  // Texts from a part file or the plug-in may hold bytes that are no UTF-8;
  // the line must still be JSON.
  out_ << entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace morvex::standin
