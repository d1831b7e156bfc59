// The format writers on a QSO log stored in a real file set: the walks by date and time, by
// record number and by QSO number come from the file's indexes, and must give the same files as
// the in-memory log the format tests use.
#include <gtest/gtest.h>

#include <sstream>

#include "memory_log.h"
#include "output/adif3_writer.h"
#include "output/adif_writer.h"
#include "output/cabrillo3_writer.h"
#include "output/cabrillo_writer.h"
#include "output/edi_writer.h"
#include "output/stf_writer.h"
#include "output_fixture.h"

namespace korvelant::testing {
namespace {

using formats::AgcwContext;
using formats::AgcwLog;
using formats::MemoryQsoSource;
using formats::NordseeContext;
using formats::NordseeLog;

class StoredLogFormats : public OutputFixture {
 protected:
  // Stores the contest of `context` and `log`, reads both back as an export does and writes
  // every format from the stored log and from the in-memory log with the same context.
  void ExpectSameFiles(const ExportContext& context, const std::vector<QsoRecord>& log) {
    StationSpec station;
    station.name = "Jan J\xE4nsen";
    StoreSettings(station);
    const int32_t number = StoreContest(context.contest, context.evaluation);
    StoreQsos(number, log);
    ExportSource& source = Open(number);
    const ExportContext& stored = source.context();
    ASSERT_EQ(stored.contest.Get(contest::kContestType),
              context.contest.Get(contest::kContestType));
    const std::pair<const char*, FileWriterFn> writers[] = {
        {"Cabrillo", WriteCabrilloFile},
        {"EDI", WriteEdiFile},
        {"STF", WriteStfFile},
        {"ADIF", WriteAdifFile},
        {"Cabrillo 3", WriteCabrillo3File},
        {"ADIF 3", WriteAdif3File},
    };
    for (const auto& [name, writer] : writers) {
      std::ostringstream from_file, from_memory;
      ASSERT_TRUE(writer(stored, source.qsos(), ExportOptions{}, from_file).ok()) << name;
      MemoryQsoSource memory(log);
      ASSERT_TRUE(writer(stored, memory, ExportOptions{}, from_memory).ok()) << name;
      EXPECT_EQ(from_file.str(), from_memory.str()) << name;
      EXPECT_GE(formats::CrLfLines(from_file.str()).size(), 6u) << name;  // header and 4 QSOs
    }
  }
};

TEST_F(StoredLogFormats, NordseeLogWithMarker) {
  ExpectSameFiles(NordseeContext(), NordseeLog());
}

TEST_F(StoredLogFormats, VhfLogWithMarker) {
  ExpectSameFiles(AgcwContext(), AgcwLog());
}

}  // namespace
}  // namespace korvelant::testing
