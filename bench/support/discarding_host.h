// A host that takes every call and keeps nothing: the stages' own cost,
// without the host's. Answers as a host with an open work part would.
#ifndef MORVEX_BENCH_SUPPORT_DISCARDING_HOST_H
#define MORVEX_BENCH_SUPPORT_DISCARDING_HOST_H

#include <cstddef>

#include "null_host.h"

namespace morvex::bench {

class DiscardingHost final : public testing::NullHost {
 public:
  // Text attributes assigned, and their value units, so that a benchmark can
  // check the stage did its work.
  std::size_t text_attributes = 0;
  std::size_t value_units = 0;

  tag_t ask_work_part() override { return 1; }
  OpenedPart part_open(const std::u16string&) override { return {0, 2}; }
  int assign_text_attribute(tag_t, const char*, const std::u16string& value) override {
    ++text_attributes;
    value_units += value.size();
    return 0;
  }
  int assign_text_attribute(tag_t, const std::u16string&, const std::u16string& value) override {
    ++text_attributes;
    value_units += value.size();
    return 0;
  }
  int point_construct(char*, PointDialogState& state) override {
    state.response = 2;
    return 0;
  }
};

}  // namespace morvex::bench

#endif
