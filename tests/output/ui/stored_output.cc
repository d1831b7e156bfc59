/*
 * Opens the stored contest for the current UTC day and second, writes its CSV export into memory
 * and returns the bytes, with each failing step reported as a test expectation rather than an
 * abort.
 */
#include "stored_output.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/clock.h"
#include "output/export_source.h"
#include "output/export_writer.h"

namespace korvelant::testing {

std::string StoredCsvBytes(const std::string& data_directory, int32_t contest_number) {
  const DayTime now = CurrentClock().UtcNow();
  ExportSource source;
  EXPECT_TRUE(source.Open(data_directory, contest_number, now.day, now.seconds).ok());
  std::ostringstream out;
  bool written = false;
  EXPECT_TRUE(
      WriteExportFile(ExportKind::kCsv, source.context(), source.qsos(), {}, out, &written).ok());
  EXPECT_TRUE(written);
  return out.str();
}

}  // namespace korvelant::testing
