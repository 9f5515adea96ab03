// Watches one import for its file's check: the line of each field, the
// findings of the lines as they are read (markers nearly written, control
// characters, UTF-8 read in the code page, shifted catalogue fields ...),
// how the import ended, and what the host was sent (host_view.h).
#ifndef MORVEX_CHECKER_IMPORT_WATCHER_H
#define MORVEX_CHECKER_IMPORT_WATCHER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "download/download_line_reader.h"
#include "download/line_classifier.h"
#include "download/parameter_list.h"
#include "download/tail_layout.h"
#include "driver/import_observer.h"
#include "file_check.h"
#include "finding_text.h"
#include "host_view.h"
#include "import_rules.h"
#include "judgements.h"
#include "line_runs.h"
#include "other_code_page.h"
#include "partgen/apply_parameters.h"
#include "partgen/catalogue_attributes.h"
#include "platform/code_page_round_trip.h"
#include "standin_control.h"

namespace morvex::checker {

class ImportWatcher final : public ImportObserver {
 public:
  // scratch, real: the scratch work folder and the real one it stands for.
  ImportWatcher(FileCheck& check, Platform& platform, std::u16string scratch, std::u16string real)
      : check_(check),
        platform_(platform),
        host_(std::move(scratch), std::move(real),
              [this](std::size_t place, Received sent) { edited(place, std::move(sent)); }) {}

  void line_read(std::u16string_view line, LineClassifier::Stored stored) override {
    ++lines_read_;
    last_line_.assign(line.data(), line.size());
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

  void line_cut() override {
    // The line as read stops where the zero byte stood.
    check_.findings.push_back({lines_read_, Kind::zero_byte,
                               u"the line holds a zero byte: the import reads the line only up "
                               u"to it: " +
                                   in_quotes(last_line_),
                               last_line_.size() + 1});
  }

  void reading_stopped(bool read_as_utf8) override {
    if (read_as_utf8) {
      check_.findings.push_back(
          {1, Kind::utf8_mark,
           u"the file begins with the UTF-8 byte-order mark: the import reads it as UTF-8, not "
           u"in the ANSI code page"});
    } else if (utf8_line_ != 0) {
      check_.findings.push_back(
          {utf8_line_, Kind::utf8_without_mark,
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
    expression_count_ = expression_line_count(count);
    for (std::size_t k = 0; k < expression_count_; ++k) {
      const std::u16string_view text = record.parameter_lines[k];
      warn_code_page(if_imports_, parameter_lines_[k], text);
      const std::u16string rewritten = rewrite_expression(text);
      if (rewritten != text) {
        if_imports_.push_back({parameter_lines_[k], Kind::do_rewritten,
                               u"\"do=\" is rewritten: the host is sent " + in_quotes(rewritten)});
      }
    }
    warn_tail(record, copy_tail_fields(record), count);
    note_reserved_edits(record, count);
  }

  void named(const PartNaming& naming) override { naming_ = naming; }
  void found_imported_item(const ImportedItem& item) override { imported_part_ = item.part_path; }
  void ended(ImportEnd end) override {
    end_ = end;
    record_ = nullptr;  // gone with the import
  }

  void message_shown(const ReceivedText& text) override { host_.message_shown(text); }
  void template_cloned(const ReceivedText& path) override { host_.template_cloned(path); }
  void editing_line(std::size_t place) override { editing_ = place; }
  void expression_edited(const ReceivedText& expression, int answer) override {
    host_.expression_edited(editing_, expression, answer);
  }
  void session_updated(int answer) override { host_.session_updated(answer); }
  void attribute_assigned(const AssignedAttribute& attribute, int answer) override {
    host_.attribute_assigned(attribute, answer);
  }
  void part_renamed(const ReceivedText& path) override { host_.part_renamed(path); }
  void part_saved(int answer) override { host_.part_saved(answer); }

  // What the host received.
  HostView& host() { return host_.view(); }

  // The host was sent the expression of the parameter line at the place
  // (from 0); the file's text is read from the import's record, which
  // stands until the import ends, and kept once when the host received it
  // unchanged.
  void edited(std::size_t place, Received sent) {
    if (record_ == nullptr || place >= expression_count_) return;
    const std::u16string_view text = record_->parameter_lines[place];
    SentExpression expression;
    expression.line = parameter_lines_[place];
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
    if (title == from_ascii(kOrderAttribute)) return order_code_line_;
    if (parameter_count_ < kMinimumParameterLines) return 0;
    for (const TailPlace& field : kTailInLineOrder) {
      if (from_ascii(field.title) == title) {
        return parameter_lines_[parameter_count_ - field.from_end];
      }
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
  SentExpressions& sent() { return sent_; }
  const std::u16string& version() const { return version_; }
  const std::u16string& update_url() const { return update_url_; }
  const std::optional<PartNaming>& naming() const { return naming_; }
  const std::optional<ImportEnd>& end() const { return end_; }
  // The part of the same item found in the assembly, or empty.
  const std::u16string& imported_part() const { return imported_part_; }
  // Warnings that hold only when the import goes on to make its part.
  Findings& if_imports() { return if_imports_; }
  // The reserved lines that would edit an expression.
  const std::vector<ReservedEdit>& reserved_edits() const { return reserved_edits_; }

  void warn_code_page(Findings& warnings, std::size_t line, std::u16string_view text) const {
    if (is_ascii(text)) return;
    const std::optional<std::u16string> received = through_code_page(platform_, text);
    if (!received) {
      warnings.push_back(
          {line, Kind::code_page,
           u"the text cannot be converted to the code page: the host is handed no text"});
      return;
    }
    if (*received == text) return;
    warnings.push_back(
        {line, Kind::code_page,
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
        {line, Kind::long_line,
         u"the line holds " + number_text(bytes) +
             u" bytes: readers that split lines at 254 bytes deliver it as several"});
  }

  // Whether the tail fields, read shift lines nearer the end (negative:
  // further from it), each have their shape.
  bool tail_fits(const DownloadRecord& record, std::ptrdiff_t shift) const {
    const std::size_t count = record.parameter_lines.size();
    for (const TailPlace& field : kTailInLineOrder) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(count - field.from_end) + shift;
      if (at >= static_cast<std::ptrdiff_t>(count)) continue;  // a field missing at the end
      if (at < 0) return false;
      if (tail_shape_problem(field.member, record.parameter_lines[static_cast<std::size_t>(at)],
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
    for (const TailPlace& field : kTailInLineOrder) {
      const std::u16string& value = fields.*field.member;
      const std::optional<std::u16string> problem =
          tail_shape_problem(field.member, value, record.type_code);
      if (!problem) continue;
      std::u16string text = u"the catalogue fields look shifted: " + from_ascii(field.title) +
                            u" would be " + in_quotes(value) + u", which " + *problem;
      if (tail_fits(record, 1)) {
        text += u"; they fit when read one line later: a line is missing among them";
      } else if (tail_fits(record, -1)) {
        text += u"; they fit when read one line earlier: a line is one too many among them";
      }
      if_imports_.push_back({parameter_lines_[count - field.from_end], Kind::tail_shifted, text});
      return true;
    }
    return false;
  }

  void warn_tail(const DownloadRecord& record, const TailFields& fields, std::size_t count) {
    const bool shifted = warn_shifted_tail(record, fields, count);
    for (const TailPlace& field : kTailInLineOrder) {
      const std::size_t line = parameter_lines_[count - field.from_end];
      const std::u16string& value = fields.*field.member;
      warn_code_page(if_imports_, line, value);
      if (value.empty()) {
        if_imports_.push_back({line, Kind::empty_field,
                               u"the field written as " + from_ascii(field.title) + u" is empty"});
      } else if (!shifted && field.member == &TailFields::photo && !is_web_photo_address(value)) {
        if_imports_.push_back(
            {line, Kind::photo_address,
             u"the photo address is not an http or https address: " + in_quotes(value)});
      }
    }
  }

  // The lines among the parameter lines that are neither expressions nor
  // catalogue fields are reserved: the import never reads them. One that
  // reads as an edit is most likely an expression that a missing line has
  // moved there.
  void note_reserved_edits(const DownloadRecord& record, std::size_t count) {
    for (std::size_t from_end = 1; from_end <= kMinimumParameterLines; ++from_end) {
      if (std::any_of(kTailInLineOrder.begin(), kTailInLineOrder.end(),
                      [&](const TailPlace& field) { return field.from_end == from_end; })) {
        continue;
      }
      const std::u16string_view text = record.parameter_lines[count - from_end];
      const std::optional<std::string> name = standin::edited_expression_name(to_utf8(text));
      if (!name || name->empty()) continue;
      reserved_edits_.push_back({parameter_lines_[count - from_end], std::u16string(text), *name});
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
            {line, Kind::cr_line_ends,
             u"the line holds a carriage return that ends no line: lines that end in CR alone "
             u"are read as one line; end them in CR LF or LF",
             i + 1});
        continue;
      }
      if (unit == u'\t') continue;
      if (unit < 0x20 || unit == 0x7F || (unit >= 0x80 && unit <= 0x9F)) {
        check_.findings.push_back(
            {line, Kind::control_character,
             u"the line holds the control character U+" + hex4(unit) +
                 (unit >= 0x80 ? u" (a byte that is no character in the code page)" : u"") +
                 u"; the host receives it as it is",
             i + 1});
        break;
      }
    }
    if (is_ascii(text)) return;
    if (judge_mark_inside(line, text)) return;
    if (utf8_line_ != 0) return;
    const std::optional<std::string> bytes = platform_.to_ansi(text);
    if (!bytes) return;
    if (!looks_like_utf8(*bytes)) {
      judge_other_code_page(line, text, *bytes);
      return;
    }
    const std::u16string as_utf8 = platform_.from_utf8(*bytes);
    if (as_utf8 == text) return;  // the code page is UTF-8
    utf8_line_ = line;
    utf8_as_read_ = text;
    utf8_as_utf8_ = as_utf8;
    const auto first = std::find_if(text.begin(), text.end(), [](char16_t u) { return u >= 0x80; });
    utf8_column_ = static_cast<std::size_t>(first - text.begin()) + 1;
  }

  // A byte-order mark anywhere but at the start of the file is read as the
  // characters its bytes are, in the code page, or as U+FEFF in a file read
  // as UTF-8; true when the line holds one.
  bool judge_mark_inside(std::size_t line, std::u16string_view text) {
    std::size_t at = text.find(u'\uFEFF');
    if (at == std::u16string_view::npos) {
      if (mark_as_read_.empty()) mark_as_read_ = platform_.from_ansi(kUtf8Mark);
      at = text.find(mark_as_read_);
    }
    if (at == std::u16string_view::npos) return false;
    check_.findings.push_back(
        {line, Kind::mark_inside,
         u"a UTF-8 byte-order mark stands in the line, not at the start of the file: the import "
         u"reads it as characters of the line, and the host receives " +
             in_quotes(through_code_page(platform_, text).value_or(std::u16string(text))) +
             u"; remove it",
         at + 1});
    return true;
  }

  // Bytes that make sense only in a double-byte code page, read in a
  // single-byte one.
  void judge_other_code_page(std::size_t line, std::u16string_view text, const std::string& bytes) {
    if (other_code_page_line_ != 0 || !looks_like_gbk(bytes)) return;
    const std::optional<std::u16string> other = read_in_other_code_page(bytes);
    // Already read in that code page, or not its text.
    if (!other || *other == text) return;
    other_code_page_line_ = line;
    const auto first = std::find_if(text.begin(), text.end(), [](char16_t u) { return u >= 0x80; });
    check_.findings.push_back(
        {line, Kind::other_code_page,
         u"the import reads the bytes in the host's code page as " + in_quotes(text) +
             u"; in code page " + number_text(kOtherCodePage) + u" the bytes are " +
             in_quotes(*other) + u": the file is written in another code page",
         static_cast<std::size_t>(first - text.begin()) + 1});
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
    check_.findings.push_back({line, Kind::near_miss_marker,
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
  std::size_t lines_read_ = 0;
  std::size_t version_line_ = 0;
  bool product_started_ = false;
  std::size_t missed_start_line_ = 0;
  std::size_t cr_line_ = 0;
  std::size_t utf8_line_ = 0;
  std::size_t other_code_page_line_ = 0;
  std::u16string mark_as_read_;  // the mark's bytes as the code page reads them
  std::u16string last_line_;
  std::vector<ReservedEdit> reserved_edits_;
  std::size_t utf8_column_ = 0;
  std::u16string utf8_as_read_;
  std::u16string utf8_as_utf8_;
  std::size_t type_code_line_ = 0;
  std::size_t order_code_line_ = 0;
  std::size_t template_name_line_ = 0;
  LineRuns parameter_lines_;
  std::size_t parameter_count_ = 0;
  const DownloadRecord* record_ = nullptr;  // while the import runs
  std::size_t editing_ = 0;                 // the place of the line the next edit sends
  std::size_t expression_count_ = 0;
  SentExpressions sent_;
  std::u16string version_;
  std::u16string update_url_;
  bool at_end_marker_ = false;
  std::optional<PartNaming> naming_;
  std::u16string imported_part_;
  std::optional<ImportEnd> end_;
  Findings if_imports_;
  HostViewBuilder host_;
};

}  // namespace morvex::checker

#endif
