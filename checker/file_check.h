// What an import of one download file would do, judged with the import's
// own stages: the reader, the classifier with the version check, the
// composer, the naming, the clone, the parameter application and the
// attribute writer, on the checking platform and the recording host.
#ifndef MORVEX_CHECKER_FILE_CHECK_H
#define MORVEX_CHECKER_FILE_CHECK_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "checking_platform.h"
#include "edit_trial.h"
#include "recording_host.h"
#include "tail_layout.h"

namespace morvex::checker {

enum class Verdict { imports, asks_to_update, ends_silently, refused };

const char* verdict_name(Verdict verdict);

struct Warning {
  std::size_t line = 0;  // from 1; 0 for the file as a whole
  std::string kind;      // a fixed word, for scripts
  std::u16string text;
};

struct UpdateOffer {
  std::u16string version;
  std::u16string address;
  bool address_opened = false;  // whether "Update" would open it
};

struct SentExpression {
  std::size_t line = 0;
  std::u16string text;  // as the file gives it
  Received sent;        // as the host receives it
};

struct FileCheck {
  std::string file;              // as found, UTF-8
  std::u16string download_path;  // as the import is given it
  Verdict verdict = Verdict::imports;
  // What going on gives: the verdict itself, but after an update prompt
  // what "Later" leads to.
  Verdict outcome = Verdict::imports;
  std::u16string reason;  // why it ends silently, or the message refusing it
  std::optional<UpdateOffer> update;

  bool product_read = false;  // the fields below were read
  std::u16string type_code;
  std::u16string order_code;
  std::u16string template_name;

  bool named = false;  // the naming was derived
  std::u16string template_path;
  bool template_found = false;
  std::u16string new_part_path;
  std::u16string instance_name;

  std::vector<SentExpression> expressions;
  std::vector<ReceivedAttribute> attributes;
  std::vector<Received> messages;  // what the host would show
  std::vector<std::u16string> folders_created;
  std::vector<Warning> warnings;
};

struct CheckSettings {
  LocalTime at;
  // The folder of the work assembly (Windows form); empty: each file's own.
  std::u16string work_folder;
};

class FileChecker {
 public:
  FileChecker(std::unique_ptr<Platform> platform, CheckSettings settings);

  // Judges the file at a native path; shown is how the report names it.
  FileCheck check(const std::filesystem::path& native, const std::string& shown);

 private:
  struct Lines;
  struct TemplateRead {
    std::optional<standin::TrialPart> part;
    std::string error;
  };
  void judge_import(FileCheck& check, const Lines& lines, DownloadRecord& record);
  // Read once for every file that names the same template.
  const TemplateRead& read_template(const std::u16string& template_path);
  void warn(FileCheck& check, std::size_t line, const char* kind, std::u16string text);
  void warn_code_page(FileCheck& check, std::size_t line, std::u16string_view text);
  void warn_long_line(FileCheck& check, std::size_t line, std::u16string_view text);
  void warn_order_code(FileCheck& check, std::size_t line, const std::u16string& order_code,
                       const std::u16string& order_stem);
  void warn_edit_trial(FileCheck& check, const Lines& lines);
  void warn_tail(FileCheck& check, const Lines& lines, const TailFields& tail);

  CheckingPlatform platform_;
  RecordingHost host_;
  CheckSettings settings_;
  std::vector<TailField> tail_;
  std::map<std::u16string, TemplateRead> templates_;
};

}  // namespace morvex::checker

#endif
