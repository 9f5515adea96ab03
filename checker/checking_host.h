// The host as the checker runs the import on it: the stand-in's own NX Open
// calls, but for a template the stand-in cannot read (a real NX part file
// is binary). Such a template is cloned as an empty part of the same file
// name, so that the rest of the import is judged as if the clone had
// worked; its expressions go unchecked.
#ifndef MORVEX_CHECKER_CHECKING_HOST_H
#define MORVEX_CHECKER_CHECKING_HOST_H

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "host/host_wrapper.h"
#include "platform/platform.h"

namespace morvex::checker {

class CheckingHost final : public HostWrapper {
 public:
  // Why each template the stand-in cannot read is not read, kept from one
  // import to the next (nothing for those it reads).
  using ReadErrors = std::map<std::u16string, std::optional<std::string>>;

  // Stand-ins are written into own_files.
  CheckingHost(Host& target, Platform& platform, std::filesystem::path own_files,
               ReadErrors& read_errors)
      : HostWrapper(target),
        platform_(platform),
        own_files_(std::move(own_files)),
        read_errors_(read_errors) {}

  // Why the template of the current import could not be read, or nothing.
  const std::optional<std::string>& template_not_read() const { return not_read_; }

  bool clone(const CloneRequest& request, CloneStep& step) override;

 private:
  // Why the stand-in cannot read the file (asked once a file), or nothing.
  const std::optional<std::string>& read_error(const std::u16string& part_path);

  bool is_empty_file(const std::u16string& part_path);

  Platform& platform_;
  std::filesystem::path own_files_;
  std::optional<std::string> not_read_;
  ReadErrors& read_errors_;
};

}  // namespace morvex::checker

#endif
