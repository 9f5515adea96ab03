#include "tail_layout.h"

#include "common/text.h"
#include "partgen/catalogue_attributes.h"
#include "recording_host.h"

namespace morvex::checker {

std::vector<TailField> tail_layout(CheckingPlatform& platform) {
  std::vector<TailField> layout;
  for (auto member :
       {&TailFields::isset, &TailFields::type_attr, &TailFields::photo, &TailFields::part_name,
        &TailFields::brand, &TailFields::material, &TailFields::delivery}) {
    layout.push_back({member, 0, u""});
  }

  // Lines that name their own place, and fields that name themselves.
  DownloadRecord numbered;
  for (std::size_t k = 0; k < kMinimumParameterLines; ++k) {
    numbered.parameter_lines.push_back(from_ascii(std::to_string(k)));
  }
  const TailFields placed = copy_tail_fields(numbered);
  TailFields marked;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const std::u16string& index = placed.*layout[i].member;
    layout[i].from_end = kMinimumParameterLines - std::stoul(to_utf8(index));
    marked.*layout[i].member = u"\x01" + from_ascii(std::to_string(i));
  }
  RecordingHost host(platform);
  write_catalogue_attributes(host, RecordingHost::kNewPart, u"", u"", marked);
  for (const ReceivedAttribute& attribute : host.record().attributes) {
    for (TailField& field : layout) {
      if (attribute.text && *attribute.text == marked.*field.member) {
        field.title = attribute.title.value_or(u"");
      }
    }
  }
  return layout;
}

}  // namespace morvex::checker
