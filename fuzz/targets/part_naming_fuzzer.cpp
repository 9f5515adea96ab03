// The naming of the new part and the clone's path, with fuzzed download and
// work-part paths, template name, order code, local time and names already
// taken. Input, one per line in UTF-8: the download path, the template
// name, the order code, the work part's file name; then one byte of
// options. Checks that every name stays inside its folder and carries no
// character that Windows forbids, that a taken name is never chosen, and
// that a template name is accepted only when it stays in the catalogue.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "memory_platform.h"
#include "partgen/clone_template.h"
#include "partgen/part_naming.h"
#include "recording_host.h"
#include "reference_text.h"

namespace morvex::fuzz {
namespace {

// Whether folder is the path's folder as the naming takes it: all of the
// path up to its last backslash, that one included; a lone backslash when
// the path has none.
bool is_folder_of(const std::u16string& folder, const std::u16string& path) {
  if (path.find(u'\\') == std::u16string::npos) return folder == u"\\";
  return !folder.empty() && folder.back() == u'\\' && path.compare(0, folder.size(), folder) == 0 &&
         path.find(u'\\', folder.size()) == std::u16string::npos;
}

std::u16string two_digits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return utf8(text);
}

// Checked also as the host receives it: in the code page, read back as
// the file system reads it ("?" stands for what the code page lacks).
void check_file_name(Platform& platform, const std::u16string& name) {
  FUZZ_CHECK(!name.empty());
  for (char16_t unit : name) FUZZ_CHECK(!forbidden_in_file_name(unit));
  const std::optional<std::string> narrow = platform.to_ansi(name);
  FUZZ_CHECK(narrow);
  for (char16_t unit : platform.from_ansi(*narrow)) {
    FUZZ_CHECK(unit == u'?' || !forbidden_in_file_name(unit));
  }
}

}  // namespace
}  // namespace morvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvex;
  using namespace morvex::fuzz;
  const std::vector<std::string_view> fields = split_fields(as_text(data, size), 5);
  const auto field = [&](std::size_t i) { return i < fields.size() ? utf8(fields[i]) : u""; };
  const std::u16string download_path = field(0);
  const std::u16string template_name = field(1);
  const std::u16string order_code = field(2);
  const std::u16string work_part_file = field(3);
  const std::uint8_t options = fields.size() > 4 && !fields[4].empty() ? fields[4][0] : 0;

  FUZZ_CHECK(template_name_stays_inside(template_name) == !leaves_its_folder(template_name));

  testing::MemoryPlatform platform(options & 0x40 ? 936 : 1252);
  platform.now = {
      2026, 1 + options % 12, 1 + options % 28, options % 24, options % 60, (options * 7) % 60, 0};
  RecordingHost host;
  host.work_part_file = work_part_file;
  host.root_occurrence = options & 0x80 ? 0x200 : NULL_TAG;
  // The first few names tried are taken: by a file, or by a loaded part.
  const int taken = (options >> 4) & 3;
  int probes = 0;
  std::set<std::string> refused_files;
  std::set<std::u16string> refused_parts;
  platform.exists_answer = [&](const char* path) {
    if (!(options & 8) || probes >= taken) return false;
    ++probes;
    refused_files.insert(path);
    return true;
  };
  host.part_tag_answer = [&](const std::u16string& path) -> tag_t {
    if (probes >= taken) return NULL_TAG;
    ++probes;
    refused_parts.insert(path);
    return 0x400;
  };

  const NamingResult result =
      derive_part_naming(host, platform, download_path, template_name, order_code);
  const PartNaming& naming = result.naming;
  FUZZ_CHECK(result.work_part == host.work_part);

  FUZZ_CHECK(is_folder_of(naming.download_dir, download_path));
  FUZZ_CHECK(naming.template_path == naming.download_dir + template_name + u".prt");
  FUZZ_CHECK(is_folder_of(naming.assembly_dir, work_part_file));
  const LocalTime& now = platform.now;
  FUZZ_CHECK(naming.date_stamp == two_digits(now.month) + two_digits(now.day));
  FUZZ_CHECK(naming.time_stamp ==
             two_digits(now.hour) + two_digits(now.minute) + two_digits(now.second));

  // The order stem: the code cut to 14 units; "_" for each that is
  // forbidden, or that the code page cannot hold as it is (a look-alike the
  // conversion would turn into a forbidden character, or a "?").
  const std::u16string cut = order_code.substr(0, 14);
  FUZZ_CHECK(naming.order_stem.size() == cut.size());
  for (std::size_t i = 0; i < cut.size(); ++i) {
    const std::u16string_view one(&cut[i], 1);
    const std::optional<std::string> narrow = platform.to_ansi(one);
    const bool kept =
        !forbidden_in_file_name(cut[i]) && (!narrow || platform.from_ansi(*narrow) == one);
    FUZZ_CHECK(naming.order_stem[i] == (kept ? cut[i] : u'_'));
  }

  // The new part lies directly in the assembly's folder, after the doubled
  // backslash, under its instance name; nothing in the name is forbidden.
  const std::u16string stamped = u"Zu_" + naming.order_stem +
                                 (order_code.size() > 14 ? u"..." : u"_") + naming.date_stamp +
                                 naming.time_stamp;
  FUZZ_CHECK(naming.new_part_path == naming.assembly_dir + u"\\" + naming.instance_name + u".prt");
  check_file_name(platform, naming.instance_name + u".prt");
  if (taken == 0) {
    FUZZ_CHECK(naming.instance_name == stamped);
  } else {
    FUZZ_CHECK(naming.instance_name == stamped + u"_" + utf8(std::to_string(taken + 1)));
  }
  FUZZ_CHECK(refused_parts.count(naming.new_part_path) == 0);
  const std::optional<std::string> narrow_path = platform.to_ansi(naming.new_part_path);
  FUZZ_CHECK(!narrow_path || refused_files.count(*narrow_path) == 0);
  FUZZ_CHECK(naming.clone_suffix == u"_" + naming.date_stamp + naming.time_stamp);
  // Cut at the last separator of either kind, as Windows reads both, in the
  // name as the host receives it: back from the code page.
  const std::optional<std::string> narrow_template = platform.to_ansi(template_name);
  const std::u16string received =
      narrow_template ? platform.from_ansi(*narrow_template) : template_name;
  const std::size_t last = received.find_last_of(u"\\/");
  FUZZ_CHECK(naming.template_base ==
             (last == std::u16string::npos ? received : received.substr(last + 1)));

  // The clone's path, composed from the same pieces, also lies in the
  // assembly's folder; it is answered only when the clone wrote it, and a
  // failed clone answers none.
  const std::u16string composed =
      trimmed(naming.assembly_dir + u"\\" + naming.template_base + naming.clone_suffix + u".prt");
  host.clone_writes = [&] { platform.add_file(composed, "the host's copy"); };
  {
    // None when the copy's name cannot be told as a file of the clone's
    // (a name the double's folders do not hold), else the composed one.
    ImportFiles files(platform);
    const Outcome<std::u16string> answered = clone_template(host, platform, naming, files);
    FUZZ_CHECK(!answered || *answered == composed);
  }
  host.clone_failures = 1;
  {
    ImportFiles files(platform);
    FUZZ_CHECK(!clone_template(host, platform, naming, files).ok());
  }
  return 0;
}
