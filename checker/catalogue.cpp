/*
 * Reduces each FileCheck to the facts the whole run needs, carries them as JSON, and draws the
 * conclusions that take all files at once. catalogue_findings compares the part names the files
 * give, then follows the templates in use to their components and tells which parts in the folders
 * were not reached. RunTally adds up files and both sorts of findings, and its fails reads the
 * outcome of the run from those sums.
 */
#include "catalogue.h"

#include <nlohmann/json.hpp>
#include <set>

#include "common/case_rule.h"
#include "common/text.h"
#include "finding_kinds.h"
#include "standin_control.h"

namespace morvex::checker {
namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

// Changes ASCII letters only. The bytes of other characters in UTF-8 lie above that range and stay
// as they are.
std::string folded(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A native path of a Windows-form one, as the stand-in maps drive Z: to
// the root; compared without letter case, as Windows finds files.
std::string native_key(const std::string& windows_form) {
#ifdef _WIN32
  std::string text = windows_form;
#else
  // Any drive letter is dropped, not only Z: so Z:\parts\A.prt ends as the key /parts/a.prt.
  std::string text =
      windows_form.size() >= 2 && windows_form[1] == ':' ? windows_form.substr(2) : windows_form;
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
#endif
  return folded(fs::u8path(text).lexically_normal().u8string());
}

}  // namespace

FileFacts FileFacts::of(const FileCheck& check) {
  FileFacts facts;
  facts.file = check.file;
  facts.verdict = check.verdict;
  facts.template_name = to_utf8(check.template_name);
  // An empty path stands for a template that was not found; catalogue_findings then has nothing to
  // follow for this file.
  if (check.named && check.template_found) facts.template_path = to_utf8(check.template_path);
  if (check.named) {
    // The folder keeps its last backslash. Without a backslash in the path, npos + 1 wraps to 0
    // and the folder is empty.
    facts.new_part_folder =
        to_utf8(check.new_part_path.substr(0, check.new_part_path.rfind(u'\\') + 1));
    facts.order_code = to_utf8(check.order_code);
    facts.order_stem = to_utf8(check.order_stem);
    facts.order_code_line = check.order_code_line;
  }
  for (const Finding& finding : check.findings) facts.kinds.push_back(finding.kind);
  return facts;
}

std::string FileFacts::to_json() const {
  std::vector<std::string> ids;
  ids.reserve(kinds.size());
  // Kinds travel by their id and the verdict as a number, so writer and reader must agree on the
  // order of Verdict.
  for (const Kind kind : kinds) ids.emplace_back(finding_kind(kind).id);
  return Json{{"file", file},
              {"verdict", static_cast<int>(verdict)},
              {"template_name", template_name},
              {"template_path", template_path},
              {"new_part_folder", new_part_folder},
              {"order_code", order_code},
              {"order_stem", order_stem},
              {"order_code_line", order_code_line},
              {"kinds", ids}}
      .dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Throws when the text is not JSON, a field is missing or has another type, or a kind's id is
// unknown; a verdict number is taken unchecked.
FileFacts FileFacts::from_json(const std::string& text) {
  const Json json = Json::parse(text);
  FileFacts facts;
  facts.file = json.at("file").get<std::string>();
  facts.verdict = static_cast<Verdict>(json.at("verdict").get<int>());
  facts.template_name = json.at("template_name").get<std::string>();
  facts.template_path = json.at("template_path").get<std::string>();
  facts.new_part_folder = json.at("new_part_folder").get<std::string>();
  facts.order_code = json.at("order_code").get<std::string>();
  facts.order_stem = json.at("order_stem").get<std::string>();
  facts.order_code_line = json.at("order_code_line").get<std::size_t>();
  for (const std::string& id : json.at("kinds").get<std::vector<std::string>>()) {
    const std::optional<Kind> kind = kind_of_id(id);
    if (!kind) throw std::logic_error("no finding kind " + id);
    facts.kinds.push_back(*kind);
  }
  return facts;
}

std::vector<CatalogueFinding> catalogue_findings(const std::vector<FileFacts>& files,
                                                 const std::vector<std::string>& folders) {
  std::vector<CatalogueFinding> findings;
  // Order codes that give one part name in one folder, in the letter case
  // Windows ignores in file names.
  std::map<std::pair<std::string, std::u16string>, const FileFacts*> named;
  for (const FileFacts& facts : files) {
    if (facts.order_stem.empty()) continue;
    // try_emplace keeps the first file under a key, so each later one is compared with that first.
    // The map holds pointers into files, which must not change meanwhile.
    const auto [first, fresh] = named.try_emplace(
        {folded(facts.new_part_folder), folded_case(decode_utf8(facts.order_stem))}, &facts);
    // Two files with the same order code are the same item, not a collision.
    if (fresh || first->second->order_code == facts.order_code) continue;
    const std::string& other = first->second->order_stem;
    // Stems equal to the letter get the first wording; stems that differ only in letter case get
    // the second.
    const std::string named_as =
        other == facts.order_stem
            ? "\" as \"" + first->second->order_code + "\" of " + first->second->file + " does"
            : "\", which Windows does not tell from \"" + other + "\" of " + first->second->file;
    findings.push_back({facts.file, facts.order_code_line, Kind::order_code_collision,
                        "the order code \"" + facts.order_code + "\" gives the part name \"" +
                            facts.order_stem + named_as +
                            ": the parts are told apart only by the moment in their names"});
  }

  // Templates the files use, and the components of those, found anew.
  std::set<std::string> used;
  std::vector<std::string> to_read;
  for (const FileFacts& facts : files) {
    if (facts.template_path.empty()) continue;
    const std::string key = native_key(facts.template_path);
    // A key goes into used before its part is read, so a part is read once and components that
    // name each other in a ring do not keep the loop going.
    if (used.insert(key).second) to_read.push_back(key);
  }
  while (!to_read.empty()) {
    const std::string file = to_read.back();
    to_read.pop_back();
    const std::optional<standin::PartFileSummary> part = standin::read_part_summary(file);
    // A part that cannot be read adds no components but still counts as used.
    if (!part) continue;
    for (const std::string& component : part->component_files) {
      const std::string key = folded(fs::u8path(component).lexically_normal().u8string());
      if (used.insert(key).second) to_read.push_back(key);
    }
  }
  for (const std::string& argument : folders) {
    const fs::path folder = fs::u8path(argument);
    std::error_code error;
    // A download file given as an argument, or a folder that is not there, has no parts to search
    // and is passed over.
    if (!fs::is_directory(folder, error)) continue;
    std::vector<fs::path> parts;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      if (!it->is_regular_file(error) || folded(it->path().extension().u8string()) != ".prt") {
        continue;
      }
      parts.push_back(it->path());
    }
    // Directory iteration has no set order; sorting gives the findings the same order in each run.
    std::sort(parts.begin(), parts.end());
    for (const fs::path& part : parts) {
      // Made absolute and normal, so that a folder given as a relative path still yields keys that
      // match those in used.
      const std::string key = folded(fs::absolute(part, error).lexically_normal().u8string());
      if (used.count(key) != 0) continue;
      findings.push_back({part.u8string(), 0, Kind::template_unused,
                          "no download file uses this part, as its template or a component"});
    }
  }
  return findings;
}

// One file with another verdict is enough to fail: 10 files with 8 imports and 1 reuse make 9,
// which is not 10.
bool RunTally::fails(bool strict) const {
  // Placing more of an item already there is an import that goes well.
  return verdicts[static_cast<std::size_t>(Verdict::imports)] +
                 verdicts[static_cast<std::size_t>(Verdict::reuses)] !=
             files ||
         severities[static_cast<std::size_t>(Severity::error)] != 0 ||
         (strict && severities[static_cast<std::size_t>(Severity::warning)] != 0);
}

void RunTally::add(const FileFacts& facts) {
  ++files;
  ++verdicts[static_cast<std::size_t>(facts.verdict)];
  bool error = false;
  for (const Kind kind : facts.kinds) {
    const Severity severity = finding_kind(kind).severity;
    ++severities[static_cast<std::size_t>(severity)];
    ++kinds[finding_kind(kind).id];
    // Severities and kinds count findings, but with_errors counts files: three errors in one file
    // add one to its template.
    error = error || severity == Severity::error;
  }
  Template& tally = templates[facts.template_name];
  ++tally.files;
  if (facts.verdict != Verdict::imports && facts.verdict != Verdict::reuses) ++tally.not_importing;
  if (error) ++tally.with_errors;
}

// Counts no file and no template: a catalogue finding changes the result of fails only through its
// severity.
void RunTally::add(const CatalogueFinding& finding) {
  ++severities[static_cast<std::size_t>(finding_kind(finding.kind).severity)];
  ++kinds[finding_kind(finding.kind).id];
}

}  // namespace morvex::checker
