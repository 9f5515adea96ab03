#include "download_file_maker.h"

#include <array>
#include <string_view>

namespace morvex::bench {
namespace {

// One expression assignment per parameter line, as the catalogue writes them
// for mould components; the index keeps the names apart.
std::string expression_line(std::size_t index) {
  static constexpr std::array<std::string_view, 8> kShapes = {
      "D_{}=6.5",      "L_{}=120",    "H_{}=D_{}+4", "do_{}=3.2",
      "K_{}=0.5*L_{}", "Tol_{}=0.01", "Angle_{}=15", "Rad_{}=if(D_{}>10)(2)else(1)"};
  const std::string_view shape = kShapes[index % kShapes.size()];
  // Of one width, so that lines are as long at every size of file.
  std::string number = std::to_string(index);
  if (number.size() < 7) number.insert(0, 7 - number.size(), '0');
  std::string line;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape.compare(i, 2, "{}") == 0) {
      line += number;
      ++i;
    } else {
      line += shape[i];
    }
  }
  return line;
}

// Windows-1252 agrees with Latin-1 on every byte these lines use.
std::u16string widen(std::string_view latin1) {
  std::u16string text;
  text.reserve(latin1.size());
  for (unsigned char byte : latin1) text.push_back(byte);
  return text;
}

// What follows the expression lines: two reserved lines, then isset,
// type_attr, photo, part_name, brand, material, delivery.
constexpr std::array<std::string_view, 9> kTailLines = {
    "0",
    "0",
    "1",
    "EJP",
    "https://catalogue.example-vendor.com/media/photos/ejector-pins/"
    "ejp-din1530-a/ejp-din1530-a_d6_l120_hardened_nitrided_front_view_1200x900.jpg",
    "Ejector pin DIN 1530 A",
    "Vendor Normalien",
    "1.2344 (X40CrMoV5-1) geh\xe4rtet, H\xe4rte 52\xb1 2 HRC",
    "3 Arbeitstage"};

}  // namespace

std::string make_download_file(std::size_t target_bytes) {
  std::string file =
      "Version_Start\r\n"
      "2.00.0000\r\n"
      "https://catalogue.example-vendor.com/download/morvex/update\r\n"
      "Version_End\r\n"
      "QuorinVozi_Start\r\n"
      "EJP\r\n"
      "EJP-D6-L120-N\r\n"
      "ejector_pin\r\n";
  std::size_t tail_bytes = std::string_view("QuorinVozi_End\r\n").size();
  for (std::string_view line : kTailLines) tail_bytes += line.size() + 2;
  file.reserve(target_bytes + 64);
  for (std::size_t index = 0; file.size() + tail_bytes < target_bytes; ++index) {
    file += expression_line(index);
    file += "\r\n";
  }
  for (std::string_view line : kTailLines) {
    file += line;
    file += "\r\n";
  }
  file += "QuorinVozi_End\r\n";
  return file;
}

DownloadRecord make_record(std::size_t parameter_list_units) {
  DownloadRecord record;
  record.version = u"2.00.0000";
  record.type_code = u"EJP";
  record.order_code = u"EJP-D6-L120-N";
  record.template_name = u"ejector_pin";
  record.product_block_seen = true;
  // "%Type=EJP" and ";AddinType=0%".
  std::size_t length = 9 + 13;
  for (std::size_t index = 0; length < parameter_list_units; ++index) {
    record.parameter_lines.push_back(widen(expression_line(index)));
    length += record.parameter_lines.back().size() + 1;
  }
  for (std::string_view line : kTailLines) {
    record.parameter_lines.push_back(widen(line));
  }
  return record;
}

}  // namespace morvex::bench
