#include "import_scene.h"

namespace morvex::bench {

namespace fs = std::filesystem;

LocalTime fixed_local_time() {
  LocalTime time;
  time.year = 2026;
  time.month = 12;
  time.day = 24;
  time.hour = 15;
  time.minute = 30;
  return time;
}

std::string stamped_name_of(const std::string& order_code) {
  // The digits are month, day, hour, minute and second of fixed_local_time(): 12, 24, 15, 30, 00.
  // A change to that clock must be made here as well.
  return "Zu_" + order_code + "_1224153000";
}

std::string download_file_text(const std::string& order_code, const std::string& template_name,
                               const std::vector<std::string>& expression_lines) {
  std::string text =
      "Version_Start\r\n2.00.0000\r\nhttps://catalogue.example-vendor.com/update\r\n"
      "Version_End\r\nQuorinVozi_Start\r\nEJP\r\n";
  text += order_code + "\r\n" + template_name + "\r\n";
  for (const std::string& line : expression_lines) text += line + "\r\n";
  text +=
      "0\r\n0\r\n1\r\nEJP\r\n"
      "https://catalogue.example-vendor.com/media/photos/ejp-din1530-a_d6_l120.jpg\r\n"
      "Ejector pin DIN 1530 A\r\nVendor Normalien\r\n1.2344 hardened\r\n3 days\r\n"
      "QuorinVozi_End\r\n";
  return text;
}

ImportScene::ImportScene(std::string_view prefix)
    : folder_(prefix),
      assembly_dir_(folder_.root() / "assembly"),
      catalogue_dir_(folder_.root() / "catalogue") {
  fs::create_directories(assembly_dir_);
  fs::create_directories(catalogue_dir_);
}

void ImportScene::write_assembly_file(const std::string& name, std::string_view bytes) {
  write_file(assembly_dir_ / name, bytes);
  // Stored as folder / name, the same form in which the directory iterator reports its entries;
  // the lookup compares paths, not files.
  kept_.insert(assembly_dir_ / name);
}

void ImportScene::write_catalogue_file(const std::string& name, std::string_view bytes) {
  write_file(catalogue_dir_ / name, bytes);
}

int ImportScene::clear_assembly_dir() const {
  int removed = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(assembly_dir_)) {
    // Adds one for each top-level entry, however many files a removed folder held.
    if (kept_.count(entry.path()) == 0) removed += fs::remove_all(entry.path()) > 0;
  }
  return removed;
}

std::optional<std::string> ImportScene::fresh_session(standin::LineSource points) const {
  standin::reset();
  standin::set_line_source(std::move(points));
  return standin::open_work_part(work_part().string());
}

}  // namespace morvex::bench
