/*
 * Turns the journal, one JSON object a line, into a HostView by sorting its entries on the name of
 * the call. Texts taken from call arguments go through Reader, which puts the real folder in place
 * of the scratch one before decoding them. Lists keep the journal's order, which the indices of
 * refused edits rely on.
 */
#include "journal_view.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "common/text.h"

namespace morvex::checker {
namespace {

using Json = nlohmann::json;

// Keeps references, so both folder names must outlive it.
class Reader {
 public:
  Reader(const std::string& scratch, const std::string& real) : scratch_(scratch), real_(real) {}

  Received text(const Json& value) const {
    if (!value.is_string()) return std::nullopt;
    return decode_utf8(with_real_folder(value.get<std::string>(), scratch_, real_));
  }

 private:
  const std::string& scratch_;
  const std::string& real_;
};

}  // namespace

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

HostView read_journal(const std::filesystem::path& journal, const std::string& scratch,
                      const std::string& real) {
  const Reader reader(scratch, real);
  HostView view;
  std::ifstream in(journal, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions off, a line that does not parse gives a discarded value, which is no object
    // and is skipped below like a blank line.
    const Json entry = Json::parse(line, nullptr, false);
    if (!entry.is_object()) continue;
    const std::string call = entry.value("call", "");
    const Json& args = entry["args"];
    // A result that is absent or not an integer counts as 0, that is, as success.
    const int result = entry.contains("result") && entry["result"].is_number_integer()
                           ? entry["result"].get<int>()
                           : 0;
    if (call == "uc1601") {
      view.messages.push_back(reader.text(args["message"]));
    } else if (call == "UF_MODL_edit_exp") {
      view.edits.push_back(reader.text(args["expression"]));
      if (result != 0 && view.edits.back()) {
        // The edit was pushed just above, so its index is the size less one: a refused third edit
        // is recorded as 2. Null edits stay in the list, which keeps the indices in step.
        view.refused_edits.push_back(
            {view.edits.size() - 1, result, decode_utf8(entry.value("error", ""))});
      }
    } else if (call == "UF_WAVE_update_session" && result != 0 && entry.contains("errors")) {
      for (const Json& error : entry["errors"]) {
        if (error.is_string()) view.update_errors.push_back(decode_utf8(error.get<std::string>()));
      }
    } else if (call == "UF_ATTR_assign") {
      ReceivedAttribute attribute;
      attribute.title = reader.text(args["title"]);
      attribute.integer = args.value("type", 0) == 1;
      if (attribute.integer) {
        attribute.number = args.value("value", 0);
      } else {
        attribute.text = reader.text(args["value"]);
      }
      view.attributes.push_back(std::move(attribute));
    } else if (call == "UF_CLONE_add_assembly" && !view.template_path) {
      // The first clone entry decides the template, whereas a later rename replaces an earlier
      // one.
      view.template_path = reader.text(args["part_name"]);
    } else if (call == "UF_PART_rename") {
      view.new_part_path = reader.text(args["new_name"]);
    } else if (call == "UF_PART_save" && result == 0) {
      view.saved = true;
    }
  }
  return view;
}

}  // namespace morvex::checker
