// The QSO record: one contact of one contest as stored in the contest's QSO file ("KVLK" + the
// four-digit contest number), 216 bytes.
//
// The layout is shared with a sibling program of the suite, so the record is held as its stored
// bytes and every accessor reads or writes one field at its offset. Fields this module never sets
// (MarkFlag, Spare119, ForeignQsl1/2, PrefixLocked, the unused last byte) and the bytes of a text
// field behind its text are carried unchanged unless a caller sets that very field.
//
// Texts are length-prefixed Windows-1252 strings (one length byte, then up to the capacity); a
// setter cuts a longer text to the capacity and clears the rest of the field. Integers are
// little-endian. A date is a day number (days since 1 January 1600), a time seconds since
// midnight UTC; -1 means "none".
//
//   OFFSET SIZE FIELD
//        0    4 Reserved        i32, storage layer; 0 in a live record
//        4    4 RecordNo        i32, assigned by the file (auto-number of index 4)
//        8   13 Call            text[12]
//       21    7 Locator         text[6]
//       28    4 QsoDate         i32 day number, -1 = none
//       32    4 QsoTime         i32 seconds, -1 = none
//       36    7 Mode            text[6]
//       43    8 SentTail        text[7], characters 14..20 of the sent report
//       51    8 RcvdTail        text[7], characters 14..20 of the received report
//       59    7 NewMultiMark2   text[6]
//       66    4 DistanceKm      i32
//       70    7 PrefixEdit      text[6]
//       77    7 MultiPrefix     text[6]
//       84   31 NameQth         text[30], name ";" QTH
//      115    1 MarkFlag        u8, never set here
//      116    3 RegionCode      text[2]
//      119    3 Spare119        text[2], never set here
//      122    3 Continent       text[2]
//      125    7 DokHead         text[6], characters 1..6 of the district exchange
//      132    1 Band            band code
//      133    4 BandSeqA        i32
//      137    2 Points          u16
//      139    1 QslRcvd         char
//      140   13 Call2           text[12]
//      153    7 NewMultiMark1   text[6]
//      160    4 BandSeqB        i32
//      164    1 PrefixLocked    u8, never set here
//      165    1 QsyBand         band code of a band-change marker; 0 or ' ' in a contact
//      166    4 QsoNo           i32
//      170    1 ForeignQsl1     u8, never set here
//      171    1 ForeignQsl2     u8, never set here
//      172    1 ForeignFlag     u8, only ever cleared here
//      173   10 SentHead        text[9], characters 1..9 of the sent report
//      183   10 RcvdHead        text[9], characters 1..9 of the received report
//      193    1 QslSend         char
//      194    3 DokTail         text[2], characters 7..8 of the district exchange
//      197    3 RcvdMid1        text[2], characters 10..11 of the received report
//      200    3 SentMid1        text[2], characters 10..11 of the sent report
//      203    4 FreqMHz         IEEE single, 0 = not given
//      207    3 RcvdMid2        text[2], characters 12..13 of the received report
//      210    3 SentMid2        text[2], characters 12..13 of the sent report
//      213    2 ModeSeq         u16
//      215    1 (unused)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvelant {

inline constexpr size_t kQsoRecordSize = 216;

// Capacities of the text fields (characters, without the length byte).
inline constexpr size_t kQsoCallLength = 12;
inline constexpr size_t kQsoLocatorLength = 6;
inline constexpr size_t kQsoModeLength = 6;
inline constexpr size_t kQsoMultiMarkLength = 6;
inline constexpr size_t kQsoPrefixLength = 6;
inline constexpr size_t kQsoNameQthLength = 30;
inline constexpr size_t kQsoRegionCodeLength = 2;
inline constexpr size_t kQsoContinentLength = 2;

// A report text (signal report and exchange parts) holds at most 20 characters; a district
// exchange (DOK, LDK, area) at most 8.
inline constexpr size_t kQsoReportLength = 20;
inline constexpr size_t kQsoDokLength = 8;

// Which of the two report texts of a QSO.
enum class QsoReport { kSent, kReceived };

class QsoRecord {
 public:
  // A record of 216 zero bytes (a cleared buffer).
  QsoRecord() = default;

  // Takes a stored record. Returns nullopt unless `bytes` holds exactly 216 bytes.
  static std::optional<QsoRecord> FromBytes(std::span<const uint8_t> bytes);

  // The stored form; valid as long as this record lives.
  const std::array<uint8_t, kQsoRecordSize>& Bytes() const { return bytes_; }
  // Copies the stored form into `out`, which must hold at least 216 bytes (false otherwise).
  [[nodiscard]] bool CopyTo(std::span<uint8_t> out) const;

  void Clear() { bytes_.fill(0); }

  int32_t Reserved() const;
  int32_t RecordNo() const;
  void SetRecordNo(int32_t v);
  std::string Call() const;
  void SetCall(std::string_view v);
  std::string Locator() const;
  void SetLocator(std::string_view v);
  int32_t QsoDate() const;
  void SetQsoDate(int32_t v);
  int32_t QsoTime() const;
  void SetQsoTime(int32_t v);
  std::string Mode() const;
  void SetMode(std::string_view v);
  std::string NewMultiMark2() const;
  void SetNewMultiMark2(std::string_view v);
  int32_t DistanceKm() const;
  void SetDistanceKm(int32_t v);
  std::string PrefixEdit() const;
  void SetPrefixEdit(std::string_view v);
  std::string MultiPrefix() const;
  void SetMultiPrefix(std::string_view v);
  std::string NameQth() const;
  void SetNameQth(std::string_view v);
  uint8_t MarkFlag() const;
  std::string RegionCode() const;
  void SetRegionCode(std::string_view v);
  std::string Spare119() const;
  std::string Continent() const;
  void SetContinent(std::string_view v);
  char Band() const;
  void SetBand(char v);
  int32_t BandSeqA() const;
  void SetBandSeqA(int32_t v);
  uint16_t Points() const;
  void SetPoints(uint16_t v);
  char QslRcvd() const;
  void SetQslRcvd(char v);
  std::string Call2() const;
  void SetCall2(std::string_view v);
  std::string NewMultiMark1() const;
  void SetNewMultiMark1(std::string_view v);
  int32_t BandSeqB() const;
  void SetBandSeqB(int32_t v);
  uint8_t PrefixLocked() const;
  char QsyBand() const;
  void SetQsyBand(char v);
  int32_t QsoNo() const;
  void SetQsoNo(int32_t v);
  uint8_t ForeignQsl1() const;
  uint8_t ForeignQsl2() const;
  uint8_t ForeignFlag() const;
  // Clears ForeignFlag, as every resolution of the call's prefix does.
  void ClearForeignFlag();
  char QslSend() const;
  void SetQslSend(char v);
  float FreqMHz() const;
  void SetFreqMHz(float v);
  uint16_t ModeSeq() const;
  void SetModeSeq(uint16_t v);

  // The sent or received report text: the head, first mid, second mid and tail pieces joined.
  std::string ReadReport(QsoReport which) const;
  // Stores a report text: it is cut to 20 characters; characters 1..9 go to the head piece,
  // 10..11 to the first mid piece, 12..13 to the second mid piece and 14..20 to the tail piece.
  void WriteReport(QsoReport which, std::string_view text);

  // The district exchange (DOK, LDK or area): DokHead followed by DokTail.
  std::string ReadDok() const;
  // Stores a district exchange: cut to 8 characters, characters 1..6 into DokHead, 7..8 into
  // DokTail.
  void WriteDok(std::string_view dok);

  // True when the record is a band-change marker, not a contact: QsyBand is neither 0 nor ' '.
  bool IsQsyMarker() const;

  friend bool operator==(const QsoRecord&, const QsoRecord&) = default;

 private:
  std::array<uint8_t, kQsoRecordSize> bytes_{};
};

// Splits NameQth at its first ";" into name and QTH; without a ";" the whole text is the name.
struct NameAndQth {
  std::string name;
  std::string qth;
};
NameAndQth SplitNameQth(std::string_view name_qth);

}  // namespace korvelant
