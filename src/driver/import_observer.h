// What an import tells whoever watches it, as it goes: each line read and
// where the classifier put it, the record once read, the part's names, what
// the host was sent and answered (host_call_events.h tells it from the host
// calls) and how the import ended. The plug-in runs the import with the
// observer that does nothing; the checker watches with its own, for its
// verdict and what it adds to it (line numbers, warnings).
#ifndef MORVEX_DRIVER_IMPORT_OBSERVER_H
#define MORVEX_DRIVER_IMPORT_OBSERVER_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "download/download_record.h"
#include "download/line_classifier.h"
#include "partgen/imported_item.h"
#include "partgen/part_naming.h"

namespace morvex {

// Every way an import ends, in the order of the stages.
enum class ImportEnd {
  no_file_chosen,
  update_chosen,
  unreadable,
  too_large,
  no_product_block,
  too_few_parameter_lines,
  template_name_refused,
  work_folder_refused,
  no_copy,  // the clone or the opening of its copy failed
  not_saved,
  placed,
  reuse_cancelled,  // Cancel at the question whether to place more of the item
  reused,           // more of the item already there placed, no part made
  out_of_memory,    // memory ran out during the file's import
  // Replacing a catalogue part: the selection, before the file dialog, and
  // the replacement, in place of placing.
  no_component_selected,  // the selection cancelled: nothing said
  selection_refused,      // the designer has been told why
  replaced,
  replace_refused,  // nothing changed; the designer has been told why
};

// A text as the host received it, in the code page, read back: nothing
// where the host was handed no text (the conversion failed).
using ReceivedText = std::optional<std::u16string>;

// An attribute as the host was asked to assign it: a text or an integer.
struct AssignedAttribute {
  ReceivedText title;
  bool integer = false;
  ReceivedText text;  // of a text attribute
  int number = 0;     // of an integer attribute
};

class ImportObserver {
 public:
  ImportObserver() = default;
  virtual ~ImportObserver() = default;
  ImportObserver(const ImportObserver&) = delete;
  ImportObserver& operator=(const ImportObserver&) = delete;

  // A line of the download file as read (valid only during the call), and
  // where the classifier stored it.
  virtual void line_read(std::u16string_view /*line*/, LineClassifier::Stored /*stored*/) {}
  // The line just read ended at a zero byte: the rest of it, up to the line
  // feed, was dropped.
  virtual void line_cut() {}
  // The reading stopped: read_as_utf8, the file began with the UTF-8
  // byte-order mark and was read as UTF-8, not in the ANSI code page.
  virtual void reading_stopped(bool /*read_as_utf8*/) {}
  // The reading is over; at_end_marker: the classifier stopped it there.
  virtual void reading_done(const DownloadRecord& /*record*/, bool /*at_end_marker*/) {}
  virtual void named(const PartNaming& /*naming*/) {}
  // A part of the same item is in the assembly; the designer is asked
  // whether to place more of it.
  virtual void found_imported_item(const ImportedItem& /*item*/) {}
  virtual void ended(ImportEnd /*end*/) {}

  // What the host was sent, each as it answered (0: done).
  virtual void message_shown(const ReceivedText& /*text*/) {}
  virtual void template_cloned(const ReceivedText& /*template_path*/) {}
  // The next expression the host is sent is that of the parameter line at
  // this place (from 0) of the record's parameter_lines.
  virtual void editing_line(std::size_t /*place*/) {}
  virtual void expression_edited(const ReceivedText& /*expression*/, int /*answer*/) {}
  // The session's model brought up to date after the edits.
  virtual void session_updated(int /*answer*/) {}
  virtual void attribute_assigned(const AssignedAttribute& /*attribute*/, int /*answer*/) {}
  virtual void part_renamed(const ReceivedText& /*new_path*/) {}
  virtual void part_saved(int /*answer*/) {}
};

}  // namespace morvex

#endif
