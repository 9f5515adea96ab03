// Whole imports on the stand-in host in this process: a work assembly in one
// folder and a catalogue (templates, download file) in another, under a
// temporary folder, and a fresh stand-in session for each import.
#ifndef MORVEX_BENCH_SUPPORT_IMPORT_SCENE_H
#define MORVEX_BENCH_SUPPORT_IMPORT_SCENE_H

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench_files.h"
#include "platform/platform.h"
#include "standin_control.h"

namespace morvex::bench {

// The clock every import of a benchmark reads, so that the new part's name
// is known beforehand and the same in every run: 2026-12-24 15:30:00.
LocalTime fixed_local_time();

// The new part's name at that time for an order code of at most 14
// characters without characters a file name cannot hold, without folder
// and extension: "Zu_" + order code + "_1224153000".
std::string stamped_name_of(const std::string& order_code);

// The lines of a download file in the catalogue's format (CR LF): the
// version block, the product block with its type code, order code and
// template, the expression lines, then the two reserved lines and the
// seven catalogue fields of an ejector pin.
std::string download_file_text(const std::string& order_code, const std::string& template_name,
                               const std::vector<std::string>& expression_lines);

class ImportScene {
 public:
  explicit ImportScene(std::string_view prefix);

  const std::filesystem::path& assembly_dir() const { return assembly_dir_; }
  const std::filesystem::path& catalogue_dir() const { return catalogue_dir_; }
  std::filesystem::path work_part() const { return assembly_dir_ / "top.prt"; }
  std::filesystem::path download_file() const { return catalogue_dir_ / "item.dat"; }

  // Files of the scene. Those in the assembly folder stay there when an
  // import's leavings are cleared.
  void write_assembly_file(const std::string& name, std::string_view bytes);
  void write_catalogue_file(const std::string& name, std::string_view bytes);

  // Removes what an import left in the assembly folder; answers how many.
  int clear_assembly_dir() const;

  // A new stand-in session with the work assembly open, the point dialog
  // answered by `points`. Answers what went wrong, or nothing.
  std::optional<std::string> fresh_session(standin::LineSource points) const;

 private:
  testing::ScratchFolder folder_;
  std::filesystem::path assembly_dir_;
  std::filesystem::path catalogue_dir_;
  std::set<std::filesystem::path> kept_;
};

}  // namespace morvex::bench

#endif
