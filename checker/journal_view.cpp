#include "journal_view.h"

#include "common/text.h"

namespace morvex::checker {

std::string with_real_folder(std::string text, const std::string& scratch,
                             const std::string& real) {
  // An empty search text is found at every position, so the loop below would not end properly.
  if (scratch.empty()) return text;
  // The search resumes after the inserted text. With "/tmp/a" replaced by "/tmp/a/b", starting
  // again at the same place would find the scratch name for ever.
  for (std::size_t at = text.find(scratch); at != std::string::npos;
       at = text.find(scratch, at + real.size())) {
    text.replace(at, scratch.size(), real);
  }
  return text;
}

HostViewReader::HostViewReader(std::string scratch, std::string real, Edited edited)
    : scratch_(std::move(scratch)), real_(std::move(real)), edited_(std::move(edited)) {}

std::vector<std::string> HostViewReader::calls() {
  return {"uc1601",         "UF_MODL_edit_exp",      "UF_WAVE_update_session",
          "UF_ATTR_assign", "UF_CLONE_add_assembly", "UF_PART_rename",
          "UF_PART_save"};
}

Received HostViewReader::text(const nlohmann::ordered_json& value) const {
  if (!value.is_string()) return std::nullopt;
  return decode_utf8(with_real_folder(value.get<std::string>(), scratch_, real_));
}

void HostViewReader::take(const nlohmann::ordered_json& entry) {
  if (!entry.is_object()) return;
  const std::string call = entry.value("call", "");
  static const nlohmann::ordered_json kNoArgs = nlohmann::ordered_json::object();
  const auto found = entry.find("args");
  const nlohmann::ordered_json& args = found != entry.end() ? *found : kNoArgs;
  const auto arg = [&](const char* key) -> const nlohmann::ordered_json& {
    static const nlohmann::ordered_json kNone;
    const auto at = args.find(key);
    return at != args.end() ? *at : kNone;
  };
  const auto result_at = entry.find("result");
  const int result =
      result_at != entry.end() && result_at->is_number_integer() ? result_at->get<int>() : 0;
  if (call == "uc1601") {
    view_.messages.push_back(text(arg("message")));
  } else if (call == "UF_MODL_edit_exp") {
    Received sent = text(arg("expression"));
    const std::size_t edit = view_.edits++;
    if (result != 0 && sent) {
      std::u16string error = decode_utf8(entry.value("error", ""));
      const auto [place, fresh] =
          refusals_.try_emplace({result, error}, view_.refused_edits.size());
      if (fresh) {
        view_.refused_edits.push_back({edit, result, std::move(error)});
      } else {
        RefusedEdit& alike = view_.refused_edits[place->second];
        ++alike.count;
        if (alike.more.size() < kMoreRefusedEditsKept) alike.more.push_back(edit);
      }
    }
    if (edited_) edited_(edit, std::move(sent));
  } else if (call == "UF_WAVE_update_session" && result != 0 && entry.contains("errors")) {
    for (const auto& error : entry["errors"]) {
      if (error.is_string()) view_.update_errors.push_back(decode_utf8(error.get<std::string>()));
    }
  } else if (call == "UF_ATTR_assign") {
    ReceivedAttribute attribute;
    attribute.title = text(arg("title"));
    attribute.integer = args.value("type", 0) == 1;
    if (attribute.integer) {
      attribute.number = args.value("value", 0);
    } else {
      attribute.text = text(arg("value"));
    }
    if (result != 0) attribute.refused = decode_utf8(entry.value("error", ""));
    view_.attributes.push_back(std::move(attribute));
  } else if (call == "UF_CLONE_add_assembly" && !view_.template_path) {
    view_.template_path = text(arg("part_name"));
  } else if (call == "UF_PART_rename") {
    view_.new_part_path = text(arg("new_name"));
  } else if (call == "UF_PART_save" && result == 0) {
    view_.saved = true;
  }
}

void ScratchRecord<ReceivedAttribute>::write(std::FILE* file, const ReceivedAttribute& attribute) {
  scratch_write_text(file, attribute.title);
  const std::uint8_t integer = attribute.integer ? 1 : 0;
  scratch_write(file, &integer, sizeof integer);
  scratch_write_text(file, attribute.text);
  scratch_write(file, &attribute.number, sizeof attribute.number);
  scratch_write_text(file, attribute.refused);
}

void ScratchRecord<ReceivedAttribute>::read(std::FILE* file, ReceivedAttribute& attribute) {
  scratch_read_text(file, attribute.title);
  std::uint8_t integer = 0;
  scratch_read(file, &integer, sizeof integer);
  attribute.integer = integer != 0;
  scratch_read_text(file, attribute.text);
  scratch_read(file, &attribute.number, sizeof attribute.number);
  scratch_read_text(file, attribute.refused);
}

}  // namespace morvex::checker
