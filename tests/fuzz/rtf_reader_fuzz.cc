// Rules documents come from anywhere: any bytes must read to a document without a crash,
// a hang or memory out of proportion to the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "module/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = korvelant::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
  size_t total = 0;
  for (const auto& p : doc.paragraphs) total += p.PlainText().size();
  // Every input byte yields at most one character of at most four UTF-8 bytes.
  if (total > 4 * size + 16) __builtin_trap();
  return 0;
}
