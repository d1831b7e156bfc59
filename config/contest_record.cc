#include "config/contest_record.h"

#include <algorithm>
#include <cstring>

#include "storage/coding.h"

namespace korvelant {
namespace {

// Offsets of the fields (see the table in the header).
constexpr size_t kOffRecordMark = 0;
constexpr size_t kOffContestNumber = 4;
constexpr size_t kOffStartDate = 8;
constexpr size_t kOffEndDate = 12;
constexpr size_t kOffStartTime = 16;
constexpr size_t kOffEndTime = 20;
constexpr size_t kOffContestTitle = 24;
constexpr size_t kOffCreationLocator = 50;
constexpr size_t kOffOwnDok = 57;
constexpr size_t kOffCreationMark71 = 71;
constexpr size_t kOffCreationMark72 = 72;
constexpr size_t kOffTxEquipment = 73;
constexpr size_t kOffExtraNumber = 158;
constexpr size_t kOffOwnCall = 166;
constexpr size_t kOffClubCode = 183;
constexpr size_t kOffIndexChar = 190;
constexpr size_t kOffContestType = 191;
constexpr size_t kOffDateAuto = 192;
constexpr size_t kOffTimeAuto = 193;
constexpr size_t kOffSaveMark = 194;
constexpr size_t kOffCreationMark195 = 195;
constexpr size_t kOffRstSentFree = 246;
constexpr size_t kOffRstRcvdFree = 247;
constexpr size_t kOffOptionsLocked = 248;
constexpr size_t kOffQslSentDefault = 249;
constexpr size_t kOffQslRcvdDefault = 250;
constexpr size_t kOffParticipationType = 251;
constexpr size_t kOffStartSsb = 252;
constexpr size_t kOffNoteTop = 253;
constexpr size_t kOffNoteLeft = 255;
constexpr size_t kOffNoteWidth = 257;
constexpr size_t kOffNoteHeight = 259;
constexpr size_t kOffStartFm = 291;
constexpr size_t kOffStartPr = 292;
constexpr size_t kOffBandAuto = 293;
constexpr size_t kOffOwnPostcode = 294;
constexpr size_t kOffPartyAnswer = 300;
constexpr size_t kOffUsesEvaluationRecord = 369;
constexpr size_t kOffOwnLdk = 370;
constexpr size_t kOffManualTimes = 374;

constexpr uint8_t kFlagOn = 255;

// Where the five values of one summary slot live. Slots 1..5 are arrays that were laid out first;
// slots 6 and 7 were added later at the end of the record, each as one group.
struct SlotOffsets {
  size_t qso, multi, points, multi2, multi3;
};

constexpr SlotOffsets kSlotOffsets[kContestSlots] = {
    {196, 206, 226, 261, 281}, {198, 208, 230, 263, 283}, {200, 210, 234, 265, 285},
    {202, 212, 238, 267, 287}, {204, 214, 242, 269, 289}, {341, 343, 345, 349, 353},
    {355, 357, 359, 363, 367},
};

const SlotOffsets* Slot(int slot) {
  if (slot < 1 || slot > kContestSlots) return nullptr;
  return &kSlotOffsets[slot - 1];
}

// Writes a text field and clears the bytes behind the text, so that no trace of a longer earlier
// value stays in the record.
void PutField(uint8_t* p, size_t capacity, std::string_view text) {
  std::memset(p, 0, capacity + 1);
  PutText(p, capacity, text);
}

}  // namespace

std::optional<ContestRecord> ContestRecord::FromBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() != kContestRecordSize) return std::nullopt;
  ContestRecord r;
  std::copy(bytes.begin(), bytes.end(), r.bytes_.begin());
  return r;
}

bool ContestRecord::CopyTo(std::span<uint8_t> out) const {
  if (out.size() < kContestRecordSize) return false;
  std::copy(bytes_.begin(), bytes_.end(), out.begin());
  return true;
}

int32_t ContestRecord::RecordMark() const {
  return GetI32(&bytes_[kOffRecordMark]);
}
int32_t ContestRecord::ContestNumber() const {
  return GetI32(&bytes_[kOffContestNumber]);
}
void ContestRecord::SetContestNumber(int32_t v) {
  PutI32(&bytes_[kOffContestNumber], v);
}
int32_t ContestRecord::StartDate() const {
  return GetI32(&bytes_[kOffStartDate]);
}
void ContestRecord::SetStartDate(int32_t v) {
  PutI32(&bytes_[kOffStartDate], v);
}
int32_t ContestRecord::EndDate() const {
  return GetI32(&bytes_[kOffEndDate]);
}
void ContestRecord::SetEndDate(int32_t v) {
  PutI32(&bytes_[kOffEndDate], v);
}
int32_t ContestRecord::StartTime() const {
  return GetI32(&bytes_[kOffStartTime]);
}
void ContestRecord::SetStartTime(int32_t v) {
  PutI32(&bytes_[kOffStartTime], v);
}
int32_t ContestRecord::EndTime() const {
  return GetI32(&bytes_[kOffEndTime]);
}
void ContestRecord::SetEndTime(int32_t v) {
  PutI32(&bytes_[kOffEndTime], v);
}

std::string ContestRecord::ContestTitle() const {
  return GetText(&bytes_[kOffContestTitle], kContestTitleLength);
}
void ContestRecord::SetContestTitle(std::string_view v) {
  PutField(&bytes_[kOffContestTitle], kContestTitleLength, v);
}
std::string ContestRecord::CreationLocator() const {
  return GetText(&bytes_[kOffCreationLocator], kCreationLocatorLength);
}
void ContestRecord::SetCreationLocator(std::string_view v) {
  PutField(&bytes_[kOffCreationLocator], kCreationLocatorLength, v);
}
std::string ContestRecord::OwnDok() const {
  return GetText(&bytes_[kOffOwnDok], kOwnDokLength);
}
void ContestRecord::SetOwnDok(std::string_view v) {
  PutField(&bytes_[kOffOwnDok], kOwnDokLength, v);
}
std::string ContestRecord::TxEquipment() const {
  return GetText(&bytes_[kOffTxEquipment], kTxEquipmentLength);
}

int32_t ContestRecord::ExtraNumber() const {
  return GetI32(&bytes_[kOffExtraNumber]);
}
void ContestRecord::SetExtraNumber(int32_t v) {
  PutI32(&bytes_[kOffExtraNumber], v);
}
std::string ContestRecord::OwnCall() const {
  return GetText(&bytes_[kOffOwnCall], kOwnCallLength);
}
void ContestRecord::SetOwnCall(std::string_view v) {
  PutField(&bytes_[kOffOwnCall], kOwnCallLength, v);
}
std::string ContestRecord::ClubCode() const {
  return GetText(&bytes_[kOffClubCode], kClubCodeLength);
}
void ContestRecord::SetClubCode(std::string_view v) {
  PutField(&bytes_[kOffClubCode], kClubCodeLength, v);
}
char ContestRecord::IndexChar() const {
  return static_cast<char>(bytes_[kOffIndexChar]);
}
char ContestRecord::ContestType() const {
  return static_cast<char>(bytes_[kOffContestType]);
}
void ContestRecord::SetContestType(char v) {
  bytes_[kOffContestType] = static_cast<uint8_t>(v);
}

bool ContestRecord::DateAuto() const {
  return bytes_[kOffDateAuto] != 0;
}
void ContestRecord::SetDateAuto(bool on) {
  bytes_[kOffDateAuto] = on ? kFlagOn : 0;
}
bool ContestRecord::TimeAuto() const {
  return bytes_[kOffTimeAuto] != 0;
}
void ContestRecord::SetTimeAuto(bool on) {
  bytes_[kOffTimeAuto] = on ? kFlagOn : 0;
}

void ContestRecord::StampSaveMark() {
  bytes_[kOffSaveMark] = 'D';
}
void ContestRecord::StampCreationMarks() {
  bytes_[kOffCreationMark71] = 255;
  bytes_[kOffCreationMark72] = 1;
  bytes_[kOffSaveMark] = 'D';
  bytes_[kOffCreationMark195] = 255;
}

bool ContestRecord::RstSentFree() const {
  return bytes_[kOffRstSentFree] != 0;
}
void ContestRecord::SetRstSentFree(bool on) {
  bytes_[kOffRstSentFree] = on ? kFlagOn : 0;
}
bool ContestRecord::RstRcvdFree() const {
  return bytes_[kOffRstRcvdFree] != 0;
}
void ContestRecord::SetRstRcvdFree(bool on) {
  bytes_[kOffRstRcvdFree] = on ? kFlagOn : 0;
}
bool ContestRecord::OptionsLocked() const {
  return bytes_[kOffOptionsLocked] != 0;
}
void ContestRecord::SetOptionsLocked(bool on) {
  bytes_[kOffOptionsLocked] = on ? kFlagOn : 0;
}
char ContestRecord::QslSentDefault() const {
  return static_cast<char>(bytes_[kOffQslSentDefault]);
}
void ContestRecord::SetQslSentDefault(char v) {
  bytes_[kOffQslSentDefault] = static_cast<uint8_t>(v);
}
char ContestRecord::QslRcvdDefault() const {
  return static_cast<char>(bytes_[kOffQslRcvdDefault]);
}
void ContestRecord::SetQslRcvdDefault(char v) {
  bytes_[kOffQslRcvdDefault] = static_cast<uint8_t>(v);
}
uint8_t ContestRecord::ParticipationType() const {
  return bytes_[kOffParticipationType];
}
void ContestRecord::SetParticipationType(uint8_t v) {
  bytes_[kOffParticipationType] = v;
}
bool ContestRecord::StartSsb() const {
  return bytes_[kOffStartSsb] != 0;
}
void ContestRecord::SetStartSsb(bool on) {
  bytes_[kOffStartSsb] = on ? kFlagOn : 0;
}
bool ContestRecord::StartFm() const {
  return bytes_[kOffStartFm] != 0;
}
void ContestRecord::SetStartFm(bool on) {
  bytes_[kOffStartFm] = on ? kFlagOn : 0;
}
bool ContestRecord::StartPr() const {
  return bytes_[kOffStartPr] != 0;
}
void ContestRecord::SetStartPr(bool on) {
  bytes_[kOffStartPr] = on ? kFlagOn : 0;
}
bool ContestRecord::BandAuto() const {
  return bytes_[kOffBandAuto] != 0;
}
void ContestRecord::SetBandAuto(bool on) {
  bytes_[kOffBandAuto] = on ? kFlagOn : 0;
}

int16_t ContestRecord::NoteTop() const {
  return GetI16(&bytes_[kOffNoteTop]);
}
int16_t ContestRecord::NoteLeft() const {
  return GetI16(&bytes_[kOffNoteLeft]);
}
int16_t ContestRecord::NoteWidth() const {
  return GetI16(&bytes_[kOffNoteWidth]);
}
int16_t ContestRecord::NoteHeight() const {
  return GetI16(&bytes_[kOffNoteHeight]);
}
void ContestRecord::SetNoteGeometry(int16_t top, int16_t left, int16_t width, int16_t height) {
  PutI16(&bytes_[kOffNoteTop], top);
  PutI16(&bytes_[kOffNoteLeft], left);
  PutI16(&bytes_[kOffNoteWidth], width);
  PutI16(&bytes_[kOffNoteHeight], height);
}

std::string ContestRecord::OwnPostcode() const {
  return GetText(&bytes_[kOffOwnPostcode], kOwnPostcodeLength);
}
void ContestRecord::SetOwnPostcode(std::string_view v) {
  PutField(&bytes_[kOffOwnPostcode], kOwnPostcodeLength, v);
}
bool ContestRecord::PartyAnswer() const {
  return bytes_[kOffPartyAnswer] != 0;
}
void ContestRecord::SetPartyAnswer(bool on) {
  bytes_[kOffPartyAnswer] = on ? kFlagOn : 0;
}
bool ContestRecord::UsesEvaluationRecord() const {
  return bytes_[kOffUsesEvaluationRecord] != 0;
}
void ContestRecord::SetUsesEvaluationRecord(bool on) {
  bytes_[kOffUsesEvaluationRecord] = on ? kFlagOn : 0;
}

std::string ContestRecord::OwnLdk() const {
  return GetText(&bytes_[kOffOwnLdk], kOwnLdkLength);
}
bool ContestRecord::SetOwnLdk(std::string_view v) {
  if (v.size() > kOwnLdkLength) return false;
  PutField(&bytes_[kOffOwnLdk], kOwnLdkLength, v);
  return true;
}

uint8_t ContestRecord::ManualTimes() const {
  return bytes_[kOffManualTimes];
}
void ContestRecord::SetManualTimes(uint8_t bits) {
  bytes_[kOffManualTimes] = bits;
}

int16_t ContestRecord::SlotQso(int slot) const {
  const SlotOffsets* s = Slot(slot);
  return s ? GetI16(&bytes_[s->qso]) : 0;
}
void ContestRecord::SetSlotQso(int slot, int16_t v) {
  if (const SlotOffsets* s = Slot(slot)) PutI16(&bytes_[s->qso], v);
}
int16_t ContestRecord::SlotMulti(int slot) const {
  const SlotOffsets* s = Slot(slot);
  return s ? GetI16(&bytes_[s->multi]) : 0;
}
void ContestRecord::SetSlotMulti(int slot, int16_t v) {
  if (const SlotOffsets* s = Slot(slot)) PutI16(&bytes_[s->multi], v);
}
int32_t ContestRecord::SlotPoints(int slot) const {
  const SlotOffsets* s = Slot(slot);
  return s ? GetI32(&bytes_[s->points]) : 0;
}
void ContestRecord::SetSlotPoints(int slot, int32_t v) {
  if (const SlotOffsets* s = Slot(slot)) PutI32(&bytes_[s->points], v);
}
int16_t ContestRecord::SlotMulti2(int slot) const {
  const SlotOffsets* s = Slot(slot);
  return s ? GetI16(&bytes_[s->multi2]) : 0;
}
void ContestRecord::SetSlotMulti2(int slot, int16_t v) {
  if (const SlotOffsets* s = Slot(slot)) PutI16(&bytes_[s->multi2], v);
}
int16_t ContestRecord::SlotMulti3(int slot) const {
  const SlotOffsets* s = Slot(slot);
  return s ? GetI16(&bytes_[s->multi3]) : 0;
}
void ContestRecord::SetSlotMulti3(int slot, int16_t v) {
  if (const SlotOffsets* s = Slot(slot)) PutI16(&bytes_[s->multi3], v);
}
void ContestRecord::ClearSlots() {
  for (int k = 1; k <= kContestSlots; ++k) {
    SetSlotQso(k, 0);
    SetSlotMulti(k, 0);
    SetSlotPoints(k, 0);
    SetSlotMulti2(k, 0);
    SetSlotMulti3(k, 0);
  }
}

}  // namespace korvelant
