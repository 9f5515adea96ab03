#include "file_check.h"

#include <algorithm>
#include <system_error>

#include "common/text.h"
#include "download/download_line_reader.h"
#include "download/line_classifier.h"
#include "download/parameter_list.h"
#include "download/version_check.h"
#include "import_rules.h"
#include "partgen/apply_parameters.h"
#include "partgen/catalogue_attributes.h"
#include "partgen/clone_template.h"
#include "partgen/import_files.h"
#include "partgen/part_naming.h"
#include "paths.h"
#include "platform/code_page_round_trip.h"

namespace morvex::checker {
namespace fs = std::filesystem;

namespace {

// The longest piece one read of a line-splitting reader delivers.
constexpr std::size_t kSplitReaderBytes = 254;
// No code page takes more than three bytes for one UTF-16 unit.
constexpr std::size_t kMostBytesPerUnit = 3;

bool is_ascii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
}

std::u16string number_text(std::size_t number) { return from_ascii(std::to_string(number)); }

std::u16string folder_of(const std::u16string& path) {
  const std::size_t last = path.rfind(u'\\');
  return last == std::u16string::npos ? std::u16string() : path.substr(0, last);
}

std::u16string in_quotes(std::u16string_view text) { return u"\"" + std::u16string(text) + u"\""; }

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
  }
  return "";
}

struct FileChecker::Lines {
  std::size_t type_code = 0;
  std::size_t order_code = 0;
  std::size_t template_name = 0;
  std::vector<std::size_t> parameters;  // the line of each parameter line
};

FileChecker::FileChecker(std::unique_ptr<Platform> platform, CheckSettings settings)
    : platform_(std::move(platform), settings.at),
      host_(platform_),
      settings_(std::move(settings)),
      tail_(tail_layout(platform_)) {}

void FileChecker::warn(FileCheck& check, std::size_t line, const char* kind, std::u16string text) {
  check.warnings.push_back({line, kind, std::move(text)});
}

void FileChecker::warn_code_page(FileCheck& check, std::size_t line, std::u16string_view text) {
  if (is_ascii(text)) return;
  const std::optional<std::u16string> received = through_code_page(platform_, text);
  if (!received) {
    warn(check, line, "code-page",
         u"the text cannot be converted to the code page: the host is handed no text");
    return;
  }
  if (*received == text) return;
  warn(check, line, "code-page",
       u"the code page cannot hold every character: the host receives " + in_quotes(*received));
}

void FileChecker::warn_long_line(FileCheck& check, std::size_t line, std::u16string_view text) {
  if (text.size() * kMostBytesPerUnit <= kSplitReaderBytes) return;
  std::size_t bytes = text.size();
  if (bytes <= kSplitReaderBytes && !is_ascii(text)) {
    const std::optional<std::string> narrow = platform_.to_ansi(text);
    if (narrow) bytes = narrow->size();
  }
  if (bytes <= kSplitReaderBytes) return;
  warn(check, line, "long-line",
       u"the line holds " + number_text(bytes) +
           u" bytes: readers that split lines at 254 bytes deliver it as several");
}

FileCheck FileChecker::check(const fs::path& native, const std::string& shown) {
  FileCheck check;
  check.file = shown;
  check.download_path = windows_form(platform_, native);
  platform_.begin_file();
  const std::u16string folder =
      settings_.work_folder.empty() ? folder_of(check.download_path) : settings_.work_folder;
  host_.begin_file(folder + u"\\assembly.prt");

  const auto refuse = [&check](std::u16string message) {
    check.verdict = check.outcome = Verdict::refused;
    check.reason = std::move(message);
    return check;
  };

  DownloadRecord record;
  Lines lines;
  LineClassifier classifier(record, [&](const std::u16string& version, const std::u16string& url) {
    return check_version(platform_, host_, version, url);
  });
  DownloadLineReader reader(platform_);
  if (!reader.open(check.download_path)) {
    return refuse(reader.too_large() ? too_large_download_message(check.download_path)
                                     : unreadable_download_message(check.download_path));
  }

  std::u16string line;
  std::size_t number = 0;
  bool ended = false;
  std::size_t lines_after_end = 0;
  std::size_t first_after_end = 0;
  while (reader.next_line(line)) {
    ++number;
    if (ended) {
      // The import reads no further; only what is there is told.
      if (!line.empty() && lines_after_end++ == 0) first_after_end = number;
      continue;
    }
    warn_long_line(check, number, line);
    const ReadVerdict verdict = classifier.feed(line);
    switch (classifier.last_stored()) {
      case LineClassifier::Stored::type_code:
        lines.type_code = number;
        break;
      case LineClassifier::Stored::order_code:
        lines.order_code = number;
        break;
      case LineClassifier::Stored::template_name:
        lines.template_name = number;
        break;
      case LineClassifier::Stored::parameter_line:
        lines.parameters.push_back(number);
        break;
      default:
        break;
    }
    if (verdict == ReadVerdict::stop_reading) ended = true;
    if (verdict == ReadVerdict::end_import) break;  // never: the prompt is answered "Later"
  }
  if (reader.too_large()) return refuse(too_large_download_message(check.download_path));
  if (reader.read_failed() && !ended)
    return refuse(unreadable_download_message(check.download_path));
  reader.close();
  if (lines_after_end > 0) {
    warn(check, first_after_end, "after-end-marker",
         number_text(lines_after_end) + (lines_after_end == 1 ? u" line stands" : u" lines stand") +
             u" after the end marker; the import never reads them");
  }

  if (platform_.trace().update_prompt_shown) {
    check.update =
        UpdateOffer{record.version, record.update_url, address_would_be_opened(record.update_url)};
  }
  judge_import(check, lines, record);
  check.verdict = check.update ? Verdict::asks_to_update : check.outcome;
  std::stable_sort(check.warnings.begin(), check.warnings.end(),
                   [](const Warning& a, const Warning& b) { return a.line < b.line; });
  return check;
}

void FileChecker::judge_import(FileCheck& check, const Lines& lines, DownloadRecord& record) {
  if (!record.product_block_seen) {
    check.outcome = Verdict::ends_silently;
    check.reason = u"no product block";
    return;
  }
  check.product_read = true;
  check.type_code = record.type_code;
  check.order_code = record.order_code;
  check.template_name = record.template_name;
  warn_code_page(check, lines.type_code, record.type_code);
  warn_code_page(check, lines.order_code, record.order_code);
  warn_code_page(check, lines.template_name, record.template_name);

  const std::optional<std::u16string> parameter_list = compose_parameter_list(record);
  if (!parameter_list) {
    check.outcome = Verdict::ends_silently;
    check.reason = number_text(record.parameter_lines.size()) +
                   u" parameter lines where at least " + number_text(kMinimumParameterLines) +
                   u" are needed";
    return;
  }
  const TailFields tail = copy_tail_fields(record);
  if (std::optional<std::u16string> refusal =
          template_name_refusal(platform_, record.template_name)) {
    check.outcome = Verdict::refused;
    check.reason = *refusal;
    return;
  }

  const NamingResult named = derive_part_naming(host_, platform_, check.download_path,
                                                record.template_name, record.order_code);
  const PartNaming& naming = named.naming;
  check.named = true;
  check.template_path = naming.template_path;
  const std::uint32_t attributes = platform_.file_attributes(naming.template_path);
  check.template_found =
      attributes != kInvalidFileAttributes && (attributes & kFileAttributeDirectory) == 0;
  check.new_part_path = naming.new_part_path;
  check.instance_name = naming.instance_name;
  warn_order_code(check, lines.order_code, record.order_code, naming.order_stem);

  const standin::TrialPart* template_part = nullptr;
  if (check.template_found) {
    const TemplateRead& read = read_template(naming.template_path);
    template_part = read.part ? &*read.part : nullptr;
    if (!template_part) {
      warn(check, lines.template_name, "template-not-read",
           u"the template is not a part file the stand-in reads (" +
               platform_.from_utf8(read.error) + u"), so its expressions were not checked");
    }
  }
  host_.use_template(template_part);

  ImportFiles files(platform_);
  const std::u16string clone_path = clone_template(host_, platform_, naming, files);
  std::optional<OpenCopy> copy = apply_parameters(host_, RecordingHost::kWorkPart, clone_path,
                                                  naming.new_part_path, record.parameter_lines);
  check.folders_created = platform_.trace().folders_created;
  if (!copy) {
    const std::vector<Received>& messages = host_.record().messages;
    check.outcome = Verdict::refused;
    check.reason = messages.empty() ? std::u16string() : messages.back().value_or(u"");
    return;
  }
  write_catalogue_attributes(host_, copy->part(), record.order_code, *parameter_list, tail);

  const HostRecord& received = host_.record();
  for (std::size_t k = 0; k < received.edits.size(); ++k) {
    const std::size_t line = lines.parameters[k];
    const std::u16string_view text = record.parameter_lines[k];
    check.expressions.push_back({line, std::u16string(text), received.edits[k]});
    warn_code_page(check, line, text);
    const std::u16string rewritten = rewrite_expression(text);
    if (rewritten != text) {
      warn(check, line, "do-rewritten",
           u"\"do=\" is rewritten: the host is sent " + in_quotes(rewritten));
    }
  }
  warn_edit_trial(check, lines);
  warn_tail(check, lines, tail);
  check.attributes = received.attributes;
  check.messages = received.messages;
  check.outcome = Verdict::imports;
}

void FileChecker::warn_order_code(FileCheck& check, std::size_t line,
                                  const std::u16string& order_code,
                                  const std::u16string& order_stem) {
  if (order_stem.size() < order_code.size()) {
    warn(check, line, "order-code-cut",
         u"the order code is cut at " + number_text(order_stem.size()) +
             u" characters in the part's name: " + in_quotes(order_stem));
  }
  std::u16string replaced;
  for (std::size_t i = 0; i < order_stem.size(); ++i) {
    if (order_stem[i] == order_code[i]) continue;
    if (!replaced.empty()) replaced += u", ";
    replaced += in_quotes(std::u16string(1, order_code[i])) + u" by " +
                in_quotes(std::u16string(1, order_stem[i]));
  }
  if (!replaced.empty()) {
    warn(check, line, "file-name-character",
         u"the part's file name replaces " + replaced + u": " + in_quotes(order_stem));
  }
}

void FileChecker::warn_edit_trial(FileCheck& check, const Lines& lines) {
  const HostRecord& received = host_.record();
  if (!received.trial) return;
  const standin::EditTrial& trial = *received.trial;
  for (std::size_t i = 0; i < trial.refusals.size(); ++i) {
    if (!trial.refusals[i]) continue;
    const std::size_t line = lines.parameters[received.trial_edit_of[i]];
    const std::u16string reason = platform_.from_utf8(trial.refusals[i]->reason);
    if (trial.refusals[i]->unknown_name) {
      warn(check, line, "unknown-expression",
           u"the template has no such expression (" + reason + u"): the host refuses the edit");
    } else {
      warn(check, line, "expression-refused", u"the host refuses the edit: " + reason);
    }
  }
  if (!trial.update_errors.empty()) {
    std::u16string errors;
    for (const std::string& error : trial.update_errors) {
      if (!errors.empty()) errors += u"; ";
      errors += platform_.from_utf8(error);
    }
    warn(check, 0, "update-fails",
         u"the model update after the edits fails (" + errors +
             u"): the import shows \"Wrong Paramaters!\" and goes on");
  }
}

void FileChecker::warn_tail(FileCheck& check, const Lines& lines, const TailFields& tail) {
  const std::size_t count = lines.parameters.size();
  for (const TailField& field : tail_) {
    const std::size_t line = lines.parameters[count - field.from_end];
    const std::u16string& value = tail.*field.member;
    warn_code_page(check, line, value);
    if (value.empty()) {
      warn(check, line, "empty-field", u"the field written as " + field.title + u" is empty");
    } else if (field.member == &TailFields::photo && !is_web_photo_address(value)) {
      warn(check, line, "photo-address",
           u"the photo address is not an http or https address: " + in_quotes(value));
    }
  }
}

const FileChecker::TemplateRead& FileChecker::read_template(const std::u16string& template_path) {
  auto found = templates_.find(template_path);
  if (found != templates_.end()) return found->second;
  standin::TrialPartRead read = standin::read_trial_part(to_utf8(template_path));
  return templates_
      .emplace(template_path, TemplateRead{std::move(read.part), std::move(read.error)})
      .first->second;
}

}  // namespace morvex::checker
