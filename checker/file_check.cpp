#include "file_check.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

#include "checking_host.h"
#include "common/case_rule.h"
#include "common/text.h"
#include "download/download_line_reader.h"
#include "download/version_check.h"
#include "driver/host_call_events.h"
#include "driver/import_observer.h"
#include "entry/session_frame.h"
#include "finding_text.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open_host.h"
#include "import_rules.h"
#include "import_watcher.h"
#include "partgen/apply_parameters.h"
#include "partgen/catalogue_attributes.h"
#include "paths.h"
#include "platform/code_page_round_trip.h"
#include "quiet_stdout.h"
#include "standin_control.h"

namespace morvex::checker {
namespace fs = std::filesystem;

namespace {

// Zero leaves the environment as it is; any other number replaces what stood there.
void set_host_code_page(int code_page) {
  if (code_page == 0) return;
  const std::string number = std::to_string(code_page);
#ifdef _WIN32
  _putenv_s("MORVEX_CODEPAGE", number.c_str());
#else
  setenv("MORVEX_CODEPAGE", number.c_str(), 1);
#endif
}

// Compares code and stem position by position, which holds as long as the stem is the code cut at
// its end with single characters replaced. For the code AB/12 and the stem AB_1 it tells both: cut
// at 4 characters, and "/" replaced by "_".
void warn_order_code(FileCheck& check, std::size_t line, const std::u16string& order_stem) {
  const std::u16string& order_code = check.order_code;
  if (order_stem.size() < order_code.size()) {
    check.findings.push_back({line, Kind::order_code_cut,
                              u"the order code is cut at " + number_text(order_stem.size()) +
                                  u" characters in the part's name: " + in_quotes(order_stem)});
  }
  std::u16string replaced;
  for (std::size_t i = 0; i < order_stem.size() && i < order_code.size(); ++i) {
    if (order_stem[i] == order_code[i]) continue;
    if (!replaced.empty()) replaced += u", ";
    replaced += in_quotes(std::u16string(1, order_code[i])) + u" by " +
                in_quotes(std::u16string(1, order_stem[i]));
  }
  if (!replaced.empty()) {
    check.findings.push_back(
        {line, Kind::file_name_character,
         u"the part's file name replaces " + replaced + u": " + in_quotes(order_stem)});
  }
}

}  // namespace

const char* verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::imports:
      return "imports";
    case Verdict::asks_to_update:
      return "asks-to-update";
    case Verdict::ends_silently:
      return "ends-silently";
    case Verdict::refused:
      return "refused";
    case Verdict::reuses:
      return "reuses";
  }
  // Reached only for a value that is none of the enumerators, as a cast from a number can give.
  return "";
}

// Members are initialised in the order of their declaration, so settings_ has to be declared
// before scratch_, which reads its folder from it.
FileChecker::FileChecker(std::unique_ptr<Platform> platform, CheckSettings settings)
    : platform_(std::move(platform), settings.at),
      settings_(std::move(settings)),
      calls_(linked_nx_open_calls()),
      scratch_(settings_.scratch_folder) {
  // check uses the work folders without testing the pointer, so a caller that shares none gets a
  // set for this checker alone.
  if (!settings_.work_folders) settings_.work_folders = std::make_shared<WorkFolders>();
  set_host_code_page(settings_.code_page);
  if (settings_.standard_input) {
    platform_.serve(windows_form(platform_, settings_.standard_input_path),
                    *settings_.standard_input);
  }
}

FileChecker::~FileChecker() { standin::reset(); }

FileCheck FileChecker::check(const fs::path& native, const std::string& shown) {
  FileCheck check;
  check.file = shown;
  check.download_path = windows_form(platform_, native);
  platform_.begin_file(check.download_path);
  const fs::path real_folder = work_folder_for(native, settings_.work_folder);
  const WorkFolderNames& real_names = settings_.work_folders->of(real_folder);
  const fs::path work_part = scratch_.prepare(real_names);

  const std::u16string scratch = windows_form(platform_, scratch_.work());
  const std::u16string real = windows_form(platform_, real_folder);
  platform_.stand_beside(scratch, real, &real_names);
  ImportWatcher watcher(check, platform_, scratch, real);

  standin::reset();
  // A work assembly that does not open says nothing about the download file, so it ends the check
  // with an exception instead of a finding.
  if (const std::optional<std::string> problem = standin::open_work_part(work_part.u8string())) {
    throw std::runtime_error("the work assembly cannot be opened: " + *problem);
  }
  standin::set_line_source([]() -> std::optional<std::string> { return std::nullopt; });
  standin::set_taken_elsewhere(
      [&real_names,
       folder = fs::absolute(scratch_.work()).lexically_normal()](const std::string& native) {
        const fs::path path = fs::u8path(native).lexically_normal();
        return path.parent_path() == folder &&
               real_names.entry_named(name_text(path.filename())).has_value();
      });

  std::optional<std::string> template_not_read;
  {
    // The block bounds the life of the session's objects. They go in reverse order, so both hosts
    // are gone before the events that the inner one points to.
    const QuietStdout quiet;
    // The import tells the watcher what the host was sent, as it sends it.
    HostCallEvents events(watcher, platform_);
    const std::unique_ptr<Host> nx_open = make_nx_open_host(calls_, platform_, &events);
    CheckingHost host(*nx_open, platform_, scratch_.own_files(), read_errors_);
    run_session(host, platform_, watcher);
    // Copied out, because the host that holds it ends with the block.
    template_not_read = host.template_not_read();
  }
  // What the stand-in holds of this import is of no more use.
  standin::reset();
  HostView& host = watcher.host();

  if (watcher.at_end_marker()) warn_after_end(check, watcher.lines_read());
  // The offer is only noted here. The prompt was answered with "Later" and the import went on, so
  // the rest is judged as usual.
  if (platform_.trace().update_prompt_shown) {
    check.update = UpdateOffer{watcher.version(), watcher.update_url(),
                               address_would_be_opened(watcher.update_url())};
  }
  const bool reuses = watcher.end() == ImportEnd::reused;
  if (reuses) check.reused_part = in_real_folder(watcher.imported_part(), scratch, real);
  // A reuse makes no part: it has no new names to tell.
  if (const std::optional<PartNaming>& naming = reuses ? std::nullopt : watcher.naming()) {
    // The names as the host receives them.
    const auto received = [&](const std::u16string& text) {
      // Text that cannot be taken through the code page is used as it is.
      return through_code_page(platform_, text).value_or(text);
    };
    check.named = true;
    // The path the host received counts before the one the import worked out. When the template
    // was replaced by an empty part, the host received that part's path, so the import's own name
    // is used.
    check.template_path = !template_not_read && host.template_path && *host.template_path
                              ? **host.template_path
                              : received(naming->template_path);
    check.template_found = names_file(platform_.file_attributes(check.template_path));
    check.new_part_path = host.new_part_path && *host.new_part_path
                              ? **host.new_part_path
                              : in_real_folder(received(naming->new_part_path), scratch, real);
    check.instance_name = received(naming->instance_name);
    warn_order_code(check, watcher.order_code_line(), naming->order_stem);
    // An empty stem is not an error of the import: the part gets a name without it, and the
    // finding tells which.
    if (naming->order_stem.empty()) {
      check.findings.push_back({watcher.order_code_line(), Kind::empty_order_code,
                                u"the order code is empty: the part is named " +
                                    in_quotes(check.instance_name) + u" and its " +
                                    from_ascii(kOrderAttribute) + u" is empty"});
    }
    check.order_stem = naming->order_stem;
    check.order_code_line = watcher.order_code_line();
    // The letter case can be compared only with a file that is there.
    if (check.template_found) judge_template_case(check, watcher.template_name_line());
  }
  for (const std::u16string& folder : platform_.trace().folders_created) {
    check.folders_created.push_back(in_real_folder(folder, scratch, real));
  }
  if (template_not_read) {
    check.findings.push_back({watcher.template_name_line(), Kind::template_not_read,
                              u"expressions not checked: not a part file the stand-in reads (" +
                                  platform_.from_utf8(*template_not_read) + u")"});
  }
  // Moves attributes and messages out of the host view into the check, so what follows has to read
  // them from the check.
  judge(check, watcher, host, template_not_read.has_value());
  name_cut_attributes(check, watcher);
  // A reuse saves no new part, and behind a replaced template there are no expressions to compare
  // with. naming must hold a value here, as it is read without a test.
  if (check.outcome == Verdict::imports && !template_not_read) {
    const std::u16string& made = watcher.naming()->new_part_path;
    // The new part's path ends in its file name; the part itself lies under that name in the
    // scratch folder.
    judge_saved_part(check, host, scratch_.work() / fs::path(made.substr(made.rfind(u'\\') + 1)),
                     watcher.reserved_edits());
  }
  // The update prompt changes the verdict only. The outcome still tells how the import ends after
  // "Later", so one file can get both this finding and the one that it does not import.
  check.verdict = check.update ? Verdict::asks_to_update : check.outcome;
  if (check.update) {
    check.findings.push_back({watcher.version_line(), Kind::asks_to_update,
                              u"the version " + in_quotes(check.update->version) + u" is not " +
                                  std::u16string(kProgramVersion) +
                                  u": the import shows the update prompt; after \"Later\" it " +
                                  from_ascii(verdict_name(check.outcome))});
  }
  if (check.outcome != Verdict::imports && check.outcome != Verdict::reuses) {
    std::u16string text =
        check.outcome == Verdict::refused ? u"the import is refused" : u"the import ends silently";
    if (!check.reason.empty()) text += u": " + check.reason;
    check.findings.push_back({0, Kind::does_not_import, text});
  }
  // Findings were added in the order they were worked out, some of them on lines far above earlier
  // ones, so sorting has to be the last step.
  check.findings.sort_by_line();
  return check;
}

// Goes through the ways an import can end and returns at the first that fits. Expressions,
// attributes and the model update are judged only when a part was placed and saved.
void FileChecker::judge(FileCheck& check, ImportWatcher& watcher, HostView& host,
                        bool template_not_read) {
  // An import that told no end is judged like one that made no copy, and so as refused.
  const ImportEnd end = watcher.end().value_or(ImportEnd::no_copy);
  if (end == ImportEnd::no_product_block) {
    check.outcome = Verdict::ends_silently;
    check.reason = u"no product block";
    // A near miss of the start marker is the more exact reason, so it is told before the line
    // ends; with neither, the bare reason stands.
    if (watcher.missed_start_line() != 0) {
      check.reason += u": line " + number_text(watcher.missed_start_line()) +
                      u" is nearly the marker " + std::u16string(kProductStart);
    } else if (watcher.cr_line() != 0) {
      check.reason += u": the lines end in CR alone, so the file is read as one line";
    }
    return;
  }
  if (end == ImportEnd::too_few_parameter_lines) {
    check.outcome = Verdict::ends_silently;
    check.reason = number_text(watcher.parameter_count()) + u" parameter lines where at least " +
                   number_text(kMinimumParameterLines) + u" are needed";
    return;
  }
  if (end == ImportEnd::reused) {
    check.outcome = Verdict::reuses;
    check.messages = std::move(host.messages);
    return;
  }
  // A part that was placed but not saved counts as refused too. The reason is the last message the
  // host was given, and stays empty when there was none.
  if (end != ImportEnd::placed || !host.saved) {
    check.outcome = Verdict::refused;
    check.reason = host.messages.empty() ? std::u16string() : host.messages.back().value_or(u"");
    return;
  }
  check.outcome = Verdict::imports;
  check.expressions = std::move(watcher.sent());
  // The empty part put in for an unreadable template has none of the expressions, so refusals from
  // it say nothing about the file and are left out.
  for (const RefusedEdit& edit :
       template_not_read ? std::vector<RefusedEdit>() : host.refused_edits) {
    // The edit carries its place among the parameters; the watcher knows the line that place came
    // from.
    const std::size_t line = watcher.parameter_line(edit.place);
    Finding finding =
        edit.result == kNoSuchExpression
            ? Finding{line, Kind::unknown_expression,
                      u"the template has no such expression (" + edit.error +
                          u"): the host refuses the edit"}
            : Finding{line, Kind::expression_refused, u"the host refuses the edit: " + edit.error};
    // Equal refusals share one finding. One with a count of 3 and two further places lists three
    // lines, the first of them its own.
    if (edit.count > 1) {
      finding.count = edit.count;
      finding.lines.push_back(line);
      for (const std::size_t more : edit.more) {
        finding.lines.push_back(watcher.parameter_line(more));
      }
    }
    check.findings.push_back(std::move(finding));
  }
  for (const ReceivedAttribute& attribute : host.attributes) {
    // A refused attribute without a title can be neither named nor traced to a line, so it is
    // passed over.
    if (!attribute.refused || !attribute.title) continue;
    check.findings.push_back({watcher.attribute_line(*attribute.title), Kind::attribute_refused,
                              u"the host refuses the attribute " + *attribute.title + u" (" +
                                  *attribute.refused + u"): the part lacks it"});
  }
  if (!template_not_read && !host.update_errors.empty()) {
    std::u16string errors;
    for (const std::u16string& error : host.update_errors) {
      if (!errors.empty()) errors += u"; ";
      errors += error;
    }
    check.findings.push_back({0, Kind::update_fails,
                              u"the model update after the edits fails (" + errors +
                                  u"): the import shows \"" + from_ascii(kWrongParametersMessage) +
                                  u"\" and goes on"});
  }
  // The watcher holds these back until here because they matter only if the file imports.
  for (Finding& finding : watcher.if_imports()) check.findings.push_back(std::move(finding));
  check.attributes = std::move(host.attributes);
  check.messages = std::move(host.messages);
}

// Adds to each zero byte finding what the attribute filled from that line received. It reads
// check.attributes, which judge fills, and leaves early when there is no such finding, sparing the
// map.
void FileChecker::name_cut_attributes(FileCheck& check, const ImportWatcher& watcher) {
  if (std::none_of(check.findings.begin(), check.findings.end(),
                   [](const Finding& finding) { return finding.kind == Kind::zero_byte; })) {
    return;
  }
  // The attribute each field's line fills, with what it received.
  std::map<std::size_t, std::u16string> filled;
  for (const ReceivedAttribute& attribute : check.attributes) {
    if (!attribute.title || !attribute.text) continue;
    const std::size_t line = watcher.attribute_line(*attribute.title);
    if (line != 0)
      filled.emplace(line, *attribute.title + u" becomes " + in_quotes(*attribute.text));
  }
  for (Finding& finding : check.findings) {
    const auto found = finding.kind == Kind::zero_byte ? filled.find(finding.line) : filled.end();
    if (found != filled.end()) finding.text += u": " + found->second;
  }
}

void FileChecker::warn_after_end(FileCheck& check, std::size_t lines_read) {
  // The import reads no further; the checker tells what stands there.
  DownloadLineReader reader(platform_);
  // No finding is made when the file cannot be opened again.
  if (!reader.open(check.download_path)) return;
  std::u16string line;
  std::size_t number = 0;
  std::size_t after = 0;
  std::size_t first = 0;
  while (reader.next_line(line)) {
    if (++number <= lines_read || line.empty()) continue;
    if (after++ == 0) first = number;
  }
  if (after == 0) return;
  check.findings.push_back({first, Kind::after_end_marker,
                            number_text(after) + (after == 1 ? u" line stands" : u" lines stand") +
                                u" after the end marker; the import never reads them"});
}

// Tells parameters given more than once, gives a failing update its line, and explains unknown
// expressions from what the saved part holds. The walk over the expressions comes first, since the
// later steps look up the lines and names it gathers.
void FileChecker::judge_saved_part(FileCheck& check, const HostView& host, const fs::path& saved,
                                   const std::vector<ReservedEdit>& reserved) {
  // Only so many parameters given again are told one by one; a file that
  // gives the same one a million times gets one more finding that counts
  // the rest.
  constexpr std::size_t kRepeatsTold = 100;
  // The lines whose findings need the name their edit gives.
  std::set<std::size_t> lines_wanted;
  // Names are kept only for these lines, as a file can send millions of expressions.
  for (const Finding& finding : check.findings) {
    if (finding.kind == Kind::unknown_expression) lines_wanted.insert(finding.line);
  }
  // One walk over the expressions sent, in the order edited: the expression
  // each edit names, as the host takes the edit apart.
  // Each name's first and last line.
  std::map<std::string, std::pair<std::size_t, std::size_t>> lines_of;
  std::map<std::size_t, std::string> name_on_line;
  std::size_t repeats = 0;
  std::size_t first_untold = 0;
  for (const SentExpression& expression : check.expressions) {
    const Received sent = expression.sent();
    const std::optional<std::string> name =
        sent ? standin::edited_expression_name(to_utf8(*sent)) : std::nullopt;
    if (!name) continue;
    if (lines_wanted.count(expression.line) != 0) name_on_line[expression.line] = *name;
    // An edit with an empty name can still explain a refusal on its line, but it is no parameter
    // that could be given twice.
    if (name->empty()) continue;
    const auto [lines, fresh] = lines_of.try_emplace(*name, expression.line, expression.line);
    lines->second.second = expression.line;
    if (fresh) continue;
    if (++repeats > kRepeatsTold) {
      if (first_untold == 0) first_untold = expression.line;
      continue;
    }
    check.findings.push_back({expression.line, Kind::parameter_twice,
                              decode_utf8(*name) + u" is given again (first on line " +
                                  number_text(lines->second.first) + u"): the later value wins, " +
                                  sent.value_or(u"")});
  }
  // With 250 repeats, 100 are told singly and this finding counts the other 150, on the line of
  // the 101st.
  if (repeats > kRepeatsTold) {
    check.findings.push_back({first_untold, Kind::parameter_twice,
                              number_text(repeats - kRepeatsTold) +
                                  u" more parameters are given again from this line on: the "
                                  u"later value of each wins"});
  }
  const auto line_naming = [&](const std::string& name) {
    const auto found = lines_of.find(name);
    // The last line is given, as its value is the one that took effect; 0 stands for a name that
    // was never sent.
    return found == lines_of.end() ? std::size_t{0} : found->second.second;
  };
  // A failing update, at the line of the first expression it names.
  for (Finding& finding : check.findings) {
    if (finding.kind != Kind::update_fails) continue;
    for (const std::u16string& error : host.update_errors) {
      const std::size_t colon = error.find(u':');
      if (colon == std::u16string::npos) continue;
      finding.line = line_naming(to_utf8(error.substr(0, colon)));
      if (finding.line != 0) break;
    }
  }

  // The saved part is read only for the names it keeps.
  if (reserved.empty() &&
      std::none_of(check.findings.begin(), check.findings.end(), [](const Finding& finding) {
        return finding.kind == Kind::unknown_expression;
      })) {
    return;
  }
  const std::optional<standin::PartFileSummary> part = standin::read_part_summary(saved.u8string());
  // Without the saved part the findings so far stand as they are, only without a hint at the name
  // that was meant.
  if (!part) return;
  // Filled in the order of part->expressions, so that an index into one is valid in the other; the
  // lookup of the formula further down relies on it.
  std::vector<std::u16string> kept;
  for (const standin::PartExpression& expression : part->expressions) {
    kept.push_back(decode_utf8(expression.name));
  }
  // A reserved line that names an expression of the part: the part keeps
  // what it had, as the line was never sent.
  for (const ReservedEdit& edit : reserved) {
    const auto its = std::find_if(
        part->expressions.begin(), part->expressions.end(),
        [&](const standin::PartExpression& expression) { return expression.name == edit.name; });
    // A reserved line that names no expression of the part took nothing from it and is not told.
    if (its == part->expressions.end()) continue;
    check.findings.push_back(
        {edit.line, Kind::reserved_expression,
         in_quotes(edit.text) +
             u" is read as a reserved line: the host is never sent it, the part "
             u"keeps " +
             decode_utf8(its->name) + u"=" + decode_utf8(its->formula) +
             u"; a line is missing below it"});
  }
  for (Finding& finding : check.findings) {
    if (finding.kind != Kind::unknown_expression) continue;
    const auto named = name_on_line.find(finding.line);
    if (named == name_on_line.end()) continue;
    const std::optional<std::u16string> meant = nearest(decode_utf8(named->second), kept);
    // With no name close enough, up to eight of the part's names are listed instead, so that a
    // part with thousands of them does not swell the finding.
    if (!meant) {
      std::u16string list;
      for (std::size_t k = 0; k < kept.size() && k < 8; ++k) list += (k ? u", " : u"") + kept[k];
      finding.text += u"; the template's expressions: " + (list.empty() ? u"none" : list);
      continue;
    }
    // The name must be one of those in kept, or the index would lie past the end of the
    // expressions.
    const standin::PartExpression& its = part->expressions[static_cast<std::size_t>(
        std::find(kept.begin(), kept.end(), *meant) - kept.begin())];
    finding.text += u"; did you mean " + *meant + u"? The part keeps " + *meant + u"=" +
                    decode_utf8(its.formula);
  }
}

// Compares the template's path, folder by folder and then the file name, with the spelling on
// disk. At most one finding is made, for the first folder that differs or else for the file.
void FileChecker::judge_template_case(FileCheck& check, std::size_t line) {
  const std::u16string& path = check.template_path;
  const std::size_t slash = path.rfind(u'\\');
  if (slash == std::u16string::npos) return;
  // The folders of the template name, below the download file's folder.
  const std::u16string base = check.download_path.substr(0, check.download_path.rfind(u'\\') + 1);
  // Folders at or above the download file's own do not come from the template name and are not
  // compared. A template outside that folder has only its file name checked.
  if (path.compare(0, base.size(), base) == 0) {
    for (std::size_t from = base.size(), to = 0;
         (to = path.find(u'\\', from)) != std::u16string::npos; from = to + 1) {
      const std::u16string name = path.substr(from, to - from);
      const std::optional<std::u16string> found = name_in_folder(path.substr(0, from - 1), name);
      // A folder that cannot be listed or lacks the name gives no finding, and the walk goes on to
      // the next one.
      if (!found || *found == name) continue;
      check.findings.push_back({line, Kind::template_letter_case,
                                u"the folder " + in_quotes(*found) + u", the name asks for " +
                                    in_quotes(name) +
                                    u": found on Windows, missing where letter case counts"});
      return;
    }
  }
  const std::u16string name = path.substr(slash + 1);
  const std::optional<std::u16string> found = name_in_folder(path.substr(0, slash), name);
  if (!found || *found == name) return;
  check.findings.push_back({line, Kind::template_letter_case,
                            u"the template file is " + in_quotes(*found) + u", the name asks for " +
                                in_quotes(name) +
                                u": found on Windows, missing where letter case counts"});
}

// Gives the name as it is spelled in the folder, found without regard to letter case, or nothing
// when the folder cannot be listed or has no such name.
std::optional<std::u16string> FileChecker::name_in_folder(const std::u16string& folder,
                                                          const std::u16string& name) {
  auto listed = template_folders_.find(folder);
  // Each folder is listed once in the life of the checker, and a failed listing is kept too, so
  // later changes on disk are not noticed.
  if (listed == template_folders_.end()) {
    std::optional<FolderNames> names;
    if (const std::optional<std::vector<std::u16string>> entries =
            platform_.folder_entries(folder, u"")) {
      names.emplace();
      // Where letter case counts, a folder can hold both Bolt.prt and bolt.prt; they share one key
      // and are both kept.
      for (const std::u16string& entry : *entries) (*names)[folded_case(entry)].push_back(entry);
    }
    listed = template_folders_.emplace(folder, std::move(names)).first;
  }
  if (!listed->second) return std::nullopt;
  const auto alike = listed->second->find(folded_case(name));
  if (alike == listed->second->end()) return std::nullopt;
  // The exact spelling wins over others that differ only in letter case, so a correct name gives
  // no finding because of a neighbour.
  if (std::find(alike->second.begin(), alike->second.end(), name) != alike->second.end()) {
    return name;
  }
  // The list under a key is made together with its first entry, so it cannot be empty here.
  return alike->second.front();
}

}  // namespace morvex::checker
