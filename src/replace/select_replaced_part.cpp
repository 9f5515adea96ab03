/*
 * Turns one pick in the host's dialog into the part to be replaced, by a chain of checks that each
 * end the call with a failure of their own. The picked object gives its component data, the file
 * name in that data gives the loaded part's tag, and the attribute and instance checks both work
 * on that tag. The result pairs the tag with the file name.
 */
#include "replace/select_replaced_part.h"

#include <optional>

#include "partgen/catalogue_attributes.h"
#include "replace/work_part_instances.h"

namespace morvex {
namespace {

bool selects_object(int response) {
  return response == MORVEX_SELECT_OBJECT_SELECTED ||
         response == MORVEX_SELECT_OBJECT_SELECTED_BY_NAME;
}

}  // namespace

Outcome<ReplacedPart> select_replaced_part(Host& host, tag_t work_part) {
  // The dialog may write into its texts, so they get buffers of their own.
  char message[42] = "Select the catalogue part to replace";
  char title[24] = "Replace Catalogue Part";
  const Selection selection = host.select_object(message, title);
  if (selection.result != 0) return Failure("The selection dialog could not be shown.");
  if (!selects_object(selection.response) || selection.object == NULL_TAG) return Failure();

  const std::optional<ComponentData> selected = host.ask_component_data(selection.object);
  const tag_t part = selected ? host.ask_part_tag(selected->part_file) : NULL_TAG;
  // A tag other than NULL_TAG implies that `selected` holds a value; the dereferences below rely
  // on this test.
  if (part == NULL_TAG) {
    return Failure(u"Morvex replaces a component of the work part; that is none.");
  }
  const std::u16string shown = shown_file_name(selected->part_file);
  if (!host.read_text_attribute(part, kOrderAttribute)) {
    return Failure(u"Morvex cannot replace " + shown +
                   u": no import made it (it carries no Zu_Order).");
  }
  // The list serves only as a check and is dropped on return; replace_instances reads the
  // instances afresh.
  const std::optional<std::vector<WorkPartInstance>> instances =
      work_part_instances(host, work_part, part);
  if (!instances) {
    return Failure(u"Morvex cannot replace " + shown +
                   u": NX does not tell where each of its instances stands.");
  }
  if (instances->empty()) {
    return Failure(u"Morvex cannot replace " + shown +
                   u": the work part itself holds no instance of it.");
  }
  return ReplacedPart{part, selected->part_file};
}

}  // namespace morvex
