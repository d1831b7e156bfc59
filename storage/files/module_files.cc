#include "storage/files/module_files.h"

#include "storage/files/contest_layout.h"
#include "storage/files/key_encoding.h"
#include "storage/files/qso_log_file.h"
#include "storage/record_fields.h"

namespace korvelant {

namespace {

// Every record of these files carries its identifying number right after the i32 active mark.
constexpr I32Field kIdentifyingNumber{4};

// A single-key file whose key 1 is the unique number key of the identifying number.
FileDefinition NumberedFile(const char* name, int record_length, bool auto_number, bool flush) {
  FileDefinition d;
  d.name = name;
  d.record_length = record_length;
  d.keys = {{static_cast<int>(kNumberKeyLength), false}};
  d.auto_number_key = auto_number ? 1 : 0;
  d.auto_number_offset = static_cast<int>(kIdentifyingNumber.offset);
  d.flush_after_write = flush;
  d.build_key = BuildIdentifyingNumberKey;
  return d;
}

}  // namespace

std::string BuildIdentifyingNumberKey(int key_number, std::span<const uint8_t> record) {
  if (key_number != 1) return {};
  return NumberToKey(RecordView(record).Get(kIdentifyingNumber));
}

std::string BuildContestKey(int key_number, std::span<const uint8_t> record) {
  const RecordView r(record);
  const std::string type(1, r.Get(contest::kContestType));
  switch (key_number) {
    case kContestKeyTypeTitle:
      return type + FixedWidth(r.Get(contest::kContestTitle), contest::kContestTitle.capacity);
    case kContestKeyTypeStartDate:
      return type + DateKey(r.Get(contest::kStartDate));
    case kContestKeyNumber:
      return NumberToKey(r.Get(contest::kContestNumber));
    case kContestKeyIndexChar:
      return std::string(1, r.Get(contest::kIndexChar));
    case kContestKeyTitle:
      return FixedWidth(r.Get(contest::kContestTitle), contest::kContestTitle.capacity);
    default:
      return {};
  }
}

FileDefinition SetupFileDefinition() {
  return NumberedFile(kSetupFileName, kSetupRecordLength, true, true);
}

FileDefinition Setup2FileDefinition() {
  return NumberedFile(kSetup2FileName, kSetup2RecordLength, true, true);
}

FileDefinition EvaluationFileDefinition() {
  return NumberedFile(kEvaluationFileName, kEvaluationRecordLength, false, true);
}

FileDefinition QsoScratchFileDefinition() {
  // Same record layout as a QSO log; its contents are rebuilt from the log whenever it is used,
  // so it is not flushed after every write.
  return NumberedFile(kQsoScratchFileName, kQsoRecordLength, true, false);
}

FileDefinition ContestFileDefinition() {
  FileDefinition d;
  d.name = kContestFileName;
  d.record_length = kContestRecordLength;
  d.keys = {{26, true}, {5, true}, {5, false}, {1, true}, {25, true}};
  d.auto_number_key = kContestKeyNumber;
  d.auto_number_offset = static_cast<int>(kIdentifyingNumber.offset);
  d.flush_after_write = true;
  d.build_key = BuildContestKey;
  return d;
}

}  // namespace korvelant
