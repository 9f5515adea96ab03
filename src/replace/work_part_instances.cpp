#include "replace/work_part_instances.h"

namespace morvex {

std::optional<std::vector<WorkPartInstance>> work_part_instances(Host& host, tag_t work_part,
                                                                 tag_t part) {
  std::vector<WorkPartInstance> instances;
  const tag_t root = host.ask_root_part_occ(work_part);
  if (root == NULL_TAG) return instances;  // no assembly: no components
  for (const tag_t occurrence : host.ask_part_occ_children(root)) {
    std::optional<ComponentData> data = host.ask_component_data(occurrence);
    if (!data) return std::nullopt;
    // Compared by the loaded part, not by the spelling of its file name. A
    // component whose part NX cannot name might be one of them: left out,
    // it would keep the old part where every other instance changed.
    const tag_t its_part = host.ask_part_tag(data->part_file);
    if (its_part == NULL_TAG) return std::nullopt;
    if (its_part != part) continue;
    const std::optional<int> layer = host.ask_layer(occurrence);
    if (!layer) return std::nullopt;
    instances.push_back({occurrence, std::move(*data), *layer});
  }
  return instances;
}

std::u16string shown_file_name(const std::u16string& part_path) {
  const std::size_t folder_end = part_path.find_last_of(u"\\/");
  return folder_end == std::u16string::npos ? part_path : part_path.substr(folder_end + 1);
}

}  // namespace morvex
