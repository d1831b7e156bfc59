// The format writers on records that another program of the suite or a damaged file may hold:
// any byte in any field (text lengths beyond the capacity, dates and times out of range, band
// codes that name no band, frequencies that are no number). Every writer must write its whole
// file without reading outside a record.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "memory_log.h"
#include "output/adif3_writer.h"
#include "output/adif_writer.h"
#include "output/cabrillo3_writer.h"
#include "output/cabrillo_writer.h"
#include "output/edi_writer.h"
#include "output/stf_writer.h"

namespace korvelant::formats {
namespace {

std::vector<QsoRecord> RandomRecords(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<QsoRecord> records;
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> bytes(kQsoRecordSize);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(random));
    // Half of them with plausible dates and times, so that the date and time forms are used.
    if (i % 2 == 0) {
      QsoRecord r = *QsoRecord::FromBytes(bytes);
      r.Set(qso::kQsoDate, Day("03.10.2008") + i % 3);
      r.Set(qso::kQsoTime, (i * 97) % 86400);
      records.push_back(r);
    } else {
      records.push_back(*QsoRecord::FromBytes(bytes));
    }
  }
  return records;
}

TEST(DamagedRecords, EveryFormatWritesItsWholeFile) {
  const std::pair<const char*, FileWriterFn> writers[] = {
      {"Cabrillo", WriteCabrilloFile},
      {"EDI", WriteEdiFile},
      {"STF", WriteStfFile},
      {"ADIF", WriteAdifFile},
      {"Cabrillo 3", WriteCabrillo3File},
      {"ADIF 3", WriteAdif3File},
  };
  const std::vector<QsoRecord> log = RandomRecords(20081003, 300);
  for (const ExportContext& context : {NordseeContext(), AgcwContext()}) {
    for (const auto& [name, writer] : writers) {
      MemoryQsoSource qsos(log);
      ExportOptions options;
      options.adif_answer_yes = true;
      std::ostringstream out;
      ASSERT_TRUE(writer(context, qsos, options, out).ok()) << name;
      const std::string file = out.str();
      ASSERT_GE(file.size(), 2u) << name;
      EXPECT_EQ(file.substr(file.size() - 2), "\r\n") << name;
    }
  }
}

}  // namespace
}  // namespace korvelant::formats
