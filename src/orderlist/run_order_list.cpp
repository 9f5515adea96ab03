/*
 * Carries one press of the order list button from the displayed part to a saved file. The
 * displayed part is counted first, then the save dialog is asked for a path, and only a chosen
 * path leads to a write. Each way out shows the designer a message, and the two that follow a
 * successful count of catalogue parts or an empty one also tell what was left out.
 */
#include "orderlist/run_order_list.h"

#include <new>
#include <optional>
#include <string>

#include "common/text.h"
#include "orderlist/order_list.h"
#include "orderlist/order_list_csv.h"

namespace morvex {
namespace {

// Only a count of exactly 1 takes the singular, so 0 and 3 both take the plural: "1 part", "3
// parts".
std::u16string counted(long long count, const char16_t* one, const char16_t* several) {
  return from_ascii(std::to_string(count)) + u" " + (count == 1 ? one : several);
}

// What the list leaves out, told with it.
std::u16string not_loaded_note(const OrderList& list) {
  // Each sentence begins with its own space, so the note can be appended straight to a finished
  // sentence; it stays empty when nothing was left out.
  std::u16string note;
  if (list.not_loaded != 0) {
    note += u" " +
            counted(list.not_loaded, u"component is not counted: its part is",
                    u"components are not counted: their parts are") +
            u" not loaded.";
  }
  if (list.unread != 0) {
    note += u" " +
            counted(list.unread, u"component is not counted: NX could not read its part's",
                    u"components are not counted: NX could not read their parts'") +
            u" attributes.";
  }
  return note;
}

}  // namespace

OpenFileDialogSettings order_list_dialog_settings(const std::u16string& offered) {
  OpenFileDialogSettings settings;
  settings.title = kOrderListDialogTitle;
  settings.filters = {{u"Order lists (*.csv)", u"*.csv"}};
  settings.default_extension = u"csv";
  settings.initial_name = offered;
  // NX's own working folder stays as it is.
  settings.flags = kOfnOverwritePrompt | kOfnPathMustExist | kOfnNoChangeDir;
  return settings;
}

// Both separators are looked for, and the folder is kept with its last one. "Z:\a\pin.prt" has its
// name starting at 5, the stem becomes "pin", and the answer is "Z:\a\pin_order.csv".
std::u16string offered_order_list_name(const std::u16string& displayed_part_file) {
  const std::size_t separator = displayed_part_file.find_last_of(u"\\/");
  const std::size_t name_start = separator == std::u16string::npos ? 0 : separator + 1;
  std::u16string stem = displayed_part_file.substr(name_start);
  const std::size_t dot = stem.rfind(u'.');
  // A dot at the very start is part of the name, not an extension: ".prt" stays whole and gives
  // ".prt_order.csv".
  if (dot != std::u16string::npos && dot > 0) stem.erase(dot);
  return displayed_part_file.substr(0, name_start) + stem + u"_order.csv";
}

void run_order_list(Host& host, Platform& platform) {
  const tag_t displayed = host.ask_display_part();
  if (displayed == NULL_TAG) {
    host.message("Morvex made no order list: no part is displayed.");
    return;
  }
  const OrderList list = collect_order_list(host, displayed);
  // Parts that are not loaded or not readable make no line, so an assembly of nothing else ends
  // here too, and the note tells the designer why.
  if (list.lines.empty()) {
    host.message(u"The displayed assembly holds no catalogue parts: Morvex wrote no order list." +
                 not_loaded_note(list));
    return;
  }
  const std::u16string offered = offered_order_list_name(host.ask_part_name(displayed));
  const std::optional<std::u16string> chosen =
      platform.choose_file_to_save(order_list_dialog_settings(offered));
  // An empty answer is a cancelled dialog; it must be caught before *chosen is used below.
  if (!chosen) {
    host.message("Morvex wrote no order list: the save dialog was cancelled.");
    return;
  }
  // Everything the designer is told of a list written is ready before it
  // is written: nothing can fail between the write and the message.
  const std::u16string done =
      u"Morvex wrote the order list of " +
      counted(static_cast<long long>(list.lines.size()), u"order code", u"order codes") + u" and " +
      counted(list.parts, u"part", u"parts") + u" to " + *chosen + u"." + not_loaded_note(list);
  const FileWrite written = platform.write_file(*chosen, order_list_csv(list));
  if (!written.written) {
    host.message(u"Morvex wrote no order list: " + *chosen + u" could not be written (" +
                 written.why + u").");
    return;
  }
  // Only the message is guarded: running out of memory here must not pass for a failed write,
  // since the file already exists.
  try {
    host.message(done);
  } catch (const std::bad_alloc&) {
    // The list is written: say so, in a text that needs no memory.
    host.message("Morvex wrote the order list.");
  }
}

}  // namespace morvex
