// parameter_list, the tail fields and the attributes written from them.
// Input: the type code, then the parameter lines, one per line, in UTF-8.
// Checks the composition piece by piece, the refusal below nine lines, the
// tail fields by their place from the end, and that the attributes carry
// the whole list in chunks that join back to it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "download/parameter_list.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "partgen/catalogue_attributes.h"
#include "recording_host.h"

namespace morvex::fuzz {
namespace {

// Writes to a fresh host and checks the result by position, so the order of the attributes is part
// of what is expected: order code, chunks, chunk count, tail fields, then the two closing ones.
void check_attributes(const DownloadRecord& record, const std::u16string& list,
                      const TailFields& tail, bool assembly) {
  RecordingHost host;
  // The root occurrence is the only thing that differs between the two cases; it decides the last
  // attribute, "1" or "0".
  host.root_occurrence = assembly ? 0x200 : NULL_TAG;
  write_catalogue_attributes(host, 0x300, record.order_code, list, tail);

  const std::vector<WrittenAttribute>& written = host.attributes;
  // Rounds up: with 65 units to a chunk, 130 units give 2 chunks and 131 give 3.
  const std::size_t chunks = (list.size() + kParameterChunkLength - 1) / kParameterChunkLength;
  // One order code in front and ten attributes after the chunks make the 11. The count comes first
  // because the checks below index by it.
  FUZZ_CHECK(written.size() == chunks + 11);
  FUZZ_CHECK(written[0].title == u"Zu_Order" && written[0].text == record.order_code);
  std::u16string joined;
  for (std::size_t k = 0; k < chunks; ++k) {
    const WrittenAttribute& chunk = written[1 + k];
    FUZZ_CHECK(chunk.title == u"Zu_ParaList_" + utf8(std::to_string(k + 1)));
    FUZZ_CHECK(chunk.type == UF_ATTR_string);
    // Only the last chunk may be short.
    FUZZ_CHECK(chunk.text.size() == kParameterChunkLength || k + 1 == chunks);
    FUZZ_CHECK(!chunk.text.empty());
    joined += chunk.text;
  }
  FUZZ_CHECK(joined == list);
  // From here the places no longer depend on the number of chunks.
  const WrittenAttribute* rest = &written[1 + chunks];
  FUZZ_CHECK(rest[0].title == u"Zu_ParaListNum" && rest[0].type == UF_ATTR_integer);
  FUZZ_CHECK(rest[0].integer == static_cast<int>(chunks));
  const std::pair<const char16_t*, const std::u16string*> fields[] = {
      {u"Zu_Photo", &tail.photo},       {u"Zu_PartName", &tail.part_name},
      {u"Zu_Brand", &tail.brand},       {u"Zu_Material", &tail.material},
      {u"Zu_Delivery", &tail.delivery}, {u"Zu_ISSET", &tail.isset},
      {u"ZU_TYPE", &tail.type_attr}};
  for (std::size_t i = 0; i < 7; ++i) {
    FUZZ_CHECK(rest[1 + i].title == fields[i].first && rest[1 + i].text == *fields[i].second);
    FUZZ_CHECK(rest[1 + i].type == UF_ATTR_string);
  }
  FUZZ_CHECK(rest[8].title == u"Zu_BOMTYPE" && rest[8].text == u"7");
  FUZZ_CHECK(rest[9].title == u"Zu_isAssem" && rest[9].text == (assembly ? u"1" : u"0"));
}

}  // namespace
}  // namespace morvex::fuzz

// Fills the record directly, without the line reader or classifier, so the lines reach the
// composition untrimmed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvex;
  using namespace morvex::fuzz;
  // A text of size bytes has at most size line feeds, so size + 1 fields are enough for every
  // line.
  const std::vector<std::string_view> fields = split_fields(as_text(data, size), size + 1);
  DownloadRecord record;
  record.product_block_seen = true;
  if (!fields.empty()) record.type_code = utf8(fields[0]);
  std::vector<std::u16string> lines;
  for (std::size_t i = 1; i < fields.size(); ++i) lines.push_back(utf8(fields[i]));
  record.parameter_lines = lines;
  // The number counts the type code's line too: type "A" with 12 fields gives "A-12".
  record.order_code = record.type_code + u"-" + utf8(std::to_string(fields.size()));

  const std::optional<std::u16string> list = compose_parameter_list(record);
  const std::size_t n = lines.size();
  // Returning here also keeps the subtractions from n below from wrapping.
  if (n < kMinimumParameterLines) {
    FUZZ_CHECK(!list);
    return 0;
  }
  FUZZ_CHECK(list);
  std::u16string expected = u"%Type=" + record.type_code;
  for (std::size_t k = 0; k + 9 < n; ++k) expected += u";" + lines[k];
  expected += u";AddinType=0%";
  FUZZ_CHECK(*list == expected);

  // The tail is the last seven lines, so lines n - 9 and n - 8 are in neither the list nor the
  // tail. With n = 12 these are 3 and 4, and the tail is 5 to 11.
  const TailFields tail = copy_tail_fields(record);
  FUZZ_CHECK(tail.isset == lines[n - 7] && tail.type_attr == lines[n - 6]);
  FUZZ_CHECK(tail.photo == lines[n - 5] && tail.part_name == lines[n - 4]);
  FUZZ_CHECK(tail.brand == lines[n - 3] && tail.material == lines[n - 2]);
  FUZZ_CHECK(tail.delivery == lines[n - 1]);

  // The digest picks the assembly case, so no part of the input has to be set aside for it.
  check_attributes(record, *list, tail, digest(as_text(data, size)) % 2 == 1);
  return 0;
}
