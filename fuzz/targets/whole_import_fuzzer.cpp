// A whole import, in-process on the stand-in host, over a scratch folder
// with a work assembly and a catalogue: the download file's template name
// and order code are fuzzed, in the code page or in UTF-8 with its mark,
// with a few situations around (the first name taken, the template's copy
// and the new part one file under two names, a save that fails, a full
// disk, the same file imported twice in one session, another writer making
// a file or a link in the work folder as a chosen host call ends), started
// from any of the menu buttons. Input, one per line: the template name, the order code
// (empty: the sample's), one byte of options and one that chooses the
// button (none: the first one's import; the several-files dialog chooses
// the download file twice, the oriented one places an instance turned
// about Z), one byte of further options and one that chooses the host
// call as which the other writer acts.
//
// The names are checked where the host receives them, as the stand-in's
// journal shows them: the template comes from inside the catalogue, the
// copy and the new part go into the work part's folder under names Windows
// allows, and a template name is refused exactly when it climbs out (a
// ".." segment) or names a drive or a stream (a ":"), in UTF-16 or in the
// code page. And as after every import: a saved part still exists at the
// end; when no part was made the designer was told; no file appears but
// the new part and what the clone wrote, and none changes or vanishes (nor
// does any entry the other writer made); the
// template's copy is gone unless it is the new part itself. Every instance
// placed is turned as the dialog answered. Imported twice from the first
// button, the second import finds the part the first one saved whenever
// the order code survives the code page, and places more of it (the
// question answered Yes) without making another.
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "answering_platform.h"
#include "common/text.h"
#include "entry/session_frame.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open.h"
#include "host/nx_open_host.h"
#include "native/letter_case_on_disk.h"
#include "native/wine_paths.h"
#include "platform/make_platform.h"
#include "reference_text.h"
#include "scratch_folder.h"
#include "second_writer.h"
#include "standin_control.h"

namespace morvex::fuzz {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr LocalTime kNow{2026, 1, 7, 9, 30, 5, 0};
const std::string kStamp = "0107093005";
const std::string kOrderCode = "EJP-6-150";
const std::string kNewPartName = "Zu_EJP-6-150_" + kStamp + ".prt";

struct Options {
  int code_page = 1252;
  bool utf8_mark = false;
  bool first_name_taken = false;
  bool copy_under_two_names = false;
  bool save_fails = false;
  bool disk_full = false;
  // A link stands under the copy's time-stamped name, to a file outside.
  bool link_under_copy_name = false;
  // The same download file imported a second time in the session.
  bool import_twice = false;
  // Another writer in the work folder (a colleague's import, a sync tool)
  // makes an entry as one of the host's calls ends; none when the name is
  // empty.
  std::string writer_name;
  bool writer_link = false;
  std::string writer_call;
  int writer_occurrence = 1;
};

// The moments another writer may choose: as any host call of the one list
// ends.
#define MORVEX_FUZZ_CALL_NAME(name) #name,
const char* const kHostCalls[] = {MORVEX_NX_OPEN_CALLS(MORVEX_FUZZ_CALL_NAME)};
#undef MORVEX_FUZZ_CALL_NAME

ImportKind kind_of(std::string_view field) {
  if (field.size() < 2) return ImportKind::single;
  static const ImportKind kinds[] = {ImportKind::single, ImportKind::oriented, ImportKind::several,
                                     ImportKind::order_list, ImportKind::replace};
  return kinds[static_cast<std::uint8_t>(field[1]) % std::size(kinds)];
}

// The orientation dialog's answer: turned a quarter about Z.
const char kTurnedCsys[] = "5 5 0  0 1 0  -1 0 0";
const std::array<double, 9> kTurnedAxes = {0, 1, 0, -1, 0, 0, 0, 0, 1};
const std::array<double, 9> kAbsoluteAxes = {1, 0, 0, 0, 1, 0, 0, 0, 1};

Options options_of(std::uint8_t byte, std::uint8_t further, std::uint8_t moment) {
  static const int code_pages[] = {1252, 936, 1251, 65001};
  Options options;
  options.code_page = code_pages[byte & 3];
  options.utf8_mark = byte & 4;
  options.first_name_taken = byte & 8;
  options.copy_under_two_names = byte & 16;
  options.save_fails = byte & 32;
  options.disk_full = byte & 64;
  options.link_under_copy_name = byte & 128;
  options.import_twice = further & 1;
  // Under the copy's name, a sibling's with the clone's suffix (a
  // colleague's import in the same second) or the new part's.
  static const std::string writer_names[] = {"", "PIN_" + kStamp + ".prt",
                                             "BOLT_" + kStamp + ".prt", kNewPartName};
  options.writer_name = writer_names[(further >> 1) & 3];
  options.writer_link = further & 8;
  options.writer_call = kHostCalls[moment % std::size(kHostCalls)];
  options.writer_occurrence = 1 + (further >> 4) % 3;
  return options;
}

const char kPin[] = R"({"expressions": [{"name": "D", "formula": "4"},
  {"name": "L", "formula": "100"}, {"name": "ddo", "formula": "1"}],
  "attributes": [], "components": []})";
const char kPlain[] = R"({"expressions": [], "attributes": [], "components": []})";

// The files every import starts from, in the folder "run" of the scratch
// folder: the catalogue's templates (one named like the new part, one in a
// subfolder, an assembly template), and templates beside the catalogue
// that no name may reach.
const std::map<std::string, std::string>& starting_files() {
  static const std::map<std::string, std::string> files = {
      {"mould/top.prt", R"({"expressions": [], "attributes": [],
        "components": [{"part": "plate.prt", "instance_name": "PLATE"},
          {"part": "Zu_OLD-PIN_0101000000.prt", "instance_name": "OLD_PIN", "origin": [5, 0, 0]},
          {"part": "Zu_OLD-PIN_0101000000.prt", "instance_name": "OLD_PIN_2",
           "origin": [9, 0, 0], "layer": 3}]})"},
      {"mould/plate.prt", kPlain},
      {"mould/Zu_OLD-PIN_0101000000.prt", R"({"expressions": [], "components": [],
        "attributes": [{"title": "Zu_Order", "type": "text", "value": "OLD-PIN"},
          {"title": "Zu_PartName", "type": "text", "value": "Ejector pin, \"old\""}]})"},
      {"catalogue/PIN.prt", kPin},
      {"catalogue/sub/PIN.prt", kPin},
      {"catalogue/Zu_EJP-6-150.prt", kPin},
      {"catalogue/SET.prt", R"({"expressions": [], "attributes": [],
        "components": [{"part": "parts/BUSH.prt", "instance_name": "BUSH"}]})"},
      {"catalogue/parts/BUSH.prt", kPlain},
      {"outside/PIN.prt", kPin},
      {"PIN.prt", kPin},
  };
  return files;
}

// The flavour's own files and conversions in a code page, made once per
// process: iconv is slow to set up.
Platform& real_files_of(int code_page) {
  static std::map<int, std::unique_ptr<Platform>> platforms;
  std::unique_ptr<Platform>& platform = platforms[code_page];
  if (!platform) platform = make_platform_for_code_page(code_page);
  if (!platform) std::abort();
  return *platform;
}

// The scratch folder of this process, removed at its exit. The stand-in
// shows every message on standard output, which would only slow the
// fuzzer down: it goes nowhere.
const fs::path& scratch_root() {
  static const testing::ScratchFolder folder([] {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    return "morvex-fuzz";
  }());
  return folder.root();
}

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string download_file(const Options& options, const std::string& order_code,
                          const std::string& template_name) {
  std::string text = options.utf8_mark ? "\xEF\xBB\xBF" : "";
  text += "Version_Start\n2.00.0000\nhttps://vendor.example/morvex\nVersion_End\n";
  text += "QuorinVozi_Start\nEJP\n" + order_code + "\n" + template_name + "\n";
  for (const char* line :
       {"D=6", "L=150", "do=2", "reserved 1", "reserved 2", "1", "Ejector pin",
        "http://vendor.example/p.png", "Pin 6x150", "Vozi", "1.2210", "3 days"}) {
    text += std::string(line) + "\n";
  }
  return text + "QuorinVozi_End\n";
}

// FNV-1a of the bytes; a link stands for its target's text.
std::size_t digest_of(const fs::path& file) {
  std::error_code error;
  std::string bytes;
  if (fs::is_symlink(file, error)) {
    bytes = "-> " + fs::read_symlink(file, error).string();
  } else {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return digest(bytes);
}

// An entry as it stands: itself (device and inode, a link not followed)
// and what it holds.
struct EntryState {
  dev_t device = 0;
  ino_t inode = 0;
  std::size_t digest = 0;
  bool operator==(const EntryState& other) const {
    return device == other.device && inode == other.inode && digest == other.digest;
  }
};

EntryState state_of(const fs::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return {};
  return {info.st_dev, info.st_ino, digest_of(path)};
}

// A file or link as a listing holds it, and what a link points to,
// wherever that is.
void add_entry(std::map<std::string, EntryState>& files, const fs::path& path) {
  files[path.string()] = state_of(path);
  std::error_code unresolved;
  if (!fs::is_symlink(path, unresolved)) return;
  const fs::path target = fs::canonical(path, unresolved);
  if (!unresolved) files["-> " + target.string()] = state_of(target);
}

// Every file and link under root, and what each link points to.
std::map<std::string, EntryState> listing(const fs::path& root) {
  std::map<std::string, EntryState> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_symlink() && it->is_directory()) continue;
    add_entry(files, it->path());
  }
  return files;
}

// The starting files as the first run wrote them: their listing, and every
// entry of the tree then, folders included.
struct StartingTree {
  std::map<std::string, EntryState> files;
  std::set<std::string> entries;
};

// What a run left under run beside the starting files, removed whole.
void remove_leftovers(const fs::path& run, const StartingTree& tree) {
  std::vector<fs::path> left;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(run, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (tree.entries.count(it->path().string()) != 0) continue;
    left.push_back(it->path());
    it.disable_recursion_pending();  // removed whole
  }
  FUZZ_CHECK(!error);
  for (const fs::path& path : left) FUZZ_CHECK(fs::remove_all(path, error) > 0 && !error);
}

// The tree every import starts from under run. Made once a process; each
// later run starts from what the one before left (see the end of a run)
// rather than write the files again, and takes their listing from here:
// that every one of them is the same entry with the same bytes after each
// import is checked below, and a run that finds one changed ends the fuzzer.
const StartingTree& starting_tree(const fs::path& run) {
  static const StartingTree tree = [&run] {
    std::error_code ignored;
    fs::remove_all(run, ignored);
    for (const auto& [file, text] : starting_files()) write_file(run / file, text);
    StartingTree made{listing(run), {}};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(run)) {
      made.entries.insert(entry.path().string());
    }
    return made;
  }();
  remove_leftovers(run, tree);
  return tree;
}

// The part files a saved part's components name, and theirs: the copies
// it references.
void add_referenced(const fs::path& file, std::set<std::string>& files) {
  std::ifstream in(file);
  const Json part = Json::parse(in, nullptr, false);
  if (!part.is_object() || !part.contains("components") || !part["components"].is_array()) return;
  for (const Json& component : part["components"]) {
    if (!component.is_object() || !component.contains("part") || !component["part"].is_string()) {
      continue;
    }
    const fs::path named(component["part"].get<std::string>());
    const fs::path full =
        (named.is_absolute() ? named : file.parent_path() / named).lexically_normal();
    if (files.insert(full.string()).second) add_referenced(full, files);
  }
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

// The native file a name in Windows form stands for, as the stand-in reads it.
std::optional<std::string> native_of(const std::string& windows_name) {
  const std::optional<std::string> native = wine_paths::to_native(windows_name);
  if (!native) return std::nullopt;
  std::string normal = fs::absolute(*native).lexically_normal().string();
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

bool lies_in(const std::string& native, const fs::path& folder) {
  const std::string prefix = folder.string() + "/";
  return native.size() > prefix.size() && native.compare(0, prefix.size(), prefix) == 0;
}

// The last part of a host name, after either separator.
std::string file_name_of(const std::string& host_name) {
  const std::size_t last = host_name.find_last_of("\\/");
  return last == std::string::npos ? host_name : host_name.substr(last + 1);
}

bool is_windows_file_name(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

// What the host was told and asked, as the stand-in's journal tells it.
struct HostView {
  std::vector<std::string> messages;
  bool clone_started = false;
  int undo_marks = 0;
  std::vector<std::optional<std::string>> templates;
  std::vector<std::optional<std::string>> clone_directories;
  std::vector<std::optional<std::string>> new_names;  // of successful renames
  std::vector<std::string> saved;                     // Windows form, of successful saves
  // For each successful save, the name the last successful rename before
  // it gave.
  std::vector<std::optional<std::string>> saved_as_renamed;
};

std::optional<std::string> text_of(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// The calls the view is made of; the stand-in hands only these over, in
// memory, as each ends.
const std::vector<std::string> kViewedCalls = {"uc1601",
                                               "UF_CLONE_initialise",
                                               "UF_UNDO_set_mark",
                                               "UF_CLONE_add_assembly",
                                               "UF_CLONE_set_def_directory",
                                               "UF_PART_rename",
                                               "UF_PART_save"};

void add_call(HostView& view, const nlohmann::ordered_json& entry) {
  FUZZ_CHECK(entry.is_object());
  const std::string call = entry.value("call", "");
  const Json args = entry.contains("args") ? Json(entry["args"]) : Json::object();
  const bool succeeded = entry.contains("result") && entry["result"] == 0;
  if (call == "uc1601") view.messages.push_back(text_of(args["message"]).value_or("(null)"));
  if (call == "UF_CLONE_initialise") view.clone_started = true;
  if (call == "UF_UNDO_set_mark" && succeeded) ++view.undo_marks;
  if (call == "UF_CLONE_add_assembly") view.templates.push_back(text_of(args["part_name"]));
  if (call == "UF_CLONE_set_def_directory") {
    view.clone_directories.push_back(text_of(args["directory"]));
  }
  if (call == "UF_PART_rename" && succeeded) view.new_names.push_back(text_of(args["new_name"]));
  if (call == "UF_PART_save" && succeeded) {
    view.saved.push_back(entry.value("file", ""));
    view.saved_as_renamed.push_back(view.new_names.empty() ? std::nullopt : view.new_names.back());
  }
}

// What the host is told and asked while the import runs; the other
// writer learns of each call it waits for as the call ends.
HostView watched(const std::function<void()>& import, testing::SecondWriter& writer,
                 const std::string& writer_call) {
  HostView view;
  std::vector<std::string> calls = kViewedCalls;
  calls.push_back(writer_call);
  standin::set_journal_sink(calls, [&view, &writer](const nlohmann::ordered_json& entry) {
    add_call(view, entry);
    writer.before_call(entry.value("call", ""));
  });
  import();
  standin::set_journal_sink({}, nullptr);
  return view;
}

// The two imports' views as one.
HostView joined(HostView first, const HostView& second) {
  const auto append = [](auto& to, const auto& from) {
    to.insert(to.end(), from.begin(), from.end());
  };
  append(first.messages, second.messages);
  first.clone_started = first.clone_started || second.clone_started;
  first.undo_marks += second.undo_marks;
  append(first.templates, second.templates);
  append(first.clone_directories, second.clone_directories);
  append(first.new_names, second.new_names);
  append(first.saved, second.saved);
  append(first.saved_as_renamed, second.saved_as_renamed);
  return first;
}

std::string cleaned(std::string_view field) {
  std::string text(field);
  // A NUL byte or 0x1A would end the line or the file early: the line
  // reader's own target covers them.
  for (char& c : text) {
    if (c == '\0' || c == '\x1a') c = '_';
  }
  return text;
}

}  // namespace
}  // namespace morvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvex;
  using namespace morvex::fuzz;
  const std::vector<std::string_view> fields = split_fields(as_text(data, size), 4);
  const std::string template_name = fields.size() > 0 ? cleaned(fields[0]) : "PIN";
  const std::string order_field = fields.size() > 1 ? cleaned(fields[1]) : "";
  const auto byte_of = [&fields](std::size_t k) -> std::uint8_t {
    return fields.size() > k && !fields[k].empty() ? static_cast<std::uint8_t>(fields[k][0]) : 0;
  };
  const std::uint8_t moment =
      fields.size() > 3 && fields[3].size() > 1 ? static_cast<std::uint8_t>(fields[3][1]) : 0;
  const Options options = options_of(byte_of(2), byte_of(3), moment);
  const ImportKind kind = kind_of(fields.size() > 2 ? fields[2] : std::string_view());
  const std::string order_code = order_field.empty() ? kOrderCode : order_field;
  // Markers in a field change the file's structure: then the import may end
  // quietly and the template line is not known here.
  bool structure_kept = true;
  for (const std::string* field : {&template_name, &order_code}) {
    if (field->find("QuorinVozi_") != std::string::npos ||
        field->find("Version_") != std::string::npos) {
      structure_kept = false;
    }
  }

  const fs::path run = scratch_root() / "run";
  const fs::path mould = run / "mould";
  const fs::path catalogue = run / "catalogue";
  std::map<std::string, EntryState> before = starting_tree(run).files;
  // What this input adds to the starting files.
  std::vector<fs::path> added = {catalogue / "item.dat"};
  write_file(added.back(), download_file(options, order_code, template_name));
  if (order_field.empty() && options.first_name_taken) {
    added.push_back(mould / kNewPartName);
    write_file(added.back(), kPlain);
  } else if (order_field.empty() && options.copy_under_two_names) {
    added.push_back(mould / kNewPartName);
    fs::create_symlink("PIN_" + kStamp + ".prt", added.back());
  }
  if (options.link_under_copy_name) {
    added.push_back(mould / ("PIN_" + kStamp + ".prt"));
    fs::create_symlink("../outside/PIN.prt", added.back());
  }
  for (const fs::path& path : added) add_entry(before, path);

  setenv("MORVEX_CODEPAGE", std::to_string(options.code_page).c_str(), 1);
  standin::reset();
  FUZZ_CHECK(!standin::open_work_part((mould / "top.prt").string()));
  if (options.save_fails) standin::add_fail_rule("UF_PART_save");
  if (options.disk_full) standin::set_free_disk_space(1024);
  int points = 0;
  // One point a placement, then Cancel; the replacement's selection takes
  // the catalogue part the assembly holds.
  standin::set_line_source([&points, kind]() -> std::optional<std::string> {
    if (points++ > 0) return std::nullopt;
    if (kind == ImportKind::replace) return std::string("OLD_PIN");
    return std::string(kind == ImportKind::oriented ? kTurnedCsys : "5 5 0");
  });
  unsigned work_tag = 0;
  for (const standin::LoadedPart& part : standin::loaded_parts()) {
    if (part.is_work_part) work_tag = part.tag;
  }
  const std::size_t components_before = standin::work_part_components().size();

  std::u16string download_path = u"Z:";
  for (char c : (catalogue / "item.dat").string()) download_path.push_back(c == '/' ? u'\\' : c);
  testing::AnsweringPlatform platform(real_files_of(options.code_page), download_path, kNow);
  const auto invoke = [&] {
    const NxOpenCalls calls = linked_nx_open_calls();
    const std::unique_ptr<Host> host_owner = make_nx_open_host(calls, platform);
    run_session(*host_owner, platform, kind);
  };
  testing::SecondWriter writer;
  if (!options.writer_name.empty()) {
    writer.arm({options.writer_call, options.writer_occurrence, mould / options.writer_name,
                options.writer_link ? testing::SecondWriter::Entry::link
                                    : testing::SecondWriter::Entry::file});
  }
  const HostView first = watched(invoke, writer, options.writer_call);
  HostView host = first;
  if (options.import_twice) {
    points = 0;
    const HostView second = watched(invoke, writer, options.writer_call);
    // The part the first saved is found again when the order code comes
    // back from the host as it went (the code page holds it, and NX takes
    // a value of its length); then nothing more is made.
    const std::u16string read_order = trimmed(options.utf8_mark ? platform.from_utf8(order_code)
                                                                : platform.from_ansi(order_code));
    const std::optional<std::string> narrow_order = platform.to_ansi(read_order);
    const bool order_survives = narrow_order && platform.from_ansi(*narrow_order) == read_order &&
                                read_order.size() <= 132 && !read_order.empty();
    if (kind == ImportKind::single && structure_kept && first.saved.size() == 1 && order_survives) {
      FUZZ_CHECK(platform.questions.size() == 1);
      FUZZ_CHECK(!second.clone_started && second.saved.empty());
      FUZZ_CHECK(second.undo_marks == 1);
    }
    host = joined(first, second);
  }

  // Names as the host received them.
  for (const std::optional<std::string>& name : host.templates) {
    FUZZ_CHECK(name);
    FUZZ_CHECK(name->find(':', 2) == std::string::npos);
    const std::optional<std::string> file = native_of(*name);
    FUZZ_CHECK(file && lies_in(*file, catalogue));
  }
  for (const std::optional<std::string>& folder : host.clone_directories) {
    FUZZ_CHECK(folder && native_of(*folder) == mould.string());
  }
  for (const std::optional<std::string>& name : host.new_names) {
    FUZZ_CHECK(name && is_windows_file_name(file_name_of(*name)));
    const std::optional<std::string> file = native_of(*name);
    FUZZ_CHECK(file && fs::path(*file).parent_path() == mould);
  }
  std::vector<std::string> made;
  for (std::size_t k = 0; k < host.saved.size(); ++k) {
    const std::optional<std::string> file = native_of(host.saved[k]);
    const std::optional<std::string>& renamed = host.saved_as_renamed[k];
    FUZZ_CHECK(file && renamed && native_of(*renamed) == *file);
    // A part reported saved still exists at the end, under the name the
    // disk holds it by (the copy's spelling, when the clone wrote it in
    // another letter case).
    const std::string on_disk = path_on_disk(*file).value_or(*file);
    FUZZ_CHECK(fs::exists(on_disk));
    made.push_back(on_disk);
  }

  // The template name's rule, where the product receives the name.
  const bool refused = [&] {
    for (const std::string& message : host.messages) {
      if (message.find("The template name leaves the catalogue folder") != std::string::npos) {
        return true;
      }
    }
    return false;
  }();
  // The order list reads no download file.
  if (structure_kept && kind != ImportKind::order_list) {
    const std::u16string read = trimmed(options.utf8_mark ? platform.from_utf8(template_name)
                                                          : platform.from_ansi(template_name));
    const std::optional<std::string> narrow = platform.to_ansi(read);
    const bool leaves =
        leaves_its_folder(read) || (narrow && leaves_its_folder(platform.from_ansi(*narrow)));
    FUZZ_CHECK(refused == leaves);
  }
  if (refused) FUZZ_CHECK(!host.clone_started);

  // When no part was made, the designer was told.
  if (made.empty() && structure_kept) {
    FUZZ_CHECK(!host.messages.empty() || !platform.message_boxes.empty());
  }

  // Every file and link that was there before, and whatever a link points
  // to, is the same entry with the same bytes, and so is every entry the
  // other writer made meanwhile; no file the import made remains but the
  // saved part and the component copies it references.
  const std::string lost = writer.lost();
  if (!lost.empty()) std::fprintf(stderr, "another writer's entry lost:%s\n", lost.c_str());
  FUZZ_CHECK(lost.empty());
  const std::map<std::string, EntryState> after = listing(run);
  for (const auto& [file, state] : before) {
    const auto found = after.find(file);
    FUZZ_CHECK(found != after.end() && found->second == state);
  }
  std::set<std::string> kept(made.begin(), made.end());
  for (const std::string& part : made) add_referenced(part, kept);
  // The order list, under the name its dialog offers, exactly when the
  // designer is told it was written.
  const std::string order_list = (mould / "top_order.csv").string();
  const bool list_told =
      std::any_of(host.messages.begin(), host.messages.end(), [](const std::string& message) {
        return message.rfind("Morvex wrote the order list", 0) == 0;
      });
  if (kind == ImportKind::order_list) {
    FUZZ_CHECK(list_told == (after.count(order_list) != 0));
    kept.insert(order_list);
  }
  for (const auto& [file, state] : after) {
    if (before.count(file) || file.rfind("-> ", 0) == 0 || writer.made(file)) continue;
    FUZZ_CHECK(kept.count(file) != 0 && fs::path(file).parent_path() == mould);
  }

  // The template's copy is gone, unless it is the new part itself. A file
  // that was there before under the copy's name (a name already taken, which
  // the host's clone refuses to write) is not the copy; that it is unchanged
  // is checked above.
  for (const std::optional<std::string>& name : host.templates) {
    const fs::path copy =
        mould / (fs::path(*native_of(*name)).stem().string() + "_" + kStamp + ".prt");
    // A name longer than a file name may be holds no copy.
    std::error_code unnamed;
    const bool copy_stands = fs::exists(copy, unnamed);
    FUZZ_CHECK(!unnamed || unnamed == std::errc::filename_too_long);
    if (!copy_stands || before.count(copy.string()) != 0 || writer.made(copy)) continue;
    bool is_new_part = false;
    for (const std::string& part : made) is_new_part = is_new_part || same_file(copy, part);
    FUZZ_CHECK(is_new_part);
  }

  // Each instance placed is turned as its dialog answered.
  const std::vector<standin::ComponentInfo> components = standin::work_part_components();
  FUZZ_CHECK(components.size() >= components_before);
  for (std::size_t k = components_before; k < components.size(); ++k) {
    FUZZ_CHECK(components[k].orientation ==
               (kind == ImportKind::oriented ? kTurnedAxes : kAbsoluteAxes));
  }

  // The host's state: the work part current again, every array freed, the
  // download file closed.
  bool work_current = false;
  for (const standin::LoadedPart& part : standin::loaded_parts()) {
    if (part.tag == work_tag) work_current = part.is_work_part && part.is_display_part;
  }
  FUZZ_CHECK(work_current);
  const standin::AllocationCounts memory = standin::allocation_counts();
  FUZZ_CHECK(memory.unfreed == 0 && memory.frees == memory.allocations &&
             memory.double_frees == 0 && memory.unknown_frees == 0 &&
             memory.wrong_kind_frees == 0 && memory.count_mismatches == 0);
  FUZZ_CHECK(platform.open_files == 0);
  // The run leaves the process as it found it: the stand-in's session
  // emptied, what the import left removed, and the listing of the work
  // folder that the file calls keep (letter case on the disk) brought up to
  // date, as the next run's first lookup there would. libFuzzer then runs
  // its leak check (the input again, then a scan of the heap) only where
  // something really stayed, not whenever this run held more than the last.
  standin::reset();
  remove_leftovers(run, starting_tree(run));
  FUZZ_CHECK(folder_names(mould.string(), ""));
  return 0;
}
