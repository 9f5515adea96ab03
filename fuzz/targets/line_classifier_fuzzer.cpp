// Lines of a download file (bytes taken as Latin-1, one line per line feed)
// through the classifier, fed as the driver feeds them. The record, the
// verdicts and the version check's calls are compared with the format's
// rules, kept here as a small model of their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "download/line_classifier.h"
#include "fuzz_check.h"
#include "fuzz_input.h"

namespace morvex::fuzz {
namespace {

struct CheckCall {
  std::u16string version;
  std::u16string update_url;
  bool operator==(const CheckCall& other) const {
    return version == other.version && update_url == other.update_url;
  }
};

// The user's answer at the prompt, taken from the address so that a plain
// download file is a seed: an odd length chooses "Update".
ReadVerdict answer_for(const std::u16string& update_url) {
  return update_url.size() % 2 == 1 ? ReadVerdict::end_import : ReadVerdict::continue_reading;
}

struct Model {
  DownloadRecord record;
  std::vector<CheckCall> checks;
  bool in_version = false;
  std::size_t version_line = 1;
  std::size_t product_line = 1;

  ReadVerdict feed(const std::u16string& line) {
    if (line == u"Version_Start") {
      in_version = true;
    } else if (line == u"Version_End") {
      in_version = false;
    } else if (in_version) {
      if (version_line == 1) record.version = line;
      if (version_line == 2) {
        record.update_url = line;
        checks.push_back({record.version, record.update_url});
        ++version_line;
        if (answer_for(line) == ReadVerdict::end_import) return ReadVerdict::end_import;
      } else {
        ++version_line;
      }
    }
    if (line == u"QuorinVozi_Start") {
      record.product_block_seen = true;
      return ReadVerdict::continue_reading;
    }
    if (line == u"QuorinVozi_End") return ReadVerdict::stop_reading;
    if (record.product_block_seen) {
      if (product_line == 1) record.type_code = line;
      if (product_line == 2) record.order_code = line;
      if (product_line == 3) record.template_name = line;
      if (product_line >= 4) record.parameter_lines.push_back(line);
      ++product_line;
    }
    return ReadVerdict::continue_reading;
  }
};

bool same_record(const DownloadRecord& a, const DownloadRecord& b) {
  return a.version == b.version && a.update_url == b.update_url && a.type_code == b.type_code &&
         a.order_code == b.order_code && a.template_name == b.template_name &&
         a.parameter_lines == b.parameter_lines && a.product_block_seen == b.product_block_seen;
}

}  // namespace
}  // namespace morvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvex;
  using namespace morvex::fuzz;
  DownloadRecord record;
  std::vector<CheckCall> checks;
  LineClassifier classifier(record, [&](const std::u16string& version, const std::u16string& url) {
    checks.push_back({version, url});
    return answer_for(url);
  });
  Model model;
  for (std::string_view raw : split_fields(as_text(data, size), size + 1)) {
    const std::u16string line = latin1(raw);
    const ReadVerdict verdict = classifier.feed(line);
    FUZZ_CHECK(verdict == model.feed(line));
    if (verdict != ReadVerdict::continue_reading) break;
  }
  FUZZ_CHECK(same_record(record, model.record));
  FUZZ_CHECK(checks == model.checks);
  FUZZ_CHECK(checks.size() <= 1);
  return 0;
}
