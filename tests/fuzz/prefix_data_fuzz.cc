// Country files, DOK histories and the records of the prefix and settings files come from
// outside the program: any bytes must be read without a crash, a hang or an out-of-bounds
// access, and whatever a reader accepts must work in the prefix search.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "suite/call_book_dok_history.h"
#include "suite/prefix_country_file.h"
#include "suite/prefix_import.h"
#include "suite/prefix_record.h"
#include "suite/prefix_resolver.h"
#include "suite/prefix_table.h"
#include "suite/settings_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvelant;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::span<const uint8_t> bytes(data, size);

  PrefixRecord record;
  if (ReadPrefixRecord(bytes, &record) == PrefixRecordFault::kNone) {
    // An accepted record survives being written again unchanged.
    uint8_t again[kPrefixDataRecordLength];
    WritePrefixRecord(record, again);
    PrefixRecord back;
    if (ReadPrefixRecord(again, &back) != PrefixRecordFault::kNone || !(back == record)) {
      __builtin_trap();
    }
  }

  SuiteSettings settings;
  ReadSetupRecord(bytes, 1, &settings);
  ReadSetup2Record(bytes, &settings);
  (void)ReadOwnStation(bytes);

  (void)ParseDokHistory(text, nullptr);
  auto entities = LooksLikeCtyDat(text) ? ParseCtyDat(text, nullptr) : ParseCtyCsv(text, nullptr);
  if (entities.empty()) return 0;
  PrefixImportData imported = BuildPrefixImport(entities, nullptr);
  PrefixTable table;
  for (auto& r : imported.prefixes) table.AddPrefix(r);
  for (auto& r : imported.exceptions) table.AddException(r);
  for (auto& r : imported.primaries) table.AddException(r, ExceptionFile::kPrefes);
  // Resolve the entities' own aliases and a few calls with designators made of them.
  for (const auto& e : entities) {
    for (const auto& a : e.aliases) {
      (void)ResolvePrefix(table, a.text + "1AB");
      (void)ResolvePrefix(table, a.text + "/DL1ABC/P");
    }
    (void)DxccNumberFromPrefixData(table, e.primary);
  }
  return 0;
}
