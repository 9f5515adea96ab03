#include "file_check.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <system_error>

#include "checking_host.h"
#include "common/text.h"
#include "download/download_line_reader.h"
#include "download/version_check.h"
#include "driver/import_observer.h"
#include "entry/session_frame.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open_host.h"
#include "import_rules.h"
#include "judgements.h"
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
    check.findings.push_back({line, "order-code-cut",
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
    judge_characters(lines_read_, line);
    if (const std::optional<std::u16string_view> marker = near_miss_marker(line)) {
      warn_near_miss(lines_read_, line, *marker);
    }
    switch (stored) {
      case LineClassifier::Stored::version:
        version_line_ = lines_read_;
        break;
      case LineClassifier::Stored::type_code:
        product_started_ = true;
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

  void reading_stopped(bool read_as_utf8) override {
    if (read_as_utf8) {
      check_.findings.push_back(
          {1, "utf8-mark",
           u"the file begins with the UTF-8 byte-order mark: the import reads it as UTF-8, not "
           u"in the ANSI code page"});
    } else if (utf8_line_ != 0) {
      check_.findings.push_back(
          {utf8_line_, "utf8-without-mark",
           u"the bytes are UTF-8, but without a byte-order mark the import reads them in the "
           u"ANSI code page: " +
               in_quotes(utf8_as_utf8_) + u" becomes " + in_quotes(utf8_as_read_) +
               u"; begin the file with the mark (EF BB BF)",
           utf8_column_});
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
    warn_code_page(check_.findings, type_code_line_, record.type_code);
    warn_code_page(check_.findings, order_code_line_, record.order_code);
    warn_code_page(check_.findings, template_name_line_, record.template_name);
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
    warn_tail(record, copy_tail_fields(record), count);
  }

  void named(const PartNaming& naming) override { naming_ = naming; }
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
  std::size_t version_line() const { return version_line_; }
  // The first line whose near-miss of the product block's start marker
  // explains a missing block, with the marker, or 0.
  std::size_t missed_start_line() const { return missed_start_line_; }
  std::size_t cr_line() const { return cr_line_; }
  // The line of the tail field that fills the attribute, or 0.
  std::size_t attribute_line(const std::u16string& title) const {
    if (title == u"Zu_Order") return order_code_line_;
    if (parameter_count_ < kMinimumParameterLines) return 0;
    for (const TailField& field : tail_) {
      if (field.title == title) return parameter_lines_[parameter_count_ - field.from_end];
    }
    return 0;
  }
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
  // Warnings that hold only when the import goes on to make its part.
  std::vector<Finding>& if_imports() { return if_imports_; }

  void warn_code_page(std::vector<Finding>& warnings, std::size_t line,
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
    check_.findings.push_back(
        {line, "long-line",
         u"the line holds " + number_text(bytes) +
             u" bytes: readers that split lines at 254 bytes deliver it as several"});
  }

  // Whether the tail fields, read shift lines nearer the end (negative:
  // further from it), each have their shape.
  bool tail_fits(const DownloadRecord& record, std::ptrdiff_t shift) const {
    const std::size_t count = record.parameter_lines.size();
    for (const TailField& field : tail_) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(count - field.from_end) + shift;
      if (at >= static_cast<std::ptrdiff_t>(count)) continue;  // a field missing at the end
      if (at < 0) return false;
      if (tail_shape_problem(field.title, record.parameter_lines[static_cast<std::size_t>(at)],
                             record.type_code)) {
        return false;
      }
    }
    return true;
  }

  // The tail's first field that lacks its shape, as a finding; true when
  // there is one.
  bool warn_shifted_tail(const DownloadRecord& record, const TailFields& fields,
                         std::size_t count) {
    for (const TailField& field : tail_) {
      const std::u16string& value = fields.*field.member;
      const std::optional<std::u16string> problem =
          tail_shape_problem(field.title, value, record.type_code);
      if (!problem) continue;
      std::u16string text = u"the catalogue fields look shifted: " + field.title + u" would be " +
                            in_quotes(value) + u", which " + *problem;
      if (tail_fits(record, 1)) {
        text += u"; they fit when read one line later: a line is missing among them";
      } else if (tail_fits(record, -1)) {
        text += u"; they fit when read one line earlier: a line is one too many among them";
      }
      if_imports_.push_back({parameter_lines_[count - field.from_end], "tail-shifted", text});
      return true;
    }
    return false;
  }

  void warn_tail(const DownloadRecord& record, const TailFields& fields, std::size_t count) {
    const bool shifted = warn_shifted_tail(record, fields, count);
    for (const TailField& field : tail_) {
      const std::size_t line = parameter_lines_[count - field.from_end];
      const std::u16string& value = fields.*field.member;
      warn_code_page(if_imports_, line, value);
      if (value.empty()) {
        if_imports_.push_back(
            {line, "empty-field", u"the field written as " + field.title + u" is empty"});
      } else if (!shifted && field.member == &TailFields::photo && !is_web_photo_address(value)) {
        if_imports_.push_back(
            {line, "photo-address",
             u"the photo address is not an http or https address: " + in_quotes(value)});
      }
    }
  }

  // Control characters and carriage returns in the line as read, and
  // bytes that look like UTF-8 read in the code page.
  void judge_characters(std::size_t line, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t unit = text[i];
      if (unit == u'\r') {
        if (cr_line_ != 0) continue;
        cr_line_ = line;
        check_.findings.push_back(
            {line, "cr-line-ends",
             u"the line holds a carriage return that ends no line: lines that end in CR alone "
             u"are read as one line; end them in CR LF or LF",
             i + 1});
        continue;
      }
      if (unit == u'\t') continue;
      if (unit < 0x20 || unit == 0x7F || (unit >= 0x80 && unit <= 0x9F)) {
        check_.findings.push_back(
            {line, "control-character",
             u"the line holds the control character U+" + hex4(unit) +
                 (unit >= 0x80 ? u" (a byte that is no character in the code page)" : u"") +
                 u"; the host receives it as it is",
             i + 1});
        break;
      }
    }
    if (utf8_line_ != 0 || is_ascii(text)) return;
    const std::optional<std::string> bytes = platform_.to_ansi(text);
    if (!bytes || !looks_like_utf8(*bytes)) return;
    const std::u16string as_utf8 = platform_.from_utf8(*bytes);
    if (as_utf8 == text) return;  // the code page is UTF-8
    utf8_line_ = line;
    utf8_as_read_ = text;
    utf8_as_utf8_ = as_utf8;
    const auto first = std::find_if(text.begin(), text.end(), [](char16_t u) { return u >= 0x80; });
    utf8_column_ = static_cast<std::size_t>(first - text.begin()) + 1;
  }

  void warn_near_miss(std::size_t line, std::u16string_view text, std::u16string_view marker) {
    std::u16string effect;
    if (marker == kVersionStart) {
      effect = u"No version block begins here, so the version check is skipped.";
    } else if (marker == kProductStart) {
      effect = u"No product block begins here.";
      if (!product_started_ && missed_start_line_ == 0) missed_start_line_ = line;
    } else if (marker == kProductEnd) {
      effect = u"The reading goes on past it.";
    } else {
      effect = u"The version block does not end here.";
    }
    check_.findings.push_back({line, "near-miss-marker",
                               in_quotes(text) + u" is not a marker; did you mean " +
                                   std::u16string(marker) + u"? " + effect,
                               1});
  }

  static std::u16string hex4(char16_t unit) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text;
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(unit >> shift) & 0xF];
    return text;
  }

  FileCheck& check_;
  Platform& platform_;
  const std::vector<TailField>& tail_;
  std::size_t lines_read_ = 0;
  std::size_t version_line_ = 0;
  bool product_started_ = false;
  std::size_t missed_start_line_ = 0;
  std::size_t cr_line_ = 0;
  std::size_t utf8_line_ = 0;
  std::size_t utf8_column_ = 0;
  std::u16string utf8_as_read_;
  std::u16string utf8_as_utf8_;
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
  std::vector<Finding> if_imports_;
};

FileChecker::FileChecker(std::unique_ptr<Platform> platform, CheckSettings settings)
    : platform_(std::move(platform), settings.at),
      settings_(std::move(settings)),
      calls_(linked_nx_open_calls()),
      tail_(tail_layout()) {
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
  if (const std::optional<PartNaming>& naming = watcher.naming()) {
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
    check.order_stem = naming->order_stem;
    check.order_code_line = watcher.order_code_line();
    if (check.template_found) judge_template_case(check, watcher.template_name_line());
  }
  for (const std::u16string& folder : platform_.trace().folders_created) {
    check.folders_created.push_back(in_real_folder(folder, scratch, real));
  }
  if (template_not_read) {
    check.findings.push_back({watcher.template_name_line(), "template-not-read",
                              u"expressions not checked: not a part file the stand-in reads (" +
                                  platform_.from_utf8(*template_not_read) + u")"});
  }
  judge(check, watcher, host, template_not_read.has_value());
  if (check.outcome == Verdict::imports && !template_not_read) {
    const std::u16string& made = watcher.naming()->new_part_path;
    judge_saved_part(check, host, scratch_.work() / fs::path(made.substr(made.rfind(u'\\') + 1)));
  }
  check.verdict = check.update ? Verdict::asks_to_update : check.outcome;
  if (check.update) {
    check.findings.push_back({watcher.version_line(), "asks-to-update",
                              u"the version " + in_quotes(check.update->version) + u" is not " +
                                  std::u16string(kProgramVersion) +
                                  u": the import shows the update prompt; after \"Later\" it " +
                                  from_ascii(verdict_name(check.outcome))});
  }
  if (check.outcome != Verdict::imports) {
    std::u16string text =
        check.outcome == Verdict::refused ? u"the import is refused" : u"the import ends silently";
    if (!check.reason.empty()) text += u": " + check.reason;
    check.findings.push_back({0, "does-not-import", text});
  }
  std::stable_sort(check.findings.begin(), check.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return check;
}

void FileChecker::judge(FileCheck& check, Watcher& watcher, HostView& host,
                        bool template_not_read) {
  const ImportEnd end = watcher.end().value_or(ImportEnd::no_copy);
  if (end == ImportEnd::no_product_block) {
    check.outcome = Verdict::ends_silently;
    check.reason = u"no product block";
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
      check.findings.push_back({line, "unknown-expression",
                                u"the template has no such expression (" + edit.error +
                                    u"): the host refuses the edit"});
    } else {
      check.findings.push_back(
          {line, "expression-refused", u"the host refuses the edit: " + edit.error});
    }
  }
  for (const ReceivedAttribute& attribute : host.attributes) {
    if (!attribute.refused || !attribute.title) continue;
    check.findings.push_back({watcher.attribute_line(*attribute.title), "attribute-refused",
                              u"the host refuses the attribute " + *attribute.title + u" (" +
                                  *attribute.refused + u"): the part lacks it"});
  }
  if (!template_not_read && !host.update_errors.empty()) {
    std::u16string errors;
    for (const std::u16string& error : host.update_errors) {
      if (!errors.empty()) errors += u"; ";
      errors += error;
    }
    check.findings.push_back({0, "update-fails",
                              u"the model update after the edits fails (" + errors +
                                  u"): the import shows \"Wrong Paramaters!\" and goes on"});
  }
  for (Finding& finding : watcher.if_imports()) check.findings.push_back(std::move(finding));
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
  check.findings.push_back({first, "after-end-marker",
                            number_text(after) + (after == 1 ? u" line stands" : u" lines stand") +
                                u" after the end marker; the import never reads them"});
}

void FileChecker::judge_saved_part(FileCheck& check, const HostView& host, const fs::path& saved) {
  // The expression each edit names, as the host takes the edit apart.
  std::vector<std::optional<std::string>> names;
  for (const SentExpression& expression : check.expressions) {
    const Received sent = expression.sent();
    names.push_back(sent ? standin::edited_expression_name(to_utf8(*sent)) : std::nullopt);
  }
  const auto line_naming = [&](const std::string& name) {
    std::size_t line = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) line = check.expressions[i].line;
    }
    return line;
  };
  std::map<std::string, std::size_t> first_line;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i] || names[i]->empty()) continue;
    const auto [first, fresh] = first_line.try_emplace(*names[i], check.expressions[i].line);
    if (fresh) continue;
    check.findings.push_back({check.expressions[i].line, "parameter-twice",
                              decode_utf8(*names[i]) + u" is given again (first on line " +
                                  number_text(first->second) + u"): the later value wins, " +
                                  check.expressions[i].sent().value_or(u"")});
  }
  // A failing update, at the line of the first expression it names.
  for (Finding& finding : check.findings) {
    if (finding.kind != "update-fails") continue;
    for (const std::u16string& error : host.update_errors) {
      const std::size_t colon = error.find(u':');
      if (colon == std::u16string::npos) continue;
      finding.line = line_naming(to_utf8(error.substr(0, colon)));
      if (finding.line != 0) break;
    }
  }

  const std::optional<standin::PartFileSummary> part = standin::read_part_summary(saved.u8string());
  if (!part) return;
  std::vector<std::u16string> kept;
  for (const standin::PartExpression& expression : part->expressions) {
    kept.push_back(decode_utf8(expression.name));
  }
  for (Finding& finding : check.findings) {
    if (finding.kind != "unknown-expression") continue;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (check.expressions[i].line != finding.line || !names[i]) continue;
      const std::optional<std::u16string> meant = nearest(decode_utf8(*names[i]), kept);
      if (!meant) {
        std::u16string list;
        for (std::size_t k = 0; k < kept.size() && k < 8; ++k) list += (k ? u", " : u"") + kept[k];
        finding.text += u"; the template's expressions: " + (list.empty() ? u"none" : list);
        break;
      }
      const standin::PartExpression& its = part->expressions[static_cast<std::size_t>(
          std::find(kept.begin(), kept.end(), *meant) - kept.begin())];
      finding.text += u"; did you mean " + *meant + u"? The part keeps " + *meant + u"=" +
                      decode_utf8(its.formula);
      break;
    }
  }
}

void FileChecker::judge_template_case(FileCheck& check, std::size_t line) {
  const std::u16string& path = check.template_path;
  const std::size_t slash = path.rfind(u'\\');
  if (slash == std::u16string::npos) return;
  const std::u16string name = path.substr(slash + 1);
  const std::optional<std::vector<std::u16string>> entries =
      platform_.folder_entries(path.substr(0, slash));
  if (!entries) return;
  const auto folded = [](std::u16string text) {
    for (char16_t& unit : text) {
      if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    return text;
  };
  std::optional<std::u16string> other;
  for (const std::u16string& entry : *entries) {
    if (entry == name) return;
    if (folded(entry) == folded(name)) other = entry;
  }
  if (!other) return;
  check.findings.push_back({line, "template-letter-case",
                            u"the template file is " + in_quotes(*other) + u", the name asks for " +
                                in_quotes(name) +
                                u": found on Windows, missing where letter case counts"});
}

}  // namespace morvex::checker
