// A Host that hands every call to another and adds up the time spent in
// them: with NxOpenHost inside, the host's own share of an import (the
// stand-in's work and the text conversion for it).
#ifndef MORVEX_BENCH_SUPPORT_TIMING_HOST_H
#define MORVEX_BENCH_SUPPORT_TIMING_HOST_H

#include <chrono>

#include "host/host.h"

namespace morvex::bench {

class TimingHost final : public Host {
 public:
  explicit TimingHost(Host& inner) : inner_(inner) {}

  // Time inside the calls, and their number, since construction.
  std::chrono::nanoseconds time_in_calls() const { return time_in_calls_; }
  long calls() const { return calls_; }

  int initialize() override;
  void terminate() override;
  void message(const char* fixed_text) override;
  void message(const std::u16string& text) override;
  tag_t ask_work_part() override;
  tag_t ask_root_part_occ(tag_t part) override;
  std::u16string ask_component_part_file(tag_t occurrence) override;
  std::u16string ask_part_name(tag_t part) override;
  tag_t ask_part_tag(const std::u16string& part_path) override;
  void clone_initialise(int operation_class) override;
  void clone_add_assembly(const std::u16string& part_path) override;
  void clone_set_def_action(int action) override;
  void clone_set_def_naming(int naming_technique) override;
  void clone_init_naming_failures(UF_CLONE_naming_failures_t& failures) override;
  int clone_set_name_rule(int rule_type, const std::u16string& base_text,
                          const std::u16string& new_text,
                          UF_CLONE_naming_failures_t& failures) override;
  void clone_set_def_directory(const std::u16string& directory) override;
  int clone_perform(UF_CLONE_naming_failures_t& failures) override;
  void clone_terminate() override;
  OpenedPart part_open(const std::u16string& part_path) override;
  int part_rename(tag_t part, const std::u16string& new_path) override;
  int part_save() override;
  int part_close(tag_t part, int scope, int mode) override;
  int set_display_part(tag_t part) override;
  int edit_expression(const std::u16string& expression) override;
  int update_session() override;
  int update_all_features() override;
  int update_model() override;
  void refresh_display() override;
  void assign_text_attribute(tag_t object, const char* title, const std::u16string& value) override;
  void assign_text_attribute(tag_t object, const std::u16string& title,
                             const std::u16string& value) override;
  void assign_integer_attribute(tag_t object, const char* title, int value) override;
  int point_construct(char* cue, PointDialogState& state) override;
  int add_part_to_assembly(tag_t parent, const std::u16string& part_path,
                           const std::u16string& instance_name, double origin[3],
                           double orientation[6], int layer) override;

 private:
  // Times one forwarded call.
  template <typename Call>
  auto timed(Call&& call) {
    struct Stopwatch {
      TimingHost& host;
      std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
      ~Stopwatch() {
        host.time_in_calls_ += std::chrono::steady_clock::now() - start;
        ++host.calls_;
      }
    } stopwatch{*this};
    return call();
  }

  Host& inner_;
  std::chrono::nanoseconds time_in_calls_{0};
  long calls_ = 0;
};

}  // namespace morvex::bench

#endif
