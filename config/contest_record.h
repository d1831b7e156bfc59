// The contest record: one contest of the contest list (file KVKK), 379 bytes.
//
// The record is held as its stored bytes. Every accessor reads or writes one field at its offset;
// bytes that no accessor names are never touched, so a record read from a file written by another
// program of the suite is written back unchanged apart from the fields a caller set.
//
// Texts are length-prefixed Windows-1252 strings (one length byte, then up to the capacity); a
// setter cuts a longer text to the capacity and clears the unused bytes of the field. Flags are
// bytes, 0 = off and 255 = on; a reader takes every non-zero byte as on. Dates are day numbers
// (day 0 = 1 January 1600), times seconds since midnight; below 1 means "not set".
//
//   OFFSET SIZE FIELD
//        0    4 record mark (storage layer; 0 in a live record)
//        4    4 ContestNumber          i32, assigned by the file (auto-number of index 3)
//        8    4 StartDate              i32 day number
//       12    4 EndDate                i32 day number
//       16    4 StartTime              i32 seconds, UTC
//       20    4 EndTime                i32 seconds, UTC
//       24   26 ContestTitle           text[25]
//       50    7 CreationLocator        text[6]
//       57   14 OwnDok                 text[13]
//       71    1 (255 at creation, not read)
//       72    1 (1 at creation, not read)
//       73   31 TxEquipment            text[30], only ever set by other programs of the suite
//      104   54 (unused)
//      158    4 ExtraNumber            i32, -1 = nothing entered
//      162    4 (unused)
//      166   13 OwnCall                text[12]
//      179    4 (unused)
//      183    7 ClubCode               text[6]
//      190    1 IndexChar              forms index 4; this module leaves it 0
//      191    1 ContestType            one-character catalogue code
//      192    1 DateAuto               flag
//      193    1 TimeAuto               flag
//      194    1 'D' (written at creation and on every save)
//      195    1 (255 at creation, not read)
//      196   10 SlotQso 1..5           i16 x 5
//      206   10 SlotMulti 1..5         i16 x 5
//      216   10 (unused)
//      226   20 SlotPoints 1..5        i32 x 5
//      246    1 RstSentFree            flag, 0 = sent report fixed to 59/599
//      247    1 RstRcvdFree            flag
//      248    1 OptionsLocked          flag, this module writes only 0
//      249    1 QslSentDefault         char
//      250    1 QslRcvdDefault         char
//      251    1 ParticipationType      u8, 1-based class number, 0 = none
//      252    1 StartSsb               flag
//      253    2 NoteTop                i16
//      255    2 NoteLeft               i16
//      257    2 NoteWidth              i16, above 0 = a geometry is stored
//      259    2 NoteHeight             i16
//      261   10 SlotMulti2 1..5        i16 x 5
//      271   10 (unused)
//      281   10 SlotMulti3 1..5        i16 x 5
//      291    1 StartFm                flag
//      292    1 StartPr                flag
//      293    1 BandAuto               flag
//      294    6 OwnPostcode            text[5]
//      300    1 PartyAnswer            flag
//      301   40 (unused)
//      341    2 SlotQso 6              i16
//      343    2 SlotMulti 6            i16
//      345    4 SlotPoints 6           i32
//      349    2 SlotMulti2 6           i16
//      351    2 (unused)
//      353    2 SlotMulti3 6           i16
//      355    2 SlotQso 7              i16
//      357    2 SlotMulti 7            i16
//      359    4 SlotPoints 7           i32
//      363    2 SlotMulti2 7           i16
//      365    2 (unused)
//      367    2 SlotMulti3 7           i16
//      369    1 UsesEvaluationRecord   flag
//      370    4 OwnLdk                 text[3]
//      374    1 ManualTimes            bit set, see ManualTime
//      375    4 (unused)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvelant {

inline constexpr size_t kContestRecordSize = 379;

// Number of summary band slots: slot k belongs to the k-th summary band of the contest type.
inline constexpr int kContestSlots = 7;

// Capacities of the text fields (characters, without the length byte).
inline constexpr size_t kContestTitleLength = 25;
inline constexpr size_t kCreationLocatorLength = 6;
inline constexpr size_t kOwnDokLength = 13;
inline constexpr size_t kTxEquipmentLength = 30;
inline constexpr size_t kOwnCallLength = 12;
inline constexpr size_t kClubCodeLength = 6;
inline constexpr size_t kOwnPostcodeLength = 5;
inline constexpr size_t kOwnLdkLength = 3;

// Bits of ManualTimes: a date or time the user changed by hand in the configuration dialog; such
// a value is no longer replaced by the preset of the chosen participation type.
enum ManualTime : uint8_t {
  kManualStartDate = 1 << 0,
  kManualEndDate = 1 << 1,
  kManualStartTime = 1 << 2,
  kManualEndTime = 1 << 3,
};

class ContestRecord {
 public:
  // A record of 379 zero bytes (a cleared buffer).
  ContestRecord() = default;

  // Takes a stored record. Returns nullopt unless `bytes` holds exactly 379 bytes.
  static std::optional<ContestRecord> FromBytes(std::span<const uint8_t> bytes);

  // The stored form; valid as long as this record lives.
  const std::array<uint8_t, kContestRecordSize>& Bytes() const { return bytes_; }
  // Copies the stored form into `out`, which must hold at least 379 bytes (false otherwise).
  [[nodiscard]] bool CopyTo(std::span<uint8_t> out) const;

  // Sets every byte to zero.
  void Clear() { bytes_.fill(0); }

  int32_t RecordMark() const;
  int32_t ContestNumber() const;
  void SetContestNumber(int32_t v);
  int32_t StartDate() const;
  void SetStartDate(int32_t v);
  int32_t EndDate() const;
  void SetEndDate(int32_t v);
  int32_t StartTime() const;
  void SetStartTime(int32_t v);
  int32_t EndTime() const;
  void SetEndTime(int32_t v);

  std::string ContestTitle() const;
  void SetContestTitle(std::string_view v);
  std::string CreationLocator() const;
  void SetCreationLocator(std::string_view v);
  std::string OwnDok() const;
  void SetOwnDok(std::string_view v);
  // Written only by other programs of the suite; read for the EDI header.
  std::string TxEquipment() const;

  int32_t ExtraNumber() const;
  void SetExtraNumber(int32_t v);
  std::string OwnCall() const;
  void SetOwnCall(std::string_view v);
  std::string ClubCode() const;
  void SetClubCode(std::string_view v);
  char IndexChar() const;
  char ContestType() const;
  void SetContestType(char v);

  bool DateAuto() const;
  void SetDateAuto(bool on);
  bool TimeAuto() const;
  void SetTimeAuto(bool on);

  // Writes the 'D' at offset 194 that every save of the configuration dialog writes.
  void StampSaveMark();
  // Writes the constant bytes of a newly created record: 255 at 71, 1 at 72, 'D' at 194 and 255
  // at 195. Other programs of the suite may look at them; this module never reads them.
  void StampCreationMarks();

  bool RstSentFree() const;
  void SetRstSentFree(bool on);
  bool RstRcvdFree() const;
  void SetRstRcvdFree(bool on);
  bool OptionsLocked() const;
  void SetOptionsLocked(bool on);
  char QslSentDefault() const;
  void SetQslSentDefault(char v);
  char QslRcvdDefault() const;
  void SetQslRcvdDefault(char v);
  uint8_t ParticipationType() const;
  void SetParticipationType(uint8_t v);
  bool StartSsb() const;
  void SetStartSsb(bool on);
  bool StartFm() const;
  void SetStartFm(bool on);
  bool StartPr() const;
  void SetStartPr(bool on);
  bool BandAuto() const;
  void SetBandAuto(bool on);

  int16_t NoteTop() const;
  int16_t NoteLeft() const;
  int16_t NoteWidth() const;
  int16_t NoteHeight() const;
  void SetNoteGeometry(int16_t top, int16_t left, int16_t width, int16_t height);

  std::string OwnPostcode() const;
  void SetOwnPostcode(std::string_view v);
  bool PartyAnswer() const;
  void SetPartyAnswer(bool on);
  bool UsesEvaluationRecord() const;
  void SetUsesEvaluationRecord(bool on);

  // The own LDK holds at most 3 characters. A longer text is refused: the field keeps its value
  // and false is returned, so that a caller can tell the user instead of storing a different,
  // shortened district code. Nothing outside the field is ever written.
  std::string OwnLdk() const;
  [[nodiscard]] bool SetOwnLdk(std::string_view v);

  uint8_t ManualTimes() const;
  void SetManualTimes(uint8_t bits);
  bool IsManual(ManualTime bit) const { return (ManualTimes() & bit) != 0; }
  void MarkManual(ManualTime bit) { SetManualTimes(ManualTimes() | bit); }

  // Summary slots, `slot` 1..7. Reading a slot outside 1..7 gives 0; writing one does nothing.
  int16_t SlotQso(int slot) const;
  void SetSlotQso(int slot, int16_t v);
  int16_t SlotMulti(int slot) const;
  void SetSlotMulti(int slot, int16_t v);
  int32_t SlotPoints(int slot) const;
  void SetSlotPoints(int slot, int32_t v);
  int16_t SlotMulti2(int slot) const;
  void SetSlotMulti2(int slot, int16_t v);
  int16_t SlotMulti3(int slot) const;
  void SetSlotMulti3(int slot, int16_t v);
  // Sets every summary slot of 1..7 to zero (before a recomputation).
  void ClearSlots();

  friend bool operator==(const ContestRecord&, const ContestRecord&) = default;

 private:
  std::array<uint8_t, kContestRecordSize> bytes_{};
};

}  // namespace korvelant
