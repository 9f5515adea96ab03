// Names the host writes into the plug-in's buffers: a host that fills the
// whole buffer it was given, with no terminating zero, must not make the
// plug-in read past its end.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "host/nx_open_host.h"
#include "memory_platform.h"

namespace morvex {
namespace {

// Every byte the call may write, and none a zero.
void fill_unterminated(char* buffer, std::size_t size) { std::memset(buffer, 'a', size); }

NxOpenCalls unterminated_name_calls() {
  NxOpenCalls calls;
  calls.UF_PART_ask_part_name = [](tag_t, char part_name[MAX_FSPEC_BUFSIZE]) {
    fill_unterminated(part_name, MAX_FSPEC_BUFSIZE);
    return 0;
  };
  calls.UF_ASSEM_ask_component_data =
      [](tag_t, char part_name[MAX_FSPEC_BUFSIZE], char refset_name[MAX_ENTITY_NAME_BUFSIZE],
         char instance_name[UF_CFI_MAX_FILE_NAME_BUFSIZE], double*, double*, double(*)[4]) {
        fill_unterminated(part_name, MAX_FSPEC_BUFSIZE);
        fill_unterminated(refset_name, MAX_ENTITY_NAME_BUFSIZE);
        fill_unterminated(instance_name, UF_CFI_MAX_FILE_NAME_BUFSIZE);
        return 0;
      };
  return calls;
}

// The name is what the buffer holds, cut before its last byte.
TEST(NxOpenHost, AnUnterminatedNameIsReadNoFurtherThanItsBuffer) {
  const NxOpenCalls calls = unterminated_name_calls();
  testing::MemoryPlatform platform;
  const std::unique_ptr<Host> host = make_nx_open_host(calls, platform);
  for (const std::u16string& name : {host->ask_part_name(7), host->ask_component_part_file(9)}) {
    EXPECT_EQ(name.size(), std::size_t{MAX_FSPEC_BUFSIZE - 1});
    EXPECT_EQ(name.find_first_not_of(u'a'), std::u16string::npos);
  }
}

}  // namespace
}  // namespace morvex
