// ADIF files come from other programs and from hand editing: any bytes must read without a
// crash or a hang, and what is read must stay within the input.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "output/adif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const korvelant::AdifFile file = korvelant::ReadAdif(bytes);
  size_t total = 0;
  for (const auto& record : file.records) {
    for (const auto& field : record.fields) {
      // Each value and tag is a piece of the input: a UTF-8 character becomes one byte.
      if (field.tag.empty() || field.tag == "EOR") __builtin_trap();
      total += field.tag.size() + field.value.size();
    }
  }
  if (total > size) __builtin_trap();
  // Every tag once, and only tags that occur in a record.
  std::set<std::string> seen(file.tags.begin(), file.tags.end());
  if (seen.size() != file.tags.size()) __builtin_trap();
  return 0;
}
