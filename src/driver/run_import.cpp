#include "driver/run_import.h"

#include <optional>
#include <string>
#include <utility>

#include "download/download_line_reader.h"
#include "download/line_classifier.h"
#include "download/parameter_list.h"
#include "download/select_download_file.h"
#include "download/version_check.h"
#include "partgen/apply_parameters.h"
#include "partgen/catalogue_attributes.h"
#include "partgen/clone_template.h"
#include "partgen/import_files.h"
#include "partgen/imported_item.h"
#include "partgen/part_naming.h"
#include "partgen/save_and_clean_up.h"
#include "placement/place_instances.h"

namespace morvex {
namespace {

enum class Reading { complete, update_chosen, unreadable, too_large };

// Reads the download file line by line into the record until the classifier
// stops the reading or the update prompt ends the import; the file is closed
// on return.
Reading read_download_file(Host& host, Platform& platform, const std::u16string& download_path,
                           DownloadRecord& record, ImportObserver& observer) {
  LineClassifier classifier(record, [&](const std::u16string& version, const std::u16string& url) {
    return check_version(platform, host, version, url);
  });
  DownloadLineReader reader(platform);
  if (!reader.open(download_path)) {
    return reader.too_large() ? Reading::too_large : Reading::unreadable;
  }
  std::u16string_view line;
  bool at_end_marker = false;
  while (reader.next_line(record.parameter_lines, line)) {
    const ReadVerdict verdict = classifier.feed(line);
    observer.line_read(line, classifier.last_stored());
    if (verdict == ReadVerdict::stop_reading) {
      at_end_marker = true;
      break;
    }
    if (verdict == ReadVerdict::end_import) {
      observer.reading_stopped(reader.reads_utf8());
      return Reading::update_chosen;
    }
  }
  observer.reading_stopped(reader.reads_utf8());
  if (reader.too_large()) return Reading::too_large;
  if (reader.read_failed()) return Reading::unreadable;
  reader.close();
  observer.reading_done(record, at_end_marker);
  return Reading::complete;
}

ImportEnd import_from(Host& host, Platform& platform, ImportObserver& observer) {
  const std::optional<std::u16string> download_path = select_download_file(platform);
  if (!download_path) return ImportEnd::no_file_chosen;  // nothing said

  DownloadRecord record;
  switch (read_download_file(host, platform, *download_path, record, observer)) {
    case Reading::complete:
      break;
    case Reading::update_chosen:
      return ImportEnd::update_chosen;  // the prompt opened the address
    case Reading::unreadable:
      host.message(unreadable_download_message(*download_path));
      return ImportEnd::unreadable;
    case Reading::too_large:
      host.message(too_large_download_message(*download_path));
      return ImportEnd::too_large;
  }
  // The file has no product block: nothing said.
  if (!record.product_block_seen) return ImportEnd::no_product_block;

  const std::optional<std::u16string> parameter_list = compose_parameter_list(record);
  // Fewer than nine parameter lines: nothing said.
  if (!parameter_list) return ImportEnd::too_few_parameter_lines;
  const TailFields tail = copy_tail_fields(record);

  if (const std::optional<std::u16string> refusal =
          template_name_refusal(platform, record.template_name)) {
    host.message(*refusal);
    return ImportEnd::template_name_refused;
  }

  const NamingResult named =
      derive_part_naming(host, platform, *download_path, record.template_name, record.order_code);
  const PartNaming& naming = named.naming;
  observer.named(naming);
  if (const std::optional<std::u16string> refusal = work_part_folder_refusal(named)) {
    host.message(*refusal);
    return ImportEnd::work_folder_refused;
  }

  // The item is already in the assembly: more of it, or a new part, or
  // nothing, as the designer answers.
  if (const std::optional<ImportedItem> item = find_imported_item(
          host, named.work_part, naming.assembly_dir, record.order_code, *parameter_list)) {
    observer.found_imported_item(*item);
    switch (platform.ask_yes_no_cancel(place_more_question(*item))) {
      case kIdYes:
        place_instances(host, named.work_part, item->part_path, item->instance_name,
                        undo_mark_name(record.order_code));
        return ImportEnd::reused;
      case kIdCancel:
        return ImportEnd::reuse_cancelled;
      default:
        // No, or a box that could not be shown: a new part, as when there is
        // none.
        break;
    }
  }

  // Declared before the copy, so that on every way out the copy is closed
  // before the files the import made are removed.
  ImportFiles files(platform);
  const std::u16string clone_path = clone_template(host, platform, naming, files);
  std::optional<OpenCopy> copy = apply_parameters(host, named.work_part, clone_path,
                                                  naming.new_part_path, record.parameter_lines);
  if (!copy) return ImportEnd::no_copy;  // the user has been told

  write_catalogue_attributes(host, copy->part(), record.order_code, *parameter_list, tail);
  if (!save_and_clean_up(host, std::move(*copy), files, naming.new_part_path)) {
    return ImportEnd::not_saved;  // the user has been told; there is no part to place
  }

  // Placing ends the import, whether the designer ended the picking or the
  // point dialog failed (placement has said so then).
  place_instances(host, named.work_part, naming.new_part_path, naming.instance_name,
                  undo_mark_name(record.order_code));
  return ImportEnd::placed;
}

}  // namespace

void run_import(Host& host, Platform& platform) {
  ImportObserver nobody;
  run_import(host, platform, nobody);
}

void run_import(Host& host, Platform& platform, ImportObserver& observer) {
  observer.ended(import_from(host, platform, observer));
}

}  // namespace morvex
