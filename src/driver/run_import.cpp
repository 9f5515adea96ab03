#include "driver/run_import.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/outcome.h"
#include "common/text.h"
#include "download/download_line_reader.h"
#include "download/line_classifier.h"
#include "download/parameter_list.h"
#include "download/select_download_file.h"
#include "download/version_check.h"
#include "driver/tell_designer.h"
#include "partgen/apply_parameters.h"
#include "partgen/catalogue_attributes.h"
#include "partgen/clone_template.h"
#include "partgen/import_files.h"
#include "partgen/imported_item.h"
#include "partgen/loaded_parts.h"
#include "partgen/part_naming.h"
#include "partgen/save_and_clean_up.h"
#include "placement/place_instances.h"
#include "placement/place_oriented_instances.h"
#include "replace/replace_instances.h"
#include "replace/select_replaced_part.h"

namespace morvex {
namespace {

enum class Reading { complete, update_chosen };

// Reads the download file line by line into the record until the classifier
// stops the reading or the update prompt ends the import; the file is closed
// on return. A fault ends the reading with the record left as it is.
Outcome<Reading, ReadingFault> read_download_file(Host& host, Platform& platform,
                                                  const std::u16string& download_path,
                                                  DownloadRecord& record,
                                                  ImportObserver& observer) {
  LineClassifier classifier(record, [&](const std::u16string& version, const std::u16string& url) {
    return check_version(platform, host, version, url);
  });
  DownloadLineReader reader(platform);
  if (const ReadingStatus opened = reader.open(download_path); !opened) return opened.failure();
  std::u16string_view line;
  bool at_end_marker = false;
  NextLine next = reader.next_line(record.parameter_lines, line);
  while (next) {
    const ReadVerdict verdict = classifier.feed(line);
    observer.line_read(line, classifier.last_stored());
    if (reader.line_cut()) observer.line_cut();
    if (verdict == ReadVerdict::stop_reading) {
      at_end_marker = true;
      break;
    }
    if (verdict == ReadVerdict::end_import) {
      observer.reading_stopped(reader.reads_utf8());
      return Reading::update_chosen;
    }
    next = reader.next_line(record.parameter_lines, line);
  }
  observer.reading_stopped(reader.reads_utf8());
  if (!next.ended()) return next.ended().failure();
  reader.close();
  observer.reading_done(record, at_end_marker);
  return Reading::complete;
}

// How an import ends on a download file that was not read: the designer is
// told which file and why.
ImportEnd end_unread(Host& host, ReadingFault fault, const std::u16string& download_path) {
  switch (fault) {
    case ReadingFault::too_large:
      tell_designer(host, Failure(too_large_download_message(download_path)));
      return ImportEnd::too_large;
    case ReadingFault::unreadable:
      break;
  }
  tell_designer(host, Failure(unreadable_download_message(download_path)));
  return ImportEnd::unreadable;
}

enum class Placement { at_points, at_coordinate_systems, replacing };

// What becomes of the part the import made or found: instances at picked
// points or coordinate systems, or the replaced part's instances (then
// `replaced` names it).
struct PartUse {
  Placement placement = Placement::at_points;
  const ReplacedPart* replaced = nullptr;
};

// Places instances of the part as the button asked, and tells the designer
// how that went where there is anything to tell; answers how the import
// ends.
ImportEnd place(Host& host, const PartUse& use, tag_t work_part, const std::u16string& part_path,
                const std::u16string& instance_name, const std::u16string& undo_mark) {
  switch (use.placement) {
    case Placement::at_coordinate_systems: {
      // The dialog's failure ends the picking as its end does.
      const Status placed =
          place_oriented_instances(host, work_part, part_path, instance_name, undo_mark);
      if (!placed) tell_designer(host, placed.failure());
      return ImportEnd::placed;
    }
    case Placement::replacing: {
      const Outcome<std::u16string> replaced =
          replace_instances(host, work_part, *use.replaced, part_path, instance_name, undo_mark);
      if (!replaced) {
        tell_designer(host, replaced.failure());
        return ImportEnd::replace_refused;
      }
      host.message(*replaced);
      return ImportEnd::replaced;
    }
    case Placement::at_points:
      break;
  }
  const Status placed = place_instances(host, work_part, part_path, instance_name, undo_mark);
  if (!placed) tell_designer(host, placed.failure());
  return ImportEnd::placed;
}

// One import of a chosen download file, from its reading to its last placed
// instance.
ImportEnd import_file(Host& host, Platform& platform, ImportObserver& observer,
                      const std::u16string& download_path, const PartUse& use) {
  DownloadRecord record;
  const Outcome<Reading, ReadingFault> reading =
      read_download_file(host, platform, download_path, record, observer);
  if (!reading) return end_unread(host, reading.failure(), download_path);
  // The prompt opened the address.
  if (*reading == Reading::update_chosen) return ImportEnd::update_chosen;
  // The file has no product block: nothing said.
  if (!record.product_block_seen) return ImportEnd::no_product_block;

  const std::optional<std::u16string> parameter_list = compose_parameter_list(record);
  // Fewer than nine parameter lines: nothing said.
  if (!parameter_list) return ImportEnd::too_few_parameter_lines;
  const TailFields tail = copy_tail_fields(record);

  if (const Status checked = check_template_name(platform, record.template_name); !checked) {
    tell_designer(host, checked.failure());
    return ImportEnd::template_name_refused;
  }

  const NamingResult named =
      derive_part_naming(host, platform, download_path, record.template_name, record.order_code);
  const PartNaming& naming = named.naming;
  observer.named(naming);
  if (const Status checked = check_work_part_folder(named); !checked) {
    tell_designer(host, checked.failure());
    return ImportEnd::work_folder_refused;
  }

  // The item is already in the assembly: more of it, or a new part, or
  // nothing, as the designer answers.
  if (const std::optional<ImportedItem> item =
          find_imported_item(host, platform, named.work_part, naming.assembly_dir,
                             record.order_code, *parameter_list)) {
    observer.found_imported_item(*item);
    switch (platform.ask_yes_no_cancel(place_more_question(*item))) {
      case kIdYes: {
        const ImportEnd end = place(host, use, named.work_part, item->part_path,
                                    item->instance_name, undo_mark_name(record.order_code));
        return end == ImportEnd::placed ? ImportEnd::reused : end;
      }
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
  const Outcome<std::u16string> clone_path = clone_template(host, platform, naming, files);
  if (!clone_path) {
    tell_designer(host, clone_path.failure());
    return ImportEnd::no_copy;
  }
  // Once open, the copy has loaded the copies of its components: the
  // session names them, and no look at the folder is needed.
  Outcome<OpenCopy> copy = apply_parameters(
      host, named.work_part, *clone_path, naming.new_part_path, record.parameter_lines,
      [&] { files.record_component_copies(loaded_part_files(host)); },
      [&](std::size_t place) { observer.editing_line(place); });
  if (!copy) {
    tell_designer(host, copy.failure());
    return ImportEnd::no_copy;
  }

  const std::vector<RefusedAttribute> refused =
      write_catalogue_attributes(host, copy->part(), record.order_code, *parameter_list, tail);
  if (const Status saved = save_and_clean_up(host, *copy, files, naming.new_part_path); !saved) {
    // Told while the unsaved copy is still displayed; it is closed, and the
    // import's files removed, on the way out. There is no part to place.
    tell_designer(host, saved.failure());
    return ImportEnd::not_saved;
  }
  // Once, for the part as it is saved; it is placed all the same.
  if (!refused.empty()) host.message(refused_attributes_message(refused));

  // Placing ends the import, whether the designer ended the picking or the
  // dialog failed (placement has said so then).
  return place(host, use, named.work_part, naming.new_part_path, naming.instance_name,
               undo_mark_name(record.order_code));
}

ImportEnd import_one(Host& host, Platform& platform, ImportObserver& observer, const PartUse& use) {
  const std::optional<std::u16string> download_path = select_download_file(platform);
  if (!download_path) return ImportEnd::no_file_chosen;  // nothing said
  return import_file(host, platform, observer, *download_path, use);
}

// The component first, so that a selection no import made is refused before
// anything is read or made.
ImportEnd replace_one(Host& host, Platform& platform, ImportObserver& observer) {
  const Outcome<ReplacedPart> replaced = select_replaced_part(host, host.ask_work_part());
  if (!replaced) {
    // A cancelled selection is silent.
    if (replaced.failure().silent()) return ImportEnd::no_component_selected;
    tell_designer(host, replaced.failure());
    return ImportEnd::selection_refused;
  }
  return import_one(host, platform, observer, {Placement::replacing, &*replaced});
}

void import_several(Host& host, Platform& platform, ImportObserver& observer) {
  const std::vector<std::u16string> download_paths = select_download_files(platform);
  if (download_paths.empty()) {
    observer.ended(ImportEnd::no_file_chosen);  // nothing said
    return;
  }
  std::size_t imported = 0;
  for (const std::u16string& download_path : download_paths) {
    ImportEnd end = ImportEnd::out_of_memory;
    try {
      end = import_file(host, platform, observer, download_path, {});
    } catch (const std::bad_alloc&) {
      // That file's import has released what it held; it ends as a single
      // import does. The files after it are not tried: memory short inside
      // the host's process stays short for what follows, and an import cut
      // short may leave a clone's file behind. The count tells the designer
      // which files are left to import.
      host.message(kOutOfMemoryMessage);
      observer.ended(end);
      break;
    }
    // More of an item already there, placed as the designer asked, is a file
    // imported too.
    if (end == ImportEnd::placed || end == ImportEnd::reused) ++imported;
    observer.ended(end);
  }
  if (download_paths.size() > 1) {
    host.message(u"Morvex imported " + from_ascii(std::to_string(imported)) + u" of " +
                 from_ascii(std::to_string(download_paths.size())) + u" download files.");
  }
}

}  // namespace

void run_import(Host& host, Platform& platform) {
  ImportObserver nobody;
  run_import(host, platform, nobody);
}

void run_import(Host& host, Platform& platform, ImportObserver& observer) {
  run_import(host, platform, ImportKind::single, observer);
}

void run_import(Host& host, Platform& platform, ImportKind kind, ImportObserver& observer) {
  switch (kind) {
    case ImportKind::single:
      observer.ended(import_one(host, platform, observer, {}));
      return;
    case ImportKind::oriented:
      observer.ended(import_one(host, platform, observer, {Placement::at_coordinate_systems}));
      return;
    case ImportKind::replace:
      observer.ended(replace_one(host, platform, observer));
      return;
    case ImportKind::several:
      import_several(host, platform, observer);
      return;
    case ImportKind::order_list:
      return;  // no import: the session frame runs it
  }
}

}  // namespace morvex
