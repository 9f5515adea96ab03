/*
 * Writes an import's catalogue data onto the new part as attributes and words the message about
 * those that were refused. A small writer sends each value to the host and collects refusals
 * instead of stopping, so one pass yields both the attributes and the list of what is missing. The
 * long parameter list is cut into numbered chunks, whose count is written after them.
 */
#include "partgen/catalogue_attributes.h"

#include <string>

#include "common/text.h"
#include "download/tail_layout.h"

namespace morvex {

std::u16string parameter_chunk_title(int number) {
  return u"Zu_ParaList_" + from_ascii(std::to_string(number));
}

// A list of 150 units gives chunks of 65, 65 and 20 and the answer 3. An empty list makes no call
// and answers 0.
int for_each_parameter_chunk(std::u16string_view parameter_list,
                             const std::function<void(int, std::u16string_view)>& chunk) {
  int number = 0;
  for (std::size_t from = 0; from < parameter_list.size(); from += kParameterChunkLength) {
    chunk(++number, parameter_list.substr(from, kParameterChunkLength));
  }
  return number;
}

namespace {

std::u16string number_text(std::size_t number) { return from_ascii(std::to_string(number)); }

// Keeps what the host answers to each attribute written.
class AttributeWriter {
 public:
  AttributeWriter(Host& host, tag_t part) : host_(host), part_(part) {}

  // The title may be a plain ASCII literal or a built UTF-16 string; the two overloads of
  // refused() below bring both to UTF-16 for the report.
  template <typename Title>
  void text(const Title& title, const std::u16string& value) {
    const int answer = host_.assign_text_attribute(part_, title, value);
    if (answer == 0) return;
    // The host's limit is the likeliest reason; otherwise its code is all
    // there is to say.
    refused(title, value.size() > UF_ATTR_MAX_STRING_NCHARS
                       ? u"its text has " + number_text(value.size()) +
                             u" characters, more than the " +
                             number_text(UF_ATTR_MAX_STRING_NCHARS) + u" NX takes"
                       : u"NX answered " + from_ascii(std::to_string(answer)));
  }
  void integer(const char* title, int value) {
    const int answer = host_.assign_integer_attribute(part_, title, value);
    if (answer != 0) refused(title, u"NX answered " + from_ascii(std::to_string(answer)));
  }
  // Moves the list out of the writer, so it is called once, after the last attribute.
  std::vector<RefusedAttribute> take_refused() { return std::move(refused_); }

 private:
  void refused(const char* title, std::u16string why) {
    refused_.push_back({from_ascii(title), std::move(why)});
  }
  void refused(const std::u16string& title, std::u16string why) {
    refused_.push_back({title, std::move(why)});
  }

  // Held by reference: the host must outlive the writer.
  Host& host_;
  tag_t part_;
  std::vector<RefusedAttribute> refused_;
};

}  // namespace

std::vector<RefusedAttribute> write_catalogue_attributes(Host& host, tag_t new_part,
                                                         const std::u16string& order_code,
                                                         const std::u16string& parameter_list,
                                                         const TailFields& tail) {
  AttributeWriter write(host, new_part);
  write.text(kOrderAttribute, order_code);
  const int chunk_count =
      for_each_parameter_chunk(parameter_list, [&](int number, std::u16string_view text) {
        write.text(parameter_chunk_title(number), std::u16string(text));
      });
  // The count includes chunks the host refused, so it can exceed the number of chunk attributes
  // the part really carries.
  write.integer("Zu_ParaListNum", chunk_count);
  // The layout table pairs each title with a member of TailFields, so the table alone sets which
  // tail fields are written and in what order.
  for (const TailPlace& place : kTailLayout) write.text(place.title, tail.*place.member);
  write.text("Zu_BOMTYPE", u"7");
  // A part without components has no root occurrence, which is what tells a single part ("0") from
  // an assembly ("1").
  const bool is_assembly = host.ask_root_part_occ(new_part) != NULL_TAG;
  write.text("Zu_isAssem", is_assembly ? u"1" : u"0");
  return write.take_refused();
}

// Expects at least one refusal. A single one is told in a sentence of its own; two or more are
// counted, then listed with their reasons in brackets, parted by semicolons.
std::u16string refused_attributes_message(const std::vector<RefusedAttribute>& refused) {
  if (refused.size() == 1) {
    return u"The new part is saved without the attribute " + refused.front().title + u": " +
           refused.front().why + u".";
  }
  std::u16string text =
      u"The new part is saved without " + number_text(refused.size()) + u" attributes: ";
  for (std::size_t i = 0; i < refused.size(); ++i) {
    if (i != 0) text += u"; ";
    text += refused[i].title + u" (" + refused[i].why + u")";
  }
  return text + u".";
}

}  // namespace morvex
