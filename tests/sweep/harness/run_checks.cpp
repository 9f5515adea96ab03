#include "run_checks.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "common/text.h"
#include "file_identity.h"
#include "native/letter_case_on_disk.h"
#include "replacement_check.h"

namespace morvex::hardening {
namespace {

namespace fs = std::filesystem;

struct Listing {
  std::map<std::string, FileState> files;
  std::set<std::string> folders;
};

FileState state_of(const fs::path& path) { return {entry_identity_of(path), digest_of(path)}; }

// The files the links point to, followed to the end.
std::map<std::string, FileState> link_targets_of(const std::map<std::string, FileState>& files) {
  std::map<std::string, FileState> targets;
  for (const auto& [file, state] : files) {
    std::error_code error;
    if (!fs::is_symlink(file, error)) continue;
    const fs::path target = fs::canonical(file, error);
    if (error) continue;
    targets[target.string()] = state_of(target);
  }
  return targets;
}

// Everything under the scratch folder but the harness's own transcript.
Listing list(const fs::path& root) {
  Listing listing;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->path() == root / "transcript.txt") continue;
    if (!it->is_symlink() && it->is_directory()) {
      listing.folders.insert(it->path().string());
    } else {
      listing.files[it->path().string()] = state_of(it->path());
    }
  }
  return listing;
}

std::optional<standin::LoadedPart> loaded(unsigned tag) {
  for (const standin::LoadedPart& part : standin::loaded_parts()) {
    if (part.tag == tag) return part;
  }
  return std::nullopt;
}

// The part files an assembly's components name, and theirs, as the files
// on disk say: what loading the assembly loads.
void add_component_tree(const std::string& file, std::set<std::string>& files) {
  if (!files.insert(file).second) return;
  std::ifstream in(file);
  const nlohmann::json part = nlohmann::json::parse(in, nullptr, false);
  if (!part.is_object() || !part.contains("components") || !part["components"].is_array()) return;
  for (const nlohmann::json& component : part["components"]) {
    if (!component.is_object() || !component.contains("part") || !component["part"].is_string()) {
      continue;
    }
    const fs::path named(component["part"].get<std::string>());
    add_component_tree(
        (named.is_absolute() ? named : fs::path(file).parent_path() / named).lexically_normal(),
        files);
  }
}

bool same_component(const standin::ComponentInfo& a, const standin::ComponentInfo& b) {
  return a.tag == b.tag && a.instance_name == b.instance_name && a.part == b.part &&
         a.origin == b.origin && a.orientation == b.orientation && a.layer == b.layer;
}

bool injected(const HostCallLog& log, const char* call) {
  return log.fault.way == HostFault::Way::standin && log.fault.call == call && log.fault_fired;
}

}  // namespace

std::string component_file(const standin::ComponentInfo& component, const std::string& work_file) {
  const fs::path part(component.part);
  if (part.is_absolute()) return part.lexically_normal().string();
  return (fs::path(work_file).parent_path() / part).lexically_normal().string();
}

void CheckList::expect(bool holds, const std::string& invariant, const std::string& detail) {
  ++count;
  if (!holds) broken.push_back(invariant + ": " + detail);
}

Baseline take_baseline(const fs::path& root) {
  Baseline baseline;
  for (const standin::LoadedPart& part : standin::loaded_parts()) {
    baseline.loaded_tags.insert(part.tag);
    if (part.is_work_part) {
      baseline.work_tag = part.tag;
      baseline.work_file = part.file;
    }
    if (part.is_display_part) baseline.display_tag = part.tag;
  }
  baseline.components = standin::work_part_components();
  Listing listing = list(root);
  baseline.files = std::move(listing.files);
  baseline.link_targets = link_targets_of(baseline.files);
  baseline.folders = std::move(listing.folders);
  return baseline;
}

CheckList check_after_run(const Scenario& scenario, const fs::path& root, const Baseline& baseline,
                          const HostCallLog& log, const ObservedPlatform& platform) {
  CheckList checks;
  const std::set<std::string> saved(log.saved_files.begin(), log.saved_files.end());
  // When the host refused to make the work part current again (or to say
  // which part was displayed, or to set the work part inside it), it is
  // made so here, so that its components can be looked at.
  const bool not_made_current = injected(log, "UF_PART_set_display_part") ||
                                injected(log, "UF_PART_ask_display_part") ||
                                injected(log, "UF_ASSEM_set_work_part");
  if (not_made_current) make_current_for_inspection(baseline.work_tag);

  // Nothing escaped (else the child would have died) and the session was
  // closed exactly once when it was opened.
  if (!log.initialize_result) {
    checks.expect(false, "the session was opened", "UF_initialize was never called");
  } else if (*log.initialize_result == 0) {
    checks.expect(log.terminate_calls == 1, "the session was closed exactly once",
                  std::to_string(log.terminate_calls) + " calls of UF_terminate");
  } else {
    checks.expect(log.terminate_calls == 0 && log.calls.size() == 1,
                  "nothing was called after a refused UF_initialize",
                  std::to_string(log.calls.size()) + " calls");
  }

  // Every saved part is still the file the save left, with the bytes it
  // wrote; a part counts as made only then.
  std::string lost;
  std::set<std::string> made;
  for (const std::string& file : saved) {
    const auto as_saved = log.saved_as.find(file);
    const std::optional<FileIdentity> now_identity = identity_of(file);
    if (!now_identity) {
      lost += " deleted " + file + ";";
    } else if (as_saved != log.saved_as.end() && (!(*now_identity == as_saved->second.first) ||
                                                  digest_of(file) != as_saved->second.second)) {
      lost += " replaced or changed " + file + ";";
    } else {
      made.insert(file);
    }
  }
  checks.expect(lost.empty(), "every saved part still exists as it was saved", lost);

  // No part open but the work assembly and what its components load (their
  // components included), and after a save the saved part's own components,
  // which stay loaded for placing it. A close that the host itself refused
  // leaves its part open.
  if (!injected(log, "UF_PART_close")) {
    std::set<std::string> component_files;
    for (const standin::ComponentInfo& component : standin::work_part_components()) {
      add_component_tree(component_file(component, baseline.work_file), component_files);
    }
    for (const std::string& file : made) {
      std::set<std::string> own;
      add_component_tree(file, own);
      own.erase(file);
      component_files.insert(own.begin(), own.end());
    }
    std::string left_open;
    for (const standin::LoadedPart& part : standin::loaded_parts()) {
      if (baseline.loaded_tags.count(part.tag) == 0 && component_files.count(part.file) == 0) {
        left_open += " " + part.file;
      }
    }
    checks.expect(left_open.empty(), "no part is left open but the work assembly", left_open);
  }

  // The work part is current again, inside the part displayed before,
  // unless the host refused to make it so.
  if (!not_made_current) {
    const std::optional<standin::LoadedPart> work = loaded(baseline.work_tag);
    const std::optional<standin::LoadedPart> displayed = loaded(baseline.display_tag);
    checks.expect(work && work->is_work_part && displayed && displayed->is_display_part,
                  "the work part is current again",
                  work ? "another part is current" : "the work assembly is no longer loaded");
  }

  // Neither saved nor changed, but for the instances placement added.
  std::string touched;
  for (const std::string& violation : log.violations) touched += " " + violation + ";";
  const Listing now = list(root);
  const auto& work_now = now.files;
  const auto before = baseline.files.find(baseline.work_file);
  const auto after = work_now.find(baseline.work_file);
  const bool work_file_same = (before == baseline.files.end()) == (after == work_now.end()) &&
                              (before == baseline.files.end() || before->second == after->second);
  if (!work_file_same) touched += " its file changed;";
  checks.expect(touched.empty(), "the work assembly is neither saved nor changed", touched);

  const std::vector<standin::ComponentInfo> components = standin::work_part_components();
  std::string foreign;
  if (scenario.kind == ImportKind::replace) {
    const std::string replaced = (root / scenario.replaced_part).lexically_normal().string();
    // The saved part, or one that was there before and that the question
    // whether to place more of it named.
    const auto may_replace_with = [&](const std::string& file) {
      if (saved.count(path_on_disk(file).value_or(file)) != 0) return true;
      const std::string name = fs::path(file).filename().string();
      return baseline.files.count(file) != 0 &&
             std::any_of(platform.questions.begin(), platform.questions.end(),
                         [&](const std::u16string& question) {
                           return to_utf8(question).find(" as " + name + ". ") != std::string::npos;
                         });
    };
    foreign = replacement_departures(baseline, components, replaced, may_replace_with);
    checks.expect(foreign.empty(), "the replaced part's instances all replaced, or none", foreign);
    foreign.clear();
  } else if (components.size() < baseline.components.size()) {
    foreign = " components were removed";
  } else {
    for (std::size_t i = 0; i < baseline.components.size(); ++i) {
      if (!same_component(components[i], baseline.components[i])) foreign += " component changed";
    }
    // Besides the saved part, the part the designer was asked to place more
    // of: one the assembly held before, named in the question.
    const auto asked_about = [&](const std::string& file) {
      const std::string name = fs::path(file).filename().string();
      for (const std::u16string& question : platform.questions) {
        if (to_utf8(question).find(" as " + name + ". ") == std::string::npos) continue;
        for (const standin::ComponentInfo& held : baseline.components) {
          if (component_file(held, baseline.work_file) == file) return true;
        }
      }
      return false;
    };
    for (std::size_t i = baseline.components.size(); i < components.size(); ++i) {
      const std::string file = component_file(components[i], baseline.work_file);
      if (saved.count(path_on_disk(file).value_or(file)) == 0 && !asked_about(file)) {
        foreign += " an instance of " + file + ", which was not saved;";
      }
    }
    if (components.size() - baseline.components.size() !=
        static_cast<std::size_t>(log.instances_added)) {
      foreign += " instances appeared that no add reported";
    }
  }
  checks.expect(foreign.empty(), "only placed instances of the saved part were added", foreign);

  // When no part was made, the designer was told why, unless he cancelled,
  // chose the update (the address is the answer), chose to place more of
  // the item already there or nothing at the question, the file's format
  // ends the import quietly, the host refused the session, or memory stayed
  // out (then not even a message can be composed).
  const bool session_refused = !log.initialize_result || *log.initialize_result != 0;
  const bool told = !log.messages.empty() || !platform.message_boxes.empty();
  const bool no_part_chosen =
      !platform.questions.empty() &&
      std::any_of(scenario.prompt_answers.begin(), scenario.prompt_answers.end(),
                  [](const std::string& answer) { return answer == "yes" || answer == "cancel"; });
  if (made.empty() && !session_refused && !log.memory_stays_out && !scenario.quiet_end_allowed &&
      !platform.file_dialog_cancelled && platform.opened_addresses.empty() && !no_part_chosen) {
    checks.expect(told, "the designer is told when no part was made", "nothing was shown");
  }

  // Only the new parts were saved: each the file a rename named, in the
  // work part's folder.
  std::string stray_saves;
  const std::string work_folder = fs::path(baseline.work_file).parent_path().string();
  for (const std::string& file : saved) {
    bool renamed = false;
    for (const std::string& target : log.rename_targets) {
      renamed = renamed || file == target || same_file(file, target);
    }
    if (!renamed || fs::path(file).parent_path() != work_folder) {
      stray_saves += " " + file;
    }
  }
  checks.expect(stray_saves.empty(), "only the new part was saved, in the work part's folder",
                stray_saves);

  // What the clone wrote is the import's only once the clone answered done;
  // its component copies only once the copy was open and the session
  // named them. Before that nothing tells them from another writer's
  // files, and they stay. Memory running out may keep the answer from the
  // import as well.
  const bool session_named_parts = !injected(log, "UF_PART_ask_num_parts") &&
                                   !injected(log, "UF_PART_ask_nth_part") &&
                                   !injected(log, "UF_PART_ask_part_name");
  const bool clone_files_known =
      log.clone_done && log.copy_opened && session_named_parts && !log.allocation_failed;

  // The template's copy is gone, unless it is a saved part (the same file,
  // whatever its name). It is named after the template's file, with the
  // clone's suffix. A copy whose existence test or removal was failed on
  // purpose may stay, and so may one when memory stayed out: the Linux
  // flavour cannot even form its native path then.
  if (!log.memory_stays_out && clone_files_known) {
    std::string clone_left;
    for (const std::string& template_file : log.template_files) {
      const std::string copy_prefix = fs::path(template_file).stem().string() + "_";
      for (const std::string& file : log.clone_written) {
        if (fs::path(file).filename().string().rfind(copy_prefix, 0) != 0) continue;
        // Another writer's entry under the name, made once the copy was gone.
        if (log.second_writer.made(file)) continue;
        if (!identity_of(file) || platform.existence_failed.count(file) ||
            platform.removal_failed.count(file) || platform.identity_failed) {
          continue;
        }
        bool is_saved_part = false;
        for (const std::string& part : made) is_saved_part = is_saved_part || same_file(file, part);
        if (!is_saved_part) clone_left += " " + file;
      }
    }
    checks.expect(clone_left.empty(), "the clone's file is gone or is the saved part",
                  "left:" + clone_left);
  }

  // Every file and link that was there before is the same entry with the
  // same bytes afterwards, and so is whatever a link points to. A file
  // whose existence test was failed on purpose may be saved over, as
  // nothing could tell it was there.
  const std::string download = (root / scenario.download_file).string();
  const bool download_replaced = scenario.disturbance == Disturbance::remove_after_dialog ||
                                 scenario.disturbance == Disturbance::unreadable ||
                                 scenario.disturbance == Disturbance::folder_after_dialog;
  std::string strays;
  for (const auto& [file, state] : baseline.files) {
    if (download_replaced && file == download) continue;
    const auto found = now.files.find(file);
    if (found == now.files.end()) {
      strays += " vanished " + file + ";";
    } else if (found->second != state &&
               !(saved.count(file) && platform.existence_failed.count(file))) {
      strays += " replaced or changed " + file + ";";
    }
  }
  for (const auto& [target, state] : baseline.link_targets) {
    if (state_of(target) != state) strays += " changed the file a link points to, " + target + ";";
  }

  // No file the import made remains but the saved part and the component
  // copies it references; what the clone wrote may stay only where the
  // system refused to tell or remove it, or memory stayed out.
  std::set<std::string> referenced;
  for (const std::string& file : made) add_component_tree(file, referenced);
  const bool removal_refused = log.memory_stays_out || !platform.removal_failed.empty() ||
                               !platform.existence_failed.empty() || platform.identity_failed ||
                               !clone_files_known;
  std::set<std::string> allowed_folders = {work_folder};
  const std::string order_list =
      scenario.order_list_file ? (root / *scenario.order_list_file).string() : std::string();
  for (const auto& [file, state] : now.files) {
    if (baseline.files.count(file) || saved.count(file) || referenced.count(file) ||
        (!order_list.empty() && file == order_list) || log.second_writer.made(file) ||
        (removal_refused && log.clone_written.count(file))) {
      allowed_folders.insert(fs::path(file).parent_path().string());
      continue;
    }
    strays += " appeared " + file + ";";
  }
  if (download_replaced) allowed_folders.insert(download);
  for (const std::string& folder : now.folders) {
    if (baseline.folders.count(folder) == 0 && allowed_folders.count(folder) == 0) {
      strays += " appeared folder " + folder + ";";
    }
  }
  for (const std::string& folder : baseline.folders) {
    if (now.folders.count(folder) == 0) strays += " vanished folder " + folder + ";";
  }
  checks.expect(strays.empty(), "no other file appeared, changed or vanished", strays);

  // The order list is there only when the designer is told it was written,
  // and then it is the whole list, unless a read of the assembly failed:
  // NX answers a failed walk as an occurrence without children or part, and
  // the list is what could be read; an attribute read it refuses is told.
  if (!order_list.empty()) {
    const bool written = now.files.count(order_list) != 0;
    const bool told_written =
        !log.messages.empty() && log.messages.back().rfind("Morvex wrote the order list", 0) == 0;
    checks.expect(written == told_written, "the order list is there exactly when it is told so",
                  written ? "written, not told" : "told, not written");
    const bool told_short =
        told_written && log.messages.back().find("NX could not read") != std::string::npos;
    const bool read_failed = told_short || injected(log, "UF_ASSEM_ask_part_occ_children") ||
                             injected(log, "UF_ASSEM_ask_prototype_of_occ") ||
                             injected(log, "UF_ASSEM_ask_root_part_occ");
    if (written) {
      std::ifstream in(order_list, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      const std::string header =
          scenario.order_list_bytes.substr(0, scenario.order_list_bytes.find('\n') + 1);
      checks.expect(read_failed ? bytes.rfind(header, 0) == 0 : bytes == scenario.order_list_bytes,
                    "the order list written is the assembly's", bytes);
    }
    checks.expect(log.messages.size() <= 1, "the order list ends with one message",
                  std::to_string(log.messages.size()) + " messages");
  }

  // What another writer made meanwhile is never the import's.
  const std::string writers_lost = log.second_writer.lost();
  checks.expect(writers_lost.empty(), "every entry another writer made survives with its content",
                writers_lost);

  // The import opens no part but the one its clone wrote.
  std::string foreign_opens;
  for (const std::string& file : log.opened_files) {
    if (log.clone_written.count(file) == 0) foreign_opens += " " + file;
  }
  checks.expect(foreign_opens.empty(), "only a file the clone wrote was opened", foreign_opens);

  std::string outside;
  for (const std::string& write : log.outside_writes) outside += " " + write + ";";
  checks.expect(outside.empty(), "nothing was written outside the folders involved", outside);

  const standin::AllocationCounts memory = standin::allocation_counts();
  checks.expect(memory.frees == memory.allocations && memory.unfreed == 0 &&
                    memory.unknown_frees == 0 && memory.double_frees == 0 &&
                    memory.wrong_kind_frees == 0 && memory.count_mismatches == 0,
                "every host array was freed exactly once",
                std::to_string(memory.allocations) + " handed out, " +
                    std::to_string(memory.frees) + " freed, " + std::to_string(memory.unfreed) +
                    " held, " + std::to_string(memory.unknown_frees) + " unknown, " +
                    std::to_string(memory.double_frees) + " twice, " +
                    std::to_string(memory.wrong_kind_frees) + " of the wrong kind, " +
                    std::to_string(memory.count_mismatches) + " with a wrong count");

  checks.expect(platform.open_files == 0, "the download file is closed",
                std::to_string(platform.open_files) + " still open");
  return checks;
}

}  // namespace morvex::hardening
