// The chunking of parameter_list on its own, over any UTF-16 text (the
// input's bytes in little-endian pairs, lone surrogates included): pieces
// of 65 units, numbered from 1, that join back to the text, and a count
// that matches them, whatever the text's length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "partgen/catalogue_attributes.h"
#include "recording_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvex;
  using namespace morvex::fuzz;
  const std::u16string list = utf16le(as_text(data, size));

  std::u16string joined;
  int expected_number = 1;
  const int count = for_each_parameter_chunk(list, [&](int number, std::u16string_view chunk) {
    FUZZ_CHECK(number == expected_number++);
    FUZZ_CHECK(!chunk.empty() && chunk.size() <= kParameterChunkLength);
    FUZZ_CHECK(chunk.size() == kParameterChunkLength ||
               joined.size() + chunk.size() == list.size());
    joined.append(chunk);
  });
  FUZZ_CHECK(joined == list);
  FUZZ_CHECK(count == expected_number - 1);
  FUZZ_CHECK(static_cast<std::size_t>(count) ==
             (list.size() + kParameterChunkLength - 1) / kParameterChunkLength);

  // The same through the attributes the host receives.
  RecordingHost host;
  write_catalogue_attributes(host, 0x300, u"ORDER", list, TailFields{});
  std::u16string from_attributes;
  int chunk_attributes = 0;
  int stated = -1;
  for (const WrittenAttribute& attribute : host.attributes) {
    if (attribute.title.rfind(u"Zu_ParaList_", 0) == 0) {
      from_attributes += attribute.text;
      ++chunk_attributes;
    } else if (attribute.title == u"Zu_ParaListNum") {
      FUZZ_CHECK(stated == -1);
      stated = attribute.integer;
    }
  }
  FUZZ_CHECK(from_attributes == list);
  FUZZ_CHECK(stated == chunk_attributes);
  return 0;
}
