/*
 * Learns the layout by probing two functions with made-up data instead of repeating their rules.
 * Numbered lines put through copy_tail_fields show which line each field takes. Marked fields put
 * through write_catalogue_attributes then show, by way of the collecting host, which title each
 * one fills.
 */
#include "tail_layout.h"

#include "common/text.h"
#include "host/null_host.h"
#include "partgen/catalogue_attributes.h"

namespace morvex::checker {
namespace {

// The title given to each text value.
class TitleCollector final : public NullHost {
 public:
  std::vector<std::pair<std::u16string, std::u16string>> texts;  // title, value

  int assign_text_attribute(tag_t, const char* title, const std::u16string& value) override {
    texts.emplace_back(from_ascii(title), value);
    return 0;
  }
  int assign_text_attribute(tag_t, const std::u16string& title,
                            const std::u16string& value) override {
    texts.emplace_back(title, value);
    return 0;
  }
};

}  // namespace

std::vector<TailField> tail_layout() {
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
    // The control character sets a mark apart from ordinary text; field 3 is marked with \x01 and
    // then 3.
    marked.*layout[i].member = u"\x01" + from_ascii(std::to_string(i));
  }
  TitleCollector host;
  write_catalogue_attributes(host, 1, u"", u"", marked);
  for (const auto& [title, value] : host.texts) {
    for (TailField& field : layout) {
      // A field whose mark reaches no attribute unchanged keeps its empty title.
      if (value == marked.*field.member) field.title = title;
    }
  }
  return layout;
}

}  // namespace morvex::checker
