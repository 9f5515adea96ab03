#include "driver/run_import.h"

#include <optional>
#include <string>

#include "common/text.h"
#include "download/download_line_reader.h"
#include "download/line_classifier.h"
#include "download/parameter_list.h"
#include "download/select_download_file.h"
#include "download/version_check.h"
#include "partgen/apply_parameters.h"
#include "partgen/catalogue_attributes.h"
#include "partgen/clone_template.h"
#include "partgen/part_naming.h"
#include "partgen/save_and_clean_up.h"
#include "placement/place_instances.h"

namespace morvex {
namespace {

// Closes the new part unsaved and makes the work part current again when
// the import is left (by an exception) between its opening and its save.
class OpenPartGuard {
 public:
  OpenPartGuard(Host& host, tag_t part, tag_t work_part)
      : host_(host), part_(part), work_part_(work_part) {}
  ~OpenPartGuard() {
    if (part_ == NULL_TAG) return;
    try {
      host_.part_close(part_, 1, 1);
      host_.set_display_part(work_part_);
    } catch (...) {
    }
  }
  OpenPartGuard(const OpenPartGuard&) = delete;
  OpenPartGuard& operator=(const OpenPartGuard&) = delete;
  void release() { part_ = NULL_TAG; }

 private:
  Host& host_;
  tag_t part_;
  tag_t work_part_;
};

// Removes the clone's file when the import is left before the clean-up has
// taken care of it: the copy is this import's own and nothing else uses it.
// A path that names the saved part (letter case ignored) is never removed.
class CloneFileGuard {
 public:
  CloneFileGuard(Platform& platform, const std::u16string& clone_path,
                 const std::u16string& new_part_path)
      : platform_(platform), clone_path_(clone_path), new_part_path_(new_part_path) {}
  ~CloneFileGuard() {
    if (!armed_ || clone_path_.empty() || equal_ignoring_case(clone_path_, new_part_path_)) return;
    try {
      platform_.delete_file(clone_path_);
    } catch (...) {
    }
  }
  CloneFileGuard(const CloneFileGuard&) = delete;
  CloneFileGuard& operator=(const CloneFileGuard&) = delete;
  void release() { armed_ = false; }

 private:
  Platform& platform_;
  const std::u16string& clone_path_;
  const std::u16string& new_part_path_;
  bool armed_ = true;
};

enum class Reading { complete, update_chosen, unreadable, too_large };

// Steps 3 to 5: reads the file into the record; the file is closed on return.
Reading read_download_file(Host& host, Platform& platform, const std::u16string& download_path,
                           DownloadRecord& record) {
  LineClassifier classifier(record, [&](const std::u16string& version, const std::u16string& url) {
    return check_version(platform, host, version, url);
  });
  DownloadLineReader reader(platform);
  if (!reader.open(download_path)) {
    return reader.too_large() ? Reading::too_large : Reading::unreadable;
  }
  std::u16string line;
  while (reader.next_line(line)) {
    const ReadVerdict verdict = classifier.feed(line);
    if (verdict == ReadVerdict::stop_reading) break;
    if (verdict == ReadVerdict::end_import) return Reading::update_chosen;
  }
  if (reader.too_large()) return Reading::too_large;
  if (reader.read_failed()) return Reading::unreadable;
  reader.close();
  return Reading::complete;
}

}  // namespace

void run_import(Host& host, Platform& platform) {
  const std::optional<std::u16string> download_path = select_download_file(platform);
  if (!download_path) return;  // way out 1: the dialog was not confirmed

  DownloadRecord record;
  switch (read_download_file(host, platform, *download_path, record)) {
    case Reading::complete:
      break;
    case Reading::update_chosen:
      return;  // way out 2
    case Reading::unreadable:
      host.message(u"Cannot read the download file: " + *download_path);
      return;
    case Reading::too_large:
      host.message(u"The download file is too large: " + *download_path);
      return;
  }
  if (!record.product_block_seen) return;  // way out 3

  const std::optional<std::u16string> parameter_list = compose_parameter_list(record);
  if (!parameter_list) return;  // way out 4: fewer than nine parameter lines
  const TailFields tail = copy_tail_fields(record);

  // Judged also as the host will see it: in the code page a look-alike (a
  // full-width full stop or reverse solidus) may become "." or a backslash.
  const std::optional<std::string> narrow_template = platform.to_ansi(record.template_name);
  if (!template_name_stays_inside(record.template_name) ||
      (narrow_template && !template_name_stays_inside(platform.from_ansi(*narrow_template)))) {
    host.message(u"The template name leaves the catalogue folder: " + record.template_name);
    return;
  }

  NamingResult named =
      derive_part_naming(host, platform, *download_path, record.template_name, record.order_code);
  PartNaming& naming = named.naming;
  // A work part whose file has no folder (never saved, or the host could not
  // name it) would put the new part at the root of the drive.
  if (named.work_part == NULL_TAG || naming.assembly_dir == u"\\") {
    host.message(u"The folder of the work part is not known, so no part was made.");
    return;
  }
  naming.clone_path = clone_template(host, platform, naming.template_path, naming.template_base,
                                     naming.clone_suffix, naming.assembly_dir);
  CloneFileGuard clone_file(platform, naming.clone_path, naming.new_part_path);

  const AppliedPart applied = apply_parameters(host, platform, named.work_part, naming.clone_path,
                                               naming.new_part_path, record.parameter_lines);
  if (!applied.made) {
    // Nothing is open, the clone's file is already gone and the user has
    // been told.
    clone_file.release();
    return;
  }

  OpenPartGuard open_part(host, applied.new_part, named.work_part);
  write_catalogue_attributes(host, applied.new_part, record.order_code, *parameter_list, tail);
  save_and_clean_up(host, platform, applied.new_part, named.work_part, naming.clone_path,
                    naming.new_part_path);
  open_part.release();
  clone_file.release();

  // Ways out 5 and 6 both end here.
  place_instances(host, named.work_part, naming.new_part_path, naming.instance_name);
}

}  // namespace morvex
