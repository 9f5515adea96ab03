// What the checker tells of the files together: the facts of each file
// that the whole run needs (handed over by the workers as one JSON line),
// the findings about the catalogue as a whole, and the run's tallies.
#ifndef MORVEX_CHECKER_CATALOGUE_H
#define MORVEX_CHECKER_CATALOGUE_H

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_check.h"

namespace morvex::checker {

struct FileFacts {
  std::string file;  // as shown
  Verdict verdict = Verdict::imports;
  std::string template_name;  // UTF-8, as the file gives it
  std::string template_path;  // UTF-8, Windows form, as the host received it
  std::string new_part_folder;
  std::string order_code;
  std::string order_stem;
  std::size_t order_code_line = 0;
  std::vector<Kind> kinds;  // of its findings

  static FileFacts of(const FileCheck& check);
  std::string to_json() const;
  static FileFacts from_json(const std::string& text);
};

// A finding about the catalogue as a whole, on one of its files (a
// download file or a template part).
struct CatalogueFinding {
  std::string file;  // as shown
  std::size_t line = 0;
  Kind kind{};
  std::string text;  // UTF-8
};

// The folders searched: templates below them that no file uses (nor any
// template used, as a component), and order codes that give one part name.
std::vector<CatalogueFinding> catalogue_findings(const std::vector<FileFacts>& files,
                                                 const std::vector<std::string>& folders);

struct RunTally {
  std::array<std::size_t, 5> verdicts{};     // in the order of Verdict
  std::array<std::size_t, 3> severities{};   // in the order of Severity
  std::map<std::string, std::size_t> kinds;  // by id
  struct Template {
    std::size_t files = 0;
    std::size_t not_importing = 0;
    std::size_t with_errors = 0;
  };
  std::map<std::string, Template> templates;  // by template name as written
  std::size_t files = 0;
  // Whether some file does not import or some finding is an error (or,
  // strict, a warning).
  bool fails(bool strict) const;

  void add(const FileFacts& facts);
  void add(const CatalogueFinding& finding);
};

}  // namespace morvex::checker

#endif
