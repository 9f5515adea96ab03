/*
 * Builds the import runs of the sweep as plain data: scratch files with their contents, links, and
 * the answers waiting for prompts and picks. sample_parts gives the common mould and catalogue,
 * download_file and pin_parameters compose the text of an item's download, and pin_import joins
 * them into a scenario that sweep_scenarios then alters. Nothing is run or written to disk here.
 * The name collisions depend on stamp_of giving the stamp the import itself would use, and some
 * scenarios start as copies of the one before, so the order of the blocks matters.
 */
#include "scenario.h"

#include <cstdio>

namespace morvex::hardening {
namespace {

// HD is a formula over D, so a download that sets only D changes it too: 8 with the template's own
// D=4, 10 once D is 6.
const char kPinTemplate[] = R"({"expressions": [
            {"name": "D", "formula": "4"}, {"name": "L", "formula": "100"},
            {"name": "HD", "formula": "D+4"}, {"name": "ddo", "formula": "1"}],
          "attributes": [], "components": []})";

}  // namespace

// Ten digits and no year: March 5, 14:07:09 gives 0305140709. This has to stay the same as the
// stamp the import puts into file names; otherwise the files laid under names meant to be taken
// would collide with nothing, and their scenarios would test an ordinary import.
std::string stamp_of(const LocalTime& now) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d", now.month, now.day, now.hour,
                now.minute, now.second);
  return stamp;
}

// A component's path is relative to the folder of the part that holds it: parts/BUSH.prt in
// catalogue/SET.prt is catalogue/parts/BUSH.prt. Several scenarios look for mould/top.prt or
// mould/plate.prt in this list by that exact text to swap the contents, so renaming an entry here
// would make their loops match nothing, without an error.
std::vector<ScratchFile> sample_parts() {
  return {
      {"mould/top.prt",
       R"({"expressions": [{"name": "W", "formula": "246"}], "attributes": [
            {"title": "Project", "type": "text", "value": "A01"}],
          "components": [{"part": "plate.prt", "instance_name": "PLATE", "origin": [0, 0, 0]}]})"},
      {"mould/plate.prt",
       R"({"expressions": [{"name": "T", "formula": "26"}], "attributes": [], "components": []})"},
      {"mould/single.prt", R"({"expressions": [], "attributes": [], "components": []})"},
      {"catalogue/PIN.prt", kPinTemplate},
      {"catalogue/SET.prt", R"({"expressions": [{"name": "N", "formula": "2"}],
          "attributes": [], "components": [
            {"part": "parts/BUSH.prt", "instance_name": "BUSH"},
            {"part": "parts/RING.prt", "instance_name": "RING"}]})"},
      {"catalogue/parts/BUSH.prt",
       R"({"expressions": [{"name": "B", "formula": "12"}], "attributes": [], "components": []})"},
      {"catalogue/parts/RING.prt",
       R"({"expressions": [{"name": "R", "formula": "3"}], "attributes": [], "components": []})"},
  };
}

// The fields have no keys, only their place in the block: type code, order code, template name,
// then the parameter lines. Each is followed by a line feed even when it is blank, so the ones
// after it keep their places.
std::string download_file(const std::string& version, const std::string& update_url,
                          const std::string& type_code, const std::string& order_code,
                          const std::string& template_name,
                          const std::vector<std::string>& parameter_lines) {
  std::string text = "Version_Start\n" + version + "\n" + update_url + "\nVersion_End\n";
  text += "QuorinVozi_Start\n" + type_code + "\n" + order_code + "\n" + template_name + "\n";
  for (const std::string& line : parameter_lines) text += line + "\n";
  return text + "QuorinVozi_End\n";
}

// Puts the nine fixed lines after the expressions, however many there are: three expressions make
// twelve lines, none makes nine. The fixed lines are the same for each item, so a download for a
// kit also speaks of an ejector pin.
std::vector<std::string> pin_parameters(const std::vector<std::string>& expression_lines) {
  std::vector<std::string> lines = expression_lines;
  for (const char* tail :
       {"reserved 1", "reserved 2", "1", "Ejector pin", "http://vendor.example/p.png", "Pin 6x150",
        "Vozi", "1.2210", "3 days"}) {
    lines.push_back(tail);
  }
  return lines;
}

// The order code does not change the parameters: EJP-8-200 still comes with D=6, L=150 and do=2.
// Without a template_file the template has to be one that sample_parts already holds, unless the
// scenario is about a name that leads to no template.
Scenario pin_import(const std::string& name, const std::string& template_name,
                    const std::string& order_code, const std::string& template_file) {
  Scenario scenario;
  scenario.name = name;
  scenario.files = sample_parts();
  if (!template_file.empty()) scenario.files.push_back({template_file, kPinTemplate});
  // Stored under the path download_file has at this moment; a caller that changes that field later
  // has to move this entry as well.
  scenario.files.push_back(
      {scenario.download_file,
       download_file("2.00.0000", "https://vendor.example/morvex", "EJP", order_code, template_name,
                     pin_parameters({"D=6", "L=150", "do=2"}))});
  scenario.point_answers = {"5 5 0", "done"};
  return scenario;
}

std::vector<Scenario> sweep_scenarios() {
  std::vector<Scenario> scenarios;

  Scenario pin;
  pin.name = "pin into an assembly, its first name taken";
  pin.files = sample_parts();
  pin.files.push_back(
      {"catalogue/item.dat",
       download_file("1.00.0000", "https://vendor.example/morvex", "EJP", "EJP-6-150", "PIN",
                     pin_parameters({"D=6", "L=150", "do=2"}))});
  // A part made a moment ago under the name this import would take first.
  pin.files.push_back({"mould/Zu_EJP-6-150_" + stamp_of(pin.now) + ".prt",
                       R"({"expressions": [], "attributes": [
                            {"title": "Zu_Order", "type": "text", "value": "EJP-6-150"}],
                          "components": []})"});
  // The download's version here is 1.00.0000, not the 2.00.0000 that pin_import writes, and
  // "later" is the answer that goes with it.
  pin.prompt_answers = {"later"};
  pin.point_answers = {"10 20 0", "pick 30 20 0", "done"};
  scenarios.push_back(pin);

  Scenario set;
  set.name = "assembly template into a part, failed update";
  set.files = sample_parts();
  set.work_part = "mould/single.prt";
  // The order code reads SET\42/7 once the literal is unescaped, so it holds both path separators,
  // which a Windows file name cannot. The formula N=Q+1 refers to Q, an expression that neither
  // SET.prt nor its two components have.
  set.files.push_back(
      {"catalogue/item.dat", download_file("2.00.0000", "https://vendor.example/morvex", "SET",
                                           "SET\\42/7", "SET", pin_parameters({"N=Q+1"}))});
  set.point_answers = {"", "done"};
  scenarios.push_back(set);

  Scenario update;
  update.name = "update with a program's path";
  update.files = sample_parts();
  // The line that holds a web address in the other downloads holds a program's path here, paired
  // with the answer "update". No expression lines are given, so the block carries the nine fixed
  // lines alone.
  update.files.push_back(
      {"catalogue/item.dat", download_file("2.00.0001", "C:\\Windows\\System32\\calc.exe", "EJP",
                                           "EJP-6-150", "PIN", pin_parameters({}))});
  update.prompt_answers = {"update"};
  scenarios.push_back(update);

  // The clone writes the very file the new part is saved as.
  scenarios.push_back(pin_import("the template's copy named like the new part", "Zu_EJP-6-150",
                                 "EJP-6-150", "catalogue/Zu_EJP-6-150.prt"));

  Scenario two_names =
      pin_import("the copy and the new part one file under two names", "PIN", "EJP-6-150");
  // Also used for the names in later scenarios, which works because they all keep the same default
  // time. A scenario given its own time needs a stamp of its own.
  const std::string stamp = stamp_of(two_names.now);
  // The target is relative to the link's folder, so it means mould/PIN_<stamp>.prt. No such file
  // is laid out beforehand: the link dangles until the copy is made, and from then on both names
  // lead to one file.
  two_names.links.push_back({"mould/Zu_EJP-6-150_" + stamp + ".prt", "PIN_" + stamp + ".prt"});
  scenarios.push_back(two_names);

  Scenario made_again =
      pin_import("the work part's folder gone, to be made again", "PIN", "EJP-6-150");
  made_again.disturbance = Disturbance::work_folder_missing;
  scenarios.push_back(made_again);

  // Names that are not free: a designer's part, and links live and
  // dangling, under the copy's time-stamped name and the new part's.
  const std::string copy_name = "mould/PIN_" + stamp + ".prt";
  const std::string new_name = "mould/Zu_EJP-6-150_" + stamp + ".prt";
  // Lies outside the mould folder, so a write that follows a link shows up as a change to a file
  // the import has no business with. Its bytes also serve below wherever a part with nothing in it
  // is needed.
  const ScratchFile kept{"elsewhere/kept.prt", R"({"expressions": [], "attributes": [],
                                                  "components": []})"};
  Scenario copy_taken = pin_import("a designer's part under the copy's name", "PIN", "EJP-6-150");
  copy_taken.files.push_back({copy_name, kept.bytes});
  scenarios.push_back(copy_taken);
  // Two scenarios a round, four in all. kept.prt is laid out in the dangling rounds too, so the
  // two kinds differ only in where the link points; gone.prt is never created.
  for (const bool live : {true, false}) {
    const std::string target = live ? "../elsewhere/kept.prt" : "../elsewhere/gone.prt";
    const std::string kind = live ? "a live link" : "a dangling link";
    Scenario under_copy = pin_import(kind + " under the copy's name", "PIN", "EJP-6-150");
    under_copy.files.push_back(kept);
    under_copy.links.push_back({copy_name, target});
    scenarios.push_back(under_copy);
    Scenario under_new = pin_import(kind + " under the new part's name", "PIN", "EJP-6-150");
    under_new.files.push_back(kept);
    under_new.links.push_back({new_name, target});
    scenarios.push_back(under_new);
  }

  // An assembly template one of whose components is copied under the new
  // part's name.
  Scenario kit;
  kit.name = "an assembly template with a component named like the new part";
  kit.files = sample_parts();
  kit.files.push_back({"catalogue/KIT.prt", R"({"expressions": [], "attributes": [],
      "components": [{"part": "parts/Zu_KIT-1.prt", "instance_name": "PART"},
                     {"part": "parts/BUSH.prt", "instance_name": "BUSH"}]})"});
  // The name is Zu_ followed by the order code KIT-1, which is how it meets the new part's name.
  // BUSH.prt needs no entry, as sample_parts already brings it.
  kit.files.push_back({"catalogue/parts/Zu_KIT-1.prt", kept.bytes});
  kit.files.push_back(
      {"catalogue/item.dat", download_file("2.00.0000", "https://vendor.example/morvex", "KIT",
                                           "KIT-1", "KIT", pin_parameters({}))});
  kit.point_answers = {"1 2 3", "done"};
  scenarios.push_back(kit);

  // Template names without a file name.
  for (const char* name : {"", "pins\\"}) {
    scenarios.push_back(
        pin_import(std::string("the template name \"") + name + "\"", name, "EJP-6-150"));
  }

  // Names that differ only in letter case: one name, as Windows finds it.
  Scenario other_case = pin_import("a designer's part whose name differs from the copy's in case",
                                   "PIN", "EJP-6-150");
  // Differs from the copy's name only in pin_ against PIN_. The stamp has to be equal, or the
  // names would differ by more than case.
  other_case.files.push_back({"mould/pin_" + stamp + ".prt", kept.bytes});
  scenarios.push_back(other_case);
  scenarios.push_back(pin_import("a template named like the new part but for case", "zu_x", "X",
                                 "catalogue/zu_x.prt"));

  // The item is already in the assembly: a part an earlier import made,
  // which the work assembly holds. Each answer to the question.
  for (const char* answer : {"yes", "no", "cancel"}) {
    Scenario again = pin_import(std::string("the item already in the assembly, answered ") + answer,
                                "PIN", "EJP-6-150");
    // Swaps the contents in place, so the list keeps one entry for each path; adding a second
    // mould/top.prt would leave two.
    for (ScratchFile& file : again.files) {
      if (file.path != "mould/top.prt") continue;
      file.bytes = R"({"expressions": [], "attributes": [], "components": [
          {"part": "plate.prt", "instance_name": "PLATE"},
          {"part": "Zu_EJP-6-150_0101000000.prt", "instance_name": "Zu_EJP-6-150_0101000000"}]})";
    }
    // The stored list repeats what pin_import's download says, type EJP with D=6, L=150 and do=2,
    // so that the part counts as the same item. Zu_ParaListNum is 1 because the list has a single
    // piece; a longer list split in two would need 2. The stamp 0101000000 reads as January 1,
    // midnight.
    again.files.push_back({"mould/Zu_EJP-6-150_0101000000.prt",
                           R"({"expressions": [], "components": [], "attributes": [
          {"title": "Zu_Order", "type": "text", "value": "EJP-6-150"},
          {"title": "Zu_ParaList_1", "type": "text",
           "value": "%Type=EJP;D=6;L=150;do=2;AddinType=0%"},
          {"title": "Zu_ParaListNum", "type": "integer", "value": 1}]})"});
    again.prompt_answers = {answer};
    again.point_answers = {"5 5 0", "pick 6 6 0", "done"};
    scenarios.push_back(again);
  }

  // The same part, loaded with the work assembly, whose file a colleague
  // has removed since: it cannot be placed again, so a new part is made.
  {
    // Copies the last scenario of the loop above, the one answered "cancel", with its files and
    // point answers, then changes the answer to "yes". A scenario pushed between the loop and this
    // block would become the base instead.
    Scenario gone = scenarios.back();
    gone.name = "the item in the assembly, its file removed since it was loaded";
    gone.prompt_answers = {"yes"};
    gone.removed_once_open = {"mould/Zu_EJP-6-150_0101000000.prt"};
    scenarios.push_back(gone);
  }

  Scenario oriented = pin_import("a pin placed at picked coordinate systems", "PIN", "EJP-6-150");
  oriented.kind = ImportKind::oriented;
  // Each answer is a point followed by two unit vectors at right angles. The first turns about the
  // z axis alone, as the cross product of its vectors is 0 0 1; the second gives 0 1 0 and so tips
  // the pin over.
  oriented.point_answers = {"0 0 10  0 1 0  -1 0 0", "5 5 5  0 0 1  1 0 0", "done"};
  scenarios.push_back(oriented);

  Scenario inside = pin_import("a pin placed in the turned plate, the work part inside the mould",
                               "PIN", "EJP-6-150");
  inside.kind = ImportKind::oriented;
  inside.display_part = "mould/top.prt";
  inside.work_part = "mould/plate.prt";
  for (ScratchFile& file : inside.files) {
    if (file.path != "mould/top.prt") continue;
    file.bytes = R"({"expressions": [], "attributes": [], "components": [
        {"part": "plate.prt", "instance_name": "PLATE", "origin": [100, 0, 0],
         "orientation": [-1, 0, 0, 0, -1, 0, 0, 0, 1]}]})";
  }
  // The plate sits at 100 0 0, turned half round about z. Read in the mould's coordinates, 130 20
  // 5 is 30 20 5 from the plate's origin and, with the turn undone, -30 -20 5 in the plate. The
  // second point is the plate's own origin, 0 0 0.
  inside.point_answers = {"130 20 5  1 0 0  0 1 0", "100 0 0  0 1 0  -1 0 0", "done"};
  scenarios.push_back(inside);

  Scenario several = pin_import("three download files at once", "PIN", "EJP-6-150");
  several.kind = ImportKind::several;
  several.more_download_files = {"catalogue/newer.dat", "catalogue/bush.dat"};
  several.files.push_back(
      {"catalogue/newer.dat", download_file("2.00.0001", "https://vendor.example/morvex", "EJP",
                                            "EJP-8-200", "PIN", pin_parameters({"D=8"}))});
  several.files.push_back(
      {"catalogue/bush.dat", download_file("2.00.0000", "https://vendor.example/morvex", "EJP",
                                           "EJP-4-100", "PIN", pin_parameters({"D=4"}))});
  several.prompt_answers = {"update"};
  // Two rounds of points, each closed by "done", for three download files; the file with version
  // 2.00.0001 is the one that goes with the answer "update". Despite its name, bush.dat orders a
  // pin too.
  several.point_answers = {"5 5 0", "done", "1 2 3", "done"};
  scenarios.push_back(several);

  // A pin an import made, three times in the work part at its own place,
  // turn, layer and reference set, replaced by a longer one.
  Scenario replace =
      pin_import("a pin an import made, placed three times, replaced", "PIN", "EJP-8-200");
  replace.kind = ImportKind::replace;
  replace.replaced_part = "mould/Zu_EJP-6-150_0101000000.prt";
  for (ScratchFile& file : replace.files) {
    if (file.path != "mould/top.prt") continue;
    // The three placements differ in origin, turn, layer and reference set, and PIN_A leaves the
    // last three out, so a value lost or carried over from a neighbour can be told apart. PIN_B's
    // quarter turn differs from its own inverse, which shows up a matrix read the wrong way round.
    // The plate between them is not to be replaced.
    file.bytes = R"({"expressions": [], "attributes": [], "components": [
        {"part": "Zu_EJP-6-150_0101000000.prt", "instance_name": "PIN_A", "origin": [0, 0, 50]},
        {"part": "plate.prt", "instance_name": "PLATE"},
        {"part": "Zu_EJP-6-150_0101000000.prt", "instance_name": "PIN_B", "origin": [120, 0, 50],
         "orientation": [0, 1, 0, -1, 0, 0, 0, 0, 1], "layer": 7, "reference_set": "MODEL"},
        {"part": "Zu_EJP-6-150_0101000000.prt", "instance_name": "PIN_C", "origin": [-6, 8, 50],
         "layer": 250, "reference_set": "BODY"}]})";
  }
  replace.files.push_back({replace.replaced_part, R"({"expressions": [], "components": [],
      "attributes": [{"title": "Zu_Order", "type": "text", "value": "EJP-6-150"}]})"});
  // An instance name, not coordinates: the pick is a component, and one of the three stands for
  // the part they share.
  replace.point_answers = {"PIN_B"};
  scenarios.push_back(replace);

  // The same pins twice in the turned plate, the work part inside the
  // displayed mould, replaced by a part of the item that the mould already
  // holds: placed more of, no part made.
  Scenario reuse = replace;
  // Everything not set again comes from replace: the kind, the download for EJP-8-200, the part to
  // be replaced and its file. Both assemblies are rewritten, as the old pins move from the mould
  // into the plate.
  reuse.name = "pins in the turned plate inside the mould replaced by a part already there";
  reuse.display_part = "mould/top.prt";
  reuse.work_part = "mould/plate.prt";
  for (ScratchFile& file : reuse.files) {
    if (file.path == "mould/top.prt") {
      file.bytes = R"({"expressions": [], "attributes": [], "components": [
          {"part": "plate.prt", "instance_name": "PLATE", "origin": [100, 0, 0],
           "orientation": [-1, 0, 0, 0, -1, 0, 0, 0, 1]},
          {"part": "Zu_EJP-8-200_0101000000.prt", "instance_name": "Zu_EJP-8-200_0101000000"}]})";
    } else if (file.path == "mould/plate.prt") {
      // Seen from the mould, PIN_A at 5 5 0 lies at 95 -5 0, as the half turn negates x and y
      // before the plate's 100 is added. PIN_B's matrix swaps the three axes in a cycle and,
      // unlike the plate's half turn, is not its own inverse.
      file.bytes = R"({"expressions": [], "attributes": [], "components": [
          {"part": "Zu_EJP-6-150_0101000000.prt", "instance_name": "PIN_A", "origin": [5, 5, 0],
           "layer": 3},
          {"part": "Zu_EJP-6-150_0101000000.prt", "instance_name": "PIN_B", "origin": [5, 9, 0],
           "orientation": [0, 0, 1, 1, 0, 0, 0, 1, 0], "reference_set": "MODEL"}]})";
    }
  }
  // Holds D=6 and L=150 under the code EJP-8-200 because those are the lines pin_import writes for
  // any code; a change to its parameters has to be made here as well, or the part would no longer
  // match the item.
  reuse.files.push_back({"mould/Zu_EJP-8-200_0101000000.prt",
                         R"({"expressions": [], "components": [], "attributes": [
          {"title": "Zu_Order", "type": "text", "value": "EJP-8-200"},
          {"title": "Zu_ParaList_1", "type": "text",
           "value": "%Type=EJP;D=6;L=150;do=2;AddinType=0%"},
          {"title": "Zu_ParaListNum", "type": "integer", "value": 1}]})"});
  reuse.prompt_answers = {"yes"};
  reuse.point_answers = {"PIN_A"};
  scenarios.push_back(reuse);

  Scenario order_list;
  order_list.name = "the order list of a mould with a plate of pins placed twice";
  order_list.kind = ImportKind::order_list;
  order_list.display_part = "mould/top.prt";
  order_list.work_part = "mould/plate.prt";
  const std::string pin_data = R"({"expressions": [], "components": [], "attributes": [
      {"title": "Zu_Order", "type": "text", "value": "EJP-6-150"},
      {"title": "Zu_PartName", "type": "text", "value": "Ejector pin, 6 x 150"},
      {"title": "Zu_Brand", "type": "text", "value": "Vozi"},
      {"title": "Zu_Material", "type": "text", "value": "1.2210"},
      {"title": "Zu_Delivery", "type": "text", "value": "3 days"}]})";
  // Set as a whole instead of starting from sample_parts, so the mould holds nothing but these
  // parts and there is no download file. The pin lies twice in the plate, the plate twice in the
  // mould, and one more pin directly in the mould: 2 x 2 + 1 = 5. Counted from the work part, the
  // plate, it would be only 2.
  order_list.files = {{"mould/top.prt", R"({"expressions": [], "attributes": [], "components": [
          {"part": "plate.prt", "instance_name": "PLATE_A"},
          {"part": "plate.prt", "instance_name": "PLATE_B", "origin": [0, 200, 0]},
          {"part": "pin.prt", "instance_name": "PIN"}]})"},
                      {"mould/plate.prt", R"({"expressions": [], "attributes": [], "components": [
          {"part": "pin.prt", "instance_name": "P1"},
          {"part": "pin.prt", "instance_name": "P2", "origin": [10, 0, 0]}]})"},
                      {"mould/pin.prt", pin_data}};
  order_list.order_list_file = "mould/top_order.csv";
  // Starts with the UTF-8 byte order mark and ends its lines with CR LF. The part name is quoted
  // because it holds a comma. The O after \xBF is no hex digit; a heading that began with A to F
  // would be drawn into the escape, and the literal would have to be split there.
  order_list.order_list_bytes =
      "\xEF\xBB\xBFOrder code,Part name,Brand,Material,Delivery,Quantity\r\n"
      "EJP-6-150,\"Ejector pin, 6 x 150\",Vozi,1.2210,3 days,5\r\n";
  scenarios.push_back(order_list);
  return scenarios;
}

}  // namespace morvex::hardening
