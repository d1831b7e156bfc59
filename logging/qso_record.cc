#include "logging/qso_record.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "storage/coding.h"

namespace korvelant {
namespace {

constexpr size_t kOffReserved = 0;
constexpr size_t kOffRecordNo = 4;
constexpr size_t kOffCall = 8;
constexpr size_t kOffLocator = 21;
constexpr size_t kOffQsoDate = 28;
constexpr size_t kOffQsoTime = 32;
constexpr size_t kOffMode = 36;
constexpr size_t kOffSentTail = 43;
constexpr size_t kOffRcvdTail = 51;
constexpr size_t kOffNewMultiMark2 = 59;
constexpr size_t kOffDistanceKm = 66;
constexpr size_t kOffPrefixEdit = 70;
constexpr size_t kOffMultiPrefix = 77;
constexpr size_t kOffNameQth = 84;
constexpr size_t kOffMarkFlag = 115;
constexpr size_t kOffRegionCode = 116;
constexpr size_t kOffSpare119 = 119;
constexpr size_t kOffContinent = 122;
constexpr size_t kOffDokHead = 125;
constexpr size_t kOffBand = 132;
constexpr size_t kOffBandSeqA = 133;
constexpr size_t kOffPoints = 137;
constexpr size_t kOffQslRcvd = 139;
constexpr size_t kOffCall2 = 140;
constexpr size_t kOffNewMultiMark1 = 153;
constexpr size_t kOffBandSeqB = 160;
constexpr size_t kOffPrefixLocked = 164;
constexpr size_t kOffQsyBand = 165;
constexpr size_t kOffQsoNo = 166;
constexpr size_t kOffForeignQsl1 = 170;
constexpr size_t kOffForeignQsl2 = 171;
constexpr size_t kOffForeignFlag = 172;
constexpr size_t kOffSentHead = 173;
constexpr size_t kOffRcvdHead = 183;
constexpr size_t kOffQslSend = 193;
constexpr size_t kOffDokTail = 194;
constexpr size_t kOffRcvdMid1 = 197;
constexpr size_t kOffSentMid1 = 200;
constexpr size_t kOffFreqMHz = 203;
constexpr size_t kOffRcvdMid2 = 207;
constexpr size_t kOffSentMid2 = 210;
constexpr size_t kOffModeSeq = 213;

// A report text is stored in four pieces; the pieces in text order with their capacities.
struct Piece {
  size_t offset;
  size_t capacity;
};
constexpr Piece kSentPieces[4] = {
    {kOffSentHead, 9}, {kOffSentMid1, 2}, {kOffSentMid2, 2}, {kOffSentTail, 7}};
constexpr Piece kRcvdPieces[4] = {
    {kOffRcvdHead, 9}, {kOffRcvdMid1, 2}, {kOffRcvdMid2, 2}, {kOffRcvdTail, 7}};

constexpr size_t kDokHeadLength = 6;
constexpr size_t kDokTailLength = 2;

// Writes a text field and clears the bytes behind the text.
void PutField(uint8_t* p, size_t capacity, std::string_view text) {
  std::memset(p, 0, capacity + 1);
  PutText(p, capacity, text);
}

}  // namespace

std::optional<QsoRecord> QsoRecord::FromBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() != kQsoRecordSize) return std::nullopt;
  QsoRecord r;
  std::copy(bytes.begin(), bytes.end(), r.bytes_.begin());
  return r;
}

bool QsoRecord::CopyTo(std::span<uint8_t> out) const {
  if (out.size() < kQsoRecordSize) return false;
  std::copy(bytes_.begin(), bytes_.end(), out.begin());
  return true;
}

int32_t QsoRecord::Reserved() const {
  return GetI32(&bytes_[kOffReserved]);
}
int32_t QsoRecord::RecordNo() const {
  return GetI32(&bytes_[kOffRecordNo]);
}
void QsoRecord::SetRecordNo(int32_t v) {
  PutI32(&bytes_[kOffRecordNo], v);
}
std::string QsoRecord::Call() const {
  return GetText(&bytes_[kOffCall], kQsoCallLength);
}
void QsoRecord::SetCall(std::string_view v) {
  PutField(&bytes_[kOffCall], kQsoCallLength, v);
}
std::string QsoRecord::Locator() const {
  return GetText(&bytes_[kOffLocator], kQsoLocatorLength);
}
void QsoRecord::SetLocator(std::string_view v) {
  PutField(&bytes_[kOffLocator], kQsoLocatorLength, v);
}
int32_t QsoRecord::QsoDate() const {
  return GetI32(&bytes_[kOffQsoDate]);
}
void QsoRecord::SetQsoDate(int32_t v) {
  PutI32(&bytes_[kOffQsoDate], v);
}
int32_t QsoRecord::QsoTime() const {
  return GetI32(&bytes_[kOffQsoTime]);
}
void QsoRecord::SetQsoTime(int32_t v) {
  PutI32(&bytes_[kOffQsoTime], v);
}
std::string QsoRecord::Mode() const {
  return GetText(&bytes_[kOffMode], kQsoModeLength);
}
void QsoRecord::SetMode(std::string_view v) {
  PutField(&bytes_[kOffMode], kQsoModeLength, v);
}
std::string QsoRecord::NewMultiMark2() const {
  return GetText(&bytes_[kOffNewMultiMark2], kQsoMultiMarkLength);
}
void QsoRecord::SetNewMultiMark2(std::string_view v) {
  PutField(&bytes_[kOffNewMultiMark2], kQsoMultiMarkLength, v);
}
int32_t QsoRecord::DistanceKm() const {
  return GetI32(&bytes_[kOffDistanceKm]);
}
void QsoRecord::SetDistanceKm(int32_t v) {
  PutI32(&bytes_[kOffDistanceKm], v);
}
std::string QsoRecord::PrefixEdit() const {
  return GetText(&bytes_[kOffPrefixEdit], kQsoPrefixLength);
}
void QsoRecord::SetPrefixEdit(std::string_view v) {
  PutField(&bytes_[kOffPrefixEdit], kQsoPrefixLength, v);
}
std::string QsoRecord::MultiPrefix() const {
  return GetText(&bytes_[kOffMultiPrefix], kQsoPrefixLength);
}
void QsoRecord::SetMultiPrefix(std::string_view v) {
  PutField(&bytes_[kOffMultiPrefix], kQsoPrefixLength, v);
}
std::string QsoRecord::NameQth() const {
  return GetText(&bytes_[kOffNameQth], kQsoNameQthLength);
}
void QsoRecord::SetNameQth(std::string_view v) {
  PutField(&bytes_[kOffNameQth], kQsoNameQthLength, v);
}
uint8_t QsoRecord::MarkFlag() const {
  return bytes_[kOffMarkFlag];
}
std::string QsoRecord::RegionCode() const {
  return GetText(&bytes_[kOffRegionCode], kQsoRegionCodeLength);
}
void QsoRecord::SetRegionCode(std::string_view v) {
  PutField(&bytes_[kOffRegionCode], kQsoRegionCodeLength, v);
}
std::string QsoRecord::Spare119() const {
  return GetText(&bytes_[kOffSpare119], 2);
}
std::string QsoRecord::Continent() const {
  return GetText(&bytes_[kOffContinent], kQsoContinentLength);
}
void QsoRecord::SetContinent(std::string_view v) {
  PutField(&bytes_[kOffContinent], kQsoContinentLength, v);
}
char QsoRecord::Band() const {
  return static_cast<char>(bytes_[kOffBand]);
}
void QsoRecord::SetBand(char v) {
  bytes_[kOffBand] = static_cast<uint8_t>(v);
}
int32_t QsoRecord::BandSeqA() const {
  return GetI32(&bytes_[kOffBandSeqA]);
}
void QsoRecord::SetBandSeqA(int32_t v) {
  PutI32(&bytes_[kOffBandSeqA], v);
}
uint16_t QsoRecord::Points() const {
  return GetU16(&bytes_[kOffPoints]);
}
void QsoRecord::SetPoints(uint16_t v) {
  PutU16(&bytes_[kOffPoints], v);
}
char QsoRecord::QslRcvd() const {
  return static_cast<char>(bytes_[kOffQslRcvd]);
}
void QsoRecord::SetQslRcvd(char v) {
  bytes_[kOffQslRcvd] = static_cast<uint8_t>(v);
}
std::string QsoRecord::Call2() const {
  return GetText(&bytes_[kOffCall2], kQsoCallLength);
}
void QsoRecord::SetCall2(std::string_view v) {
  PutField(&bytes_[kOffCall2], kQsoCallLength, v);
}
std::string QsoRecord::NewMultiMark1() const {
  return GetText(&bytes_[kOffNewMultiMark1], kQsoMultiMarkLength);
}
void QsoRecord::SetNewMultiMark1(std::string_view v) {
  PutField(&bytes_[kOffNewMultiMark1], kQsoMultiMarkLength, v);
}
int32_t QsoRecord::BandSeqB() const {
  return GetI32(&bytes_[kOffBandSeqB]);
}
void QsoRecord::SetBandSeqB(int32_t v) {
  PutI32(&bytes_[kOffBandSeqB], v);
}
uint8_t QsoRecord::PrefixLocked() const {
  return bytes_[kOffPrefixLocked];
}
char QsoRecord::QsyBand() const {
  return static_cast<char>(bytes_[kOffQsyBand]);
}
void QsoRecord::SetQsyBand(char v) {
  bytes_[kOffQsyBand] = static_cast<uint8_t>(v);
}
int32_t QsoRecord::QsoNo() const {
  return GetI32(&bytes_[kOffQsoNo]);
}
void QsoRecord::SetQsoNo(int32_t v) {
  PutI32(&bytes_[kOffQsoNo], v);
}
uint8_t QsoRecord::ForeignQsl1() const {
  return bytes_[kOffForeignQsl1];
}
uint8_t QsoRecord::ForeignQsl2() const {
  return bytes_[kOffForeignQsl2];
}
uint8_t QsoRecord::ForeignFlag() const {
  return bytes_[kOffForeignFlag];
}
void QsoRecord::ClearForeignFlag() {
  bytes_[kOffForeignFlag] = 0;
}
char QsoRecord::QslSend() const {
  return static_cast<char>(bytes_[kOffQslSend]);
}
void QsoRecord::SetQslSend(char v) {
  bytes_[kOffQslSend] = static_cast<uint8_t>(v);
}
float QsoRecord::FreqMHz() const {
  return std::bit_cast<float>(GetU32(&bytes_[kOffFreqMHz]));
}
void QsoRecord::SetFreqMHz(float v) {
  PutU32(&bytes_[kOffFreqMHz], std::bit_cast<uint32_t>(v));
}
uint16_t QsoRecord::ModeSeq() const {
  return GetU16(&bytes_[kOffModeSeq]);
}
void QsoRecord::SetModeSeq(uint16_t v) {
  PutU16(&bytes_[kOffModeSeq], v);
}

std::string QsoRecord::ReadReport(QsoReport which) const {
  const Piece* pieces = which == QsoReport::kSent ? kSentPieces : kRcvdPieces;
  std::string text;
  for (int i = 0; i < 4; ++i) text += GetText(&bytes_[pieces[i].offset], pieces[i].capacity);
  return text;
}

void QsoRecord::WriteReport(QsoReport which, std::string_view text) {
  const Piece* pieces = which == QsoReport::kSent ? kSentPieces : kRcvdPieces;
  text = text.substr(0, kQsoReportLength);
  for (int i = 0; i < 4; ++i) {
    std::string_view piece = text.substr(0, std::min(text.size(), pieces[i].capacity));
    PutField(&bytes_[pieces[i].offset], pieces[i].capacity, piece);
    text.remove_prefix(piece.size());
  }
}

std::string QsoRecord::ReadDok() const {
  return GetText(&bytes_[kOffDokHead], kDokHeadLength) +
         GetText(&bytes_[kOffDokTail], kDokTailLength);
}

void QsoRecord::WriteDok(std::string_view dok) {
  dok = dok.substr(0, kQsoDokLength);
  std::string_view head = dok.substr(0, std::min(dok.size(), kDokHeadLength));
  PutField(&bytes_[kOffDokHead], kDokHeadLength, head);
  PutField(&bytes_[kOffDokTail], kDokTailLength, dok.substr(head.size()));
}

bool QsoRecord::IsQsyMarker() const {
  char q = QsyBand();
  return q != 0 && q != ' ';
}

NameAndQth SplitNameQth(std::string_view name_qth) {
  size_t semicolon = name_qth.find(';');
  if (semicolon == std::string_view::npos) return {std::string(name_qth), {}};
  return {std::string(name_qth.substr(0, semicolon)), std::string(name_qth.substr(semicolon + 1))};
}

}  // namespace korvelant
