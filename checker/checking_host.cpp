#include "checking_host.h"

#include <fstream>

#include "common/text.h"
#include "edit_trial.h"
#include "paths.h"
#include "standin_control.h"

namespace morvex::checker {
namespace fs = std::filesystem;

bool CheckingHost::is_empty_file(const std::u16string& part_path) {
  const std::unique_ptr<SequentialFile> file = platform_.open_for_reading(part_path);
  // An unknown size does not count as empty, nor does a file that cannot be opened.
  return file && file->size() == std::uint64_t{0};
}

const std::optional<std::string>& CheckingHost::read_error(const std::u16string& part_path) {
  auto found = read_errors_.find(part_path);
  if (found != read_errors_.end()) return found->second;
  std::optional<std::string> error;
  // An empty file is no part file at all, in NX either: its clone fails as
  // the stand-in's does.
  if (names_file(platform_.file_attributes(part_path)) && !is_empty_file(part_path)) {
    const standin::TrialPartRead read = standin::read_trial_part(to_utf8(part_path));
    if (!read.part) error = read.error;
  }
  // References into a std::map outlast later insertions, so the caller may hold on to this one.
  return read_errors_.emplace(part_path, std::move(error)).first->second;
}

bool CheckingHost::clone(const CloneRequest& request, CloneStep& step) {
  const std::optional<std::string>& error = read_error(request.part_path);
  if (!error) return HostWrapper::clone(request, step);
  not_read_ = error;
  const std::size_t last = request.part_path.find_last_of(u"\\/");
  const std::u16string name =
      last == std::u16string::npos ? request.part_path : request.part_path.substr(last + 1);
  const fs::path stand_in = own_files_ / fs::u8path(to_utf8(name));
  // The temporary stream closes at the end of the statement, so the part is complete on disk
  // before the clone asks for it.
  std::ofstream(stand_in, std::ios::binary) << standin::assembly_file_text(stand_in.u8string(), {});
  const std::u16string stand_in_path = windows_form(platform_, stand_in);
  return HostWrapper::clone(CloneRequest{stand_in_path, request.name_suffix, request.directory},
                            step);
}

}  // namespace morvex::checker
