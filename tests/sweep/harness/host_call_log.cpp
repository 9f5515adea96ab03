/*
 * Keeps the one log that the host call wrappers share, and judges the file names they receive.
 * Resetting assigns a fresh log to the same object, so references stay valid, but the fault, work
 * tag and watched root must be set again afterwards.
 */
#include "host_call_log.h"

#include <sys/stat.h>

#include <filesystem>

#include "common/text.h"
#include "native/code_page.h"
#include "native/wine_paths.h"

namespace morvex::hardening {

std::string HostFault::describe() const {
  const std::string target = call + "#" + std::to_string(occurrence);
  switch (way) {
    case Way::none:
      return "no fault";
    case Way::standin:
      return target + " fails";
    case Way::open_without_part:
      return target + " answers 0 with tag 0";
    case Way::open_warns_with_part:
      return target + " opens the part but answers non-zero";
  }
  return target;
}

HostCallLog& host_call_log() {
  static HostCallLog log;
  return log;
}

void reset_host_call_log() { host_call_log() = HostCallLog(); }

std::optional<std::string> native_of_host_name(const char* host_name, int code_page) {
  if (host_name == nullptr) return std::nullopt;
  CodePage page(code_page);
  const std::optional<std::string> native =
      wine_paths::to_native(to_utf8(page.from_ansi(host_name)));
  if (!native) return std::nullopt;
  return std::filesystem::absolute(*native).lexically_normal().string();
}

bool inside_watched_root(const std::string& native) {
  const std::string& root = host_call_log().watched_root;
  // The slash keeps siblings out: with root /tmp/a, /tmp/ab/x shares the prefix but is not inside.
  // The root itself is not inside either.
  return native.size() > root.size() && native.compare(0, root.size(), root) == 0 &&
         native[root.size()] == '/';
}

}  // namespace morvex::hardening

namespace morvex::hardening {

bool in_read_only_folder(const std::string& native) {
  struct stat info {};
  const std::string folder = std::filesystem::path(native).parent_path().string();
  // Mode 0555 has no write bit and counts as read-only; 0755 does not. Reading the bits gives the
  // same answer when root runs the tests.
  return stat(folder.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
}

}  // namespace morvex::hardening
