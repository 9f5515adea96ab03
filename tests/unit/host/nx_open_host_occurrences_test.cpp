// The occurrence calls as NX receives and answers them: the children's
// array NX hands out is copied and freed once, whatever the count says.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/nx_open_host.h"
#include "memory_platform.h"

namespace morvex {
namespace {

// The fake host's lambdas capture nothing, so what they answer and what they saw lives in one
// global record. The test resets that record for each case, sets a count and a list of children,
// and asks a freshly built host for the children of occurrence 42. It then compares the returned
// list, the tag asked about and the pointers freed. The prototype lookup is checked once, after
// the cases.
struct FakeOccurrences {
  int count = 0;
  std::vector<tag_t> children;  // handed out when not empty
  std::vector<tag_t> asked;
  std::vector<void*> handed_out;
  std::vector<void*> freed;
};
FakeOccurrences occurrences;

NxOpenCalls fake_calls() {
  NxOpenCalls calls;
  calls.UF_free = [](void* data) {
    // Null is recorded too, so in the cases without an array even a release of null would make
    // freed differ from the empty handed_out.
    occurrences.freed.push_back(data);
    delete[] static_cast<tag_t*>(data);
  };
  calls.UF_ASSEM_ask_part_occ_children = [](tag_t occurrence, tag_t** children) {
    occurrences.asked.push_back(occurrence);
    *children = nullptr;
    // The array depends on the list and not on the count, so the two can disagree: count -1 with
    // {7} still allocates, and count 2 with {} leaves null.
    if (!occurrences.children.empty()) {
      *children = new tag_t[occurrences.children.size()];
      std::copy(occurrences.children.begin(), occurrences.children.end(), *children);
      occurrences.handed_out.push_back(*children);
    }
    return occurrences.count;
  };
  calls.UF_ASSEM_ask_prototype_of_occ = [](tag_t occurrence) -> tag_t {
    occurrences.asked.push_back(occurrence);
    return occurrence + 100;
  };
  return calls;
}

TEST(NxOpenHostOccurrences, TheChildrenAreCopiedAndTheirArrayFreedOnce) {
  const struct {
    const char* what;
    int count;
    std::vector<tag_t> handed;
    std::vector<tag_t> children;
  } cases[] = {
      {"three children", 3, {7, 8, 9}, {7, 8, 9}},
      {"none, no array", 0, {}, {}},
      {"a failure's count with an array", -1, {7}, {}},
      {"a count without an array", 2, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    occurrences = FakeOccurrences{};
    occurrences.count = c.count;
    occurrences.children = c.handed;
    const NxOpenCalls calls = fake_calls();
    testing::MemoryPlatform platform;
    const std::unique_ptr<Host> host = make_nx_open_host(calls, platform);
    EXPECT_EQ(host->ask_part_occ_children(42), c.children);
    EXPECT_EQ(occurrences.asked, std::vector<tag_t>{42});
    EXPECT_EQ(occurrences.freed, occurrences.handed_out);
  }
  const NxOpenCalls calls = fake_calls();
  testing::MemoryPlatform platform;
  EXPECT_EQ(make_nx_open_host(calls, platform)->ask_prototype_of_occ(5), 105u);
}

}  // namespace
}  // namespace morvex
