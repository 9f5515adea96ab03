#include "file_check.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "checking_host.h"
#include "common/text.h"
#include "download/download_line_reader.h"
#include "driver/import_observer.h"
#include "entry/session_frame.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open_host.h"
#include "import_rules.h"
#include "partgen/apply_parameters.h"
#include "paths.h"
#include "platform/code_page_round_trip.h"
#include "quiet_stdout.h"
#include "standin_control.h"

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

std::u16string in_quotes(std::u16string_view text) { return u"\"" + std::u16string(text) + u"\""; }

// text with its leading scratch replaced by real.
std::u16string in_real_folder(const std::u16string& text, const std::u16string& scratch,
                              const std::u16string& real) {
  if (text.compare(0, scratch.size(), scratch) != 0) return text;
  return real + text.substr(scratch.size());
}

void set_host_code_page(int code_page) {
  if (code_page == 0) return;
  const std::string number = std::to_string(code_page);
#ifdef _WIN32
  _putenv_s("MORVEX_CODEPAGE", number.c_str());
#else
  setenv("MORVEX_CODEPAGE", number.c_str(), 1);
#endif
}

void warn_order_code(FileCheck& check, std::size_t line, const std::u16string& order_stem) {
  const std::u16string& order_code = check.order_code;
  if (order_stem.size() < order_code.size()) {
    check.warnings.push_back({line, "order-code-cut",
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
    check.warnings.push_back(
        {line, "file-name-character",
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
  return "";
}

// Watches one import: the line of each field, what the checker warns of
// the lines as they are read, and how the import ended.
class FileChecker::Watcher final : public ImportObserver {
 public:
  Watcher(FileCheck& check, Platform& platform, const std::vector<TailField>& tail)
      : check_(check), platform_(platform), tail_(tail) {}

  void line_read(std::u16string_view line, LineClassifier::Stored stored) override {
    ++lines_read_;
    warn_long_line(lines_read_, line);
    switch (stored) {
      case LineClassifier::Stored::type_code:
        type_code_line_ = lines_read_;
        break;
      case LineClassifier::Stored::order_code:
        order_code_line_ = lines_read_;
        break;
      case LineClassifier::Stored::template_name:
        template_name_line_ = lines_read_;
        break;
      case LineClassifier::Stored::parameter_line:
        parameter_lines_.push_back(static_cast<std::uint32_t>(lines_read_));
        break;
      default:
        break;
    }
  }

  void reading_done(const DownloadRecord& record, bool at_end_marker) override {
    at_end_marker_ = at_end_marker;
    version_ = record.version;
    update_url_ = record.update_url;
    if (!record.product_block_seen) return;
    check_.product_read = true;
    check_.type_code = record.type_code;
    check_.order_code = record.order_code;
    check_.template_name = record.template_name;
    warn_code_page(check_.warnings, type_code_line_, record.type_code);
    warn_code_page(check_.warnings, order_code_line_, record.order_code);
    warn_code_page(check_.warnings, template_name_line_, record.template_name);
    const std::size_t count = record.parameter_lines.size();
    parameter_count_ = count;
    if (count < kMinimumParameterLines) return;
    record_ = &record;
    expression_count_ = count - kMinimumParameterLines;
    for (std::size_t k = 0; k < expression_count_; ++k) {
      const std::u16string_view text = record.parameter_lines[k];
      warn_code_page(if_imports_, parameter_lines_[k], text);
      const std::u16string rewritten = rewrite_expression(text);
      if (rewritten != text) {
        if_imports_.push_back({parameter_lines_[k], "do-rewritten",
                               u"\"do=\" is rewritten: the host is sent " + in_quotes(rewritten)});
      }
    }
    warn_tail(copy_tail_fields(record), count);
  }

  void named(const PartNaming& naming) override { naming_ = naming; }
  void found_imported_item(const ImportedItem& item) override { imported_part_ = item.part_path; }
  void ended(ImportEnd end) override {
    end_ = end;
    record_ = nullptr;  // gone with the import
  }

  // The host was sent the expression of the edit-th line (from 0); the
  // file's text is read from the import's record, which stands until the
  // import ends, and kept once when the host received it unchanged.
  void edited(std::size_t edit, Received sent) {
    if (record_ == nullptr || edit >= expression_count_) return;
    const std::u16string_view text = record_->parameter_lines[edit];
    if (sent_.empty()) sent_.reserve(expression_count_);
    SentExpression expression;
    expression.line = parameter_lines_[edit];
    if (sent && *sent == text) {
      expression.text = std::move(*sent);
    } else {
      expression.text = text;
      expression.other_sent = std::make_shared<const Received>(std::move(sent));
    }
    sent_.push_back(std::move(expression));
  }

  std::size_t lines_read() const { return lines_read_; }
  std::size_t parameter_count() const { return parameter_count_; }
  std::size_t order_code_line() const { return order_code_line_; }
  bool at_end_marker() const { return at_end_marker_; }
  std::size_t template_name_line() const { return template_name_line_; }
  std::size_t parameter_line(std::size_t k) const {
    return k < parameter_lines_.size() ? parameter_lines_[k] : 0;
  }
  // The expressions the host was sent, in the order edited.
  std::vector<SentExpression>& sent() { return sent_; }
  const std::u16string& version() const { return version_; }
  const std::u16string& update_url() const { return update_url_; }
  const std::optional<PartNaming>& naming() const { return naming_; }
  const std::optional<ImportEnd>& end() const { return end_; }
  // The part of the same item found in the assembly, or empty.
  const std::u16string& imported_part() const { return imported_part_; }
  // Warnings that hold only when the import goes on to make its part.
  std::vector<Warning>& if_imports() { return if_imports_; }

  void warn_code_page(std::vector<Warning>& warnings, std::size_t line,
                      std::u16string_view text) const {
    if (is_ascii(text)) return;
    const std::optional<std::u16string> received = through_code_page(platform_, text);
    if (!received) {
      warnings.push_back(
          {line, "code-page",
           u"the text cannot be converted to the code page: the host is handed no text"});
      return;
    }
    if (*received == text) return;
    warnings.push_back(
        {line, "code-page",
         u"the code page cannot hold every character: the host receives " + in_quotes(*received)});
  }

 private:
  void warn_long_line(std::size_t line, std::u16string_view text) {
    if (text.size() * kMostBytesPerUnit <= kSplitReaderBytes) return;
    std::size_t bytes = text.size();
    if (bytes <= kSplitReaderBytes && !is_ascii(text)) {
      const std::optional<std::string> narrow = platform_.to_ansi(text);
      if (narrow) bytes = narrow->size();
    }
    if (bytes <= kSplitReaderBytes) return;
    check_.warnings.push_back(
        {line, "long-line",
         u"the line holds " + number_text(bytes) +
             u" bytes: readers that split lines at 254 bytes deliver it as several"});
  }

  void warn_tail(const TailFields& fields, std::size_t count) {
    for (const TailField& field : tail_) {
      const std::size_t line = parameter_lines_[count - field.from_end];
      const std::u16string& value = fields.*field.member;
      warn_code_page(if_imports_, line, value);
      if (value.empty()) {
        if_imports_.push_back(
            {line, "empty-field", u"the field written as " + field.title + u" is empty"});
      } else if (field.member == &TailFields::photo && !is_web_photo_address(value)) {
        if_imports_.push_back(
            {line, "photo-address",
             u"the photo address is not an http or https address: " + in_quotes(value)});
      }
    }
  }

  FileCheck& check_;
  Platform& platform_;
  const std::vector<TailField>& tail_;
  std::size_t lines_read_ = 0;
  std::size_t type_code_line_ = 0;
  std::size_t order_code_line_ = 0;
  std::size_t template_name_line_ = 0;
  std::vector<std::uint32_t> parameter_lines_;  // a download file has fewer lines
  std::size_t parameter_count_ = 0;
  const DownloadRecord* record_ = nullptr;  // while the import runs
  std::size_t expression_count_ = 0;
  std::vector<SentExpression> sent_;
  std::u16string version_;
  std::u16string update_url_;
  bool at_end_marker_ = false;
  std::optional<PartNaming> naming_;
  std::optional<ImportEnd> end_;
  std::u16string imported_part_;
  std::vector<Warning> if_imports_;
};

FileChecker::FileChecker(std::unique_ptr<Platform> platform, CheckSettings settings)
    : platform_(std::move(platform), settings.at),
      settings_(std::move(settings)),
      calls_(linked_nx_open_calls()),
      tail_(tail_layout()) {
  set_host_code_page(settings_.code_page);
}

FileChecker::~FileChecker() { standin::reset(); }

FileCheck FileChecker::check(const fs::path& native, const std::string& shown) {
  FileCheck check;
  check.file = shown;
  check.download_path = windows_form(platform_, native);
  platform_.begin_file(check.download_path);
  std::error_code error;
  fs::path real_folder = settings_.work_folder;
  if (real_folder.empty()) real_folder = fs::absolute(native, error).parent_path();
  const fs::path work_part = scratch_.prepare(real_folder);

  const std::u16string scratch = windows_form(platform_, scratch_.work());
  const std::u16string real = windows_form(platform_, real_folder);
  Watcher watcher(check, platform_, tail_);
  HostViewReader journal(
      to_utf8(scratch), to_utf8(real),
      [&watcher](std::size_t edit, Received sent) { watcher.edited(edit, std::move(sent)); });

  standin::reset();
  standin::set_journal_sink(
      HostViewReader::calls(),
      [&journal](const nlohmann::ordered_json& entry) { journal.take(entry); });
  if (const std::optional<std::string> problem = standin::open_work_part(work_part.u8string())) {
    throw std::runtime_error("the work assembly cannot be opened: " + *problem);
  }
  standin::set_line_source([]() -> std::optional<std::string> { return std::nullopt; });

  std::optional<std::string> template_not_read;
  {
    const QuietStdout quiet;
    const std::unique_ptr<Host> nx_open = make_nx_open_host(calls_, platform_);
    CheckingHost host(*nx_open, platform_, scratch_.own_files(), read_errors_);
    run_session(host, platform_, watcher);
    template_not_read = host.template_not_read();
  }
  // What the stand-in holds of this import is of no more use.
  standin::reset();
  HostView& host = journal.view();

  if (watcher.at_end_marker()) warn_after_end(check, watcher.lines_read());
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
      return through_code_page(platform_, text).value_or(text);
    };
    check.named = true;
    check.template_path = !template_not_read && host.template_path && *host.template_path
                              ? **host.template_path
                              : received(naming->template_path);
    const std::uint32_t attributes = platform_.file_attributes(check.template_path);
    check.template_found =
        attributes != kInvalidFileAttributes && (attributes & kFileAttributeDirectory) == 0;
    check.new_part_path = host.new_part_path && *host.new_part_path
                              ? **host.new_part_path
                              : in_real_folder(received(naming->new_part_path), scratch, real);
    check.instance_name = received(naming->instance_name);
    warn_order_code(check, watcher.order_code_line(), naming->order_stem);
  }
  for (const std::u16string& folder : platform_.trace().folders_created) {
    check.folders_created.push_back(in_real_folder(folder, scratch, real));
  }
  if (template_not_read) {
    check.warnings.push_back({watcher.template_name_line(), "template-not-read",
                              u"expressions not checked: not a part file the stand-in reads (" +
                                  platform_.from_utf8(*template_not_read) + u")"});
  }
  judge(check, watcher, host, template_not_read.has_value());
  check.verdict = check.update ? Verdict::asks_to_update : check.outcome;
  std::stable_sort(check.warnings.begin(), check.warnings.end(),
                   [](const Warning& a, const Warning& b) { return a.line < b.line; });
  return check;
}

void FileChecker::judge(FileCheck& check, Watcher& watcher, HostView& host,
                        bool template_not_read) {
  const ImportEnd end = watcher.end().value_or(ImportEnd::no_copy);
  if (end == ImportEnd::no_product_block) {
    check.outcome = Verdict::ends_silently;
    check.reason = u"no product block";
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
  if (end != ImportEnd::placed || !host.saved) {
    check.outcome = Verdict::refused;
    check.reason = host.messages.empty() ? std::u16string() : host.messages.back().value_or(u"");
    return;
  }
  check.outcome = Verdict::imports;
  check.expressions = std::move(watcher.sent());
  for (const RefusedEdit& edit :
       template_not_read ? std::vector<RefusedEdit>() : host.refused_edits) {
    const std::size_t line = watcher.parameter_line(edit.edit);
    if (edit.result == kNoSuchExpression) {
      check.warnings.push_back({line, "unknown-expression",
                                u"the template has no such expression (" + edit.error +
                                    u"): the host refuses the edit"});
    } else {
      check.warnings.push_back(
          {line, "expression-refused", u"the host refuses the edit: " + edit.error});
    }
  }
  if (!template_not_read && !host.update_errors.empty()) {
    std::u16string errors;
    for (const std::u16string& error : host.update_errors) {
      if (!errors.empty()) errors += u"; ";
      errors += error;
    }
    check.warnings.push_back({0, "update-fails",
                              u"the model update after the edits fails (" + errors +
                                  u"): the import shows \"Wrong Paramaters!\" and goes on"});
  }
  for (Warning& warning : watcher.if_imports()) check.warnings.push_back(std::move(warning));
  check.attributes = std::move(host.attributes);
  check.messages = std::move(host.messages);
}

void FileChecker::warn_after_end(FileCheck& check, std::size_t lines_read) {
  // The import reads no further; the checker tells what stands there.
  DownloadLineReader reader(platform_);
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
  check.warnings.push_back({first, "after-end-marker",
                            number_text(after) + (after == 1 ? u" line stands" : u" lines stand") +
                                u" after the end marker; the import never reads them"});
}

}  // namespace morvex::checker
