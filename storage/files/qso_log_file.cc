/*
 * Builds three things for one contest's QSO log: its file name, its 27 index keys and its file
 * definition. BuildQsoLogKey reads every field through RecordView, so a short buffer yields zeros
 * and cut texts instead of reading past the end. Several keys share the band-code prefix and the
 * helpers for base call, date and time, six-character texts and the DOK. QsoLogDefinition ties the
 * key builder to the key lengths, makes key 4 auto-numbered from RecordNo, and sets flushing after
 * every write.
 */
#include "storage/files/qso_log_file.h"

#include <cstdio>

#include "radio/call_sign.h"
#include "radio/mode.h"
#include "storage/files/key_encoding.h"
#include "storage/files/qso_layout.h"
#include "storage/record_fields.h"

namespace korvelant {

namespace {

// Keys bring six-character texts to width 6, the district exchange to width 8.
constexpr size_t kText6 = 6;
// Matches qso::kDokLength: six characters of DokHead plus two of DokTail.
constexpr size_t kDokWidth = 8;

// A 0 byte stays a one-character string holding '\0' and is not dropped, so keys 14 to 17 keep
// their length of 2.
std::string Char(uint8_t byte) {
  return std::string(1, static_cast<char>(byte));
}

std::string BaseCallKey(const RecordView& r) {
  return FixedWidth(BaseCall(r.Get(qso::kCall)), kBaseCallKeyWidth);
}

std::string DateTimeKey(const RecordView& r) {
  return DateKey(r.Get(qso::kQsoDate)) + TimeKey(r.Get(qso::kQsoTime));
}

std::string Text6(const RecordView& r, const TextField& field) {
  return FixedWidth(r.Get(field), kText6);
}

// Head and tail are joined before widening, so a district exchange split across both fields forms
// one continuous key text.
std::string DokKey(const RecordView& r) {
  return FixedWidth(r.Get(qso::kDokHead) + r.Get(qso::kDokTail), kDokWidth);
}

// The foreign QSL byte of key 17: the first one, or the second when the first is 0 and the
// second carries a value.
uint8_t ForeignEither(const RecordView& r) {
  const uint8_t first = r.Get(qso::kForeignQsl1);
  const uint8_t second = r.Get(qso::kForeignQsl2);
  // A blank in the second byte counts as no value. For example, first 0 and second 'Y' gives 'Y';
  // first 0 and second ' ' gives 0.
  if (first == 0 && second != 0 && second != ' ') return second;
  return first;
}

}  // namespace

std::string QsoLogFileName(int32_t contest_number) {
  if (contest_number < 0) return {};
  char digits[16];
  // %04d pads to at least four digits, so 12 gives "0012". The 16-byte buffer holds any int32.
  std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(contest_number));
  return std::string(kQsoLogFilePrefix) + digits;
}

std::string BuildQsoLogKey(int key_number, std::span<const uint8_t> record) {
  const RecordView r(record);
  // Built once before the switch, even for keys that do not use the band.
  const std::string band = std::string(1, r.Get(qso::kBand));
  switch (key_number) {
    case kQsoKeyDateTime:
      return DateTimeKey(r);
    case kQsoKeyCallDateTime:
      return BaseCallKey(r) + DateTimeKey(r);
    case kQsoKeyLocatorDateTime:
      return Text6(r, qso::kLocator) + DateTimeKey(r);
    case kQsoKeyRecordNumber:
      return NumberToKey(r.Get(qso::kRecordNo));
    case kQsoKeyMultiPrefix:
      return Text6(r, qso::kMultiPrefix);
    case kQsoKeyCall:
      return BaseCallKey(r);
    case kQsoKeyMark:
      // Only the value 1 gives "1"; every other value, including other non-zero ones, gives a
      // blank.
      return r.Get(qso::kMarkFlag) == 1 ? "1" : " ";
    case kQsoKeyBandSeqB:
      return band + NumberToKey(r.Get(qso::kBandSeqB));
    case kQsoKeyBandCallMode:
      return band + BaseCallKey(r) + Text6(r, qso::kMode);
    case kQsoKeyBandMultiPrefix:
      return band + Text6(r, qso::kMultiPrefix);
    case kQsoKeyBandSeqADescending:
      return band + DescendingNumberKey(r.Get(qso::kBandSeqA));
    case kQsoKeyBandSeqBDescending:
      return band + DescendingNumberKey(r.Get(qso::kBandSeqB));
    case kQsoKeyQsoNumber:
      return NumberToKey(r.Get(qso::kQsoNo));
    case kQsoKeyBandForeign1:
      return band + Char(r.Get(qso::kForeignQsl1));
    case kQsoKeyBandForeign2:
      return band + Char(r.Get(qso::kForeignQsl2));
    case kQsoKeyForeign:
      return Char(r.Get(qso::kForeignQsl1)) + Char(r.Get(qso::kForeignQsl2));
    case kQsoKeyBandForeignEither:
      return band + Char(ForeignEither(r));
    case kQsoKeyDok:
      return DokKey(r);
    case kQsoKeyMultiMark1:
      return Text6(r, qso::kNewMultiMark1);
    case kQsoKeyCall2:
      // Only the first 6 of the 12 characters of Call2 enter the key.
      return FixedWidth(r.Get(qso::kCall2), kText6);
    case kQsoKeyBandDok:
      return band + DokKey(r);
    case kQsoKeyBandPrefixEdit:
      return band + Text6(r, qso::kPrefixEdit);
    case kQsoKeyBandLocator:
      return band + Text6(r, qso::kLocator);
    case kQsoKeyModeSeqDescending:
      // The mode sequence number is the u16 at 213; reading an i32 there would take in the
      // unused byte 215 and a byte past the end of the record.
      return std::string(1, ModeCodeOf(r.Get(qso::kMode))) +
             DescendingNumberKey(static_cast<int32_t>(r.Get(qso::kModeSeq)));
    case kQsoKeyBandRegion:
      return band + FixedWidth(r.Get(qso::kRegionCode), qso::kRegionCode.capacity);
    case kQsoKeyRegion:
      // The key is 2 characters wide, from the field capacity, while the definition gives index 26
      // a length of 3.
      return FixedWidth(r.Get(qso::kRegionCode), qso::kRegionCode.capacity);
    case kQsoKeyBandCall2:
      return band + FixedWidth(r.Get(qso::kCall2), kText6);
    default:
      return {};
  }
}

FileDefinition QsoLogDefinition(int32_t contest_number) {
  FileDefinition d;
  d.name = QsoLogFileName(contest_number);
  d.record_length = kQsoRecordLength;
  // One {length, duplicates allowed} pair per key, in key order. Key 4 is the only unique one,
  // which matches its use as the auto-numbered record number.
  d.keys = {{8, true}, {22, true}, {14, true}, {5, false}, {6, true}, {14, true}, {1, true},
            {6, true}, {21, true}, {7, true},  {6, true},  {6, true}, {5, true},  {2, true},
            {2, true}, {2, true},  {2, true},  {8, true},  {6, true}, {6, true},  {9, true},
            {7, true}, {7, true},  {6, true},  {3, true},  {3, true}, {7, true}};
  d.auto_number_key = kQsoKeyRecordNumber;
  // The file writes the auto-number at RecordNo's offset, and key 4 then reads it back from there.
  d.auto_number_offset = static_cast<int>(qso::kRecordNo.offset);
  d.flush_after_write = true;
  d.build_key = BuildQsoLogKey;
  return d;
}

}  // namespace korvelant
