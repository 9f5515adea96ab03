// What an import of one download file does, told by running it: the
// import itself, in process, on the stand-in's NX Open calls over a scratch
// work folder, with the catalogue read in place. The verdict, the names,
// the expressions, attributes and messages the host received, the line
// numbers and warnings come from watching the import.
#ifndef MORVEX_CHECKER_FILE_CHECK_H
#define MORVEX_CHECKER_FILE_CHECK_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "checking_host.h"
#include "checking_platform.h"
#include "finding_kinds.h"
#include "findings.h"
#include "host/nx_open_calls.h"
#include "host_view.h"
#include "scratch_work.h"
#include "sent_expressions.h"
#include "work_folder_names.h"

namespace morvex::checker {

// reuses: the item is already in the work folder's assembly, and the import
// places more of that part instead of making one.
enum class Verdict { imports, asks_to_update, ends_silently, refused, reuses };

const char* verdict_name(Verdict verdict);

struct UpdateOffer {
  std::u16string version;
  std::u16string address;
  bool address_opened = false;  // whether "Update" would open it
};

struct FileCheck {
  std::string file;              // as found, UTF-8
  std::u16string download_path;  // as the import is given it
  Verdict verdict = Verdict::imports;
  // What going on gives: the verdict itself, but after an update prompt
  // what "Later" leads to.
  Verdict outcome = Verdict::imports;
  std::u16string reason;       // why it ends silently, or the message refusing it
  std::u16string reused_part;  // the part file the import reuses (Verdict::reuses)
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

  SentExpressions expressions;
  ReceivedAttributes attributes;
  std::vector<Received> messages;  // what the host would show
  std::vector<std::u16string> folders_created;
  std::u16string order_stem;  // the order code as the part's name takes it
  std::size_t order_code_line = 0;
  Findings findings;  // in the order of their lines
};

struct CheckSettings {
  LocalTime at;
  // The folder of the work assembly; empty: each file's own.
  std::filesystem::path work_folder;
  // The host's ANSI code page; 0: the host's own.
  int code_page = 0;
  // A download file read from standard input, and the native path it is
  // checked under.
  std::optional<std::string> standard_input;
  std::filesystem::path standard_input_path;
  // Where the scratch work folder is made; empty: the user's folder for
  // temporary files.
  std::filesystem::path scratch_folder;
  // The work folders' names as the run listed them before its workers
  // began; null: each checker lists them when first needed.
  std::shared_ptr<WorkFolders> work_folders;
};

// A reserved line that the host would take for the edit of an expression,
// had the import sent it: its line, text and the expression it names.
struct ReservedEdit {
  std::size_t line = 0;
  std::u16string text;
  std::string name;
};

class ImportWatcher;

class FileChecker {
 public:
  FileChecker(std::unique_ptr<Platform> platform, CheckSettings settings);
  ~FileChecker();
  FileChecker(const FileChecker&) = delete;
  FileChecker& operator=(const FileChecker&) = delete;

  // Judges the file at a native path; shown is how the report names it.
  FileCheck check(const std::filesystem::path& native, const std::string& shown);

 private:
  void judge(FileCheck& check, ImportWatcher& watcher, HostView& host, bool template_not_read);
  // What each line a zero byte cut gives the attribute it fills.
  void name_cut_attributes(FileCheck& check, const ImportWatcher& watcher);
  void warn_after_end(FileCheck& check, std::size_t lines_read);
  void judge_saved_part(FileCheck& check, const HostView& host, const std::filesystem::path& saved,
                        const std::vector<ReservedEdit>& reserved);
  void judge_template_case(FileCheck& check, std::size_t line);
  // The entry of the folder named so, or in another letter case (the first
  // listed); nothing when none is or the folder cannot be listed.
  std::optional<std::u16string> name_in_folder(const std::u16string& folder,
                                               const std::u16string& name);

  CheckingPlatform platform_;
  CheckSettings settings_;
  NxOpenCalls calls_;
  ScratchWork scratch_;
  CheckingHost::ReadErrors read_errors_;
  // The names in each template folder by their folded case, listed once a
  // run (the checker never writes the catalogue). Nothing for a folder that
  // cannot be listed.
  using FolderNames = std::unordered_map<std::u16string, std::vector<std::u16string>>;
  std::unordered_map<std::u16string, std::optional<FolderNames>> template_folders_;
};

}  // namespace morvex::checker

#endif
