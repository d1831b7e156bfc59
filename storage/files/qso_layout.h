// Layout of the QSO record: one contact of one contest as stored in the contest's QSO file
// ("KVLK" + the four-digit contest number), 216 bytes. The record class (QsoRecord), the QSO log's
// key builder, the storage benchmark and the test fixtures all use these descriptors.
//
// The layout is shared with a sibling program of the suite. Fields this module never sets
// (MarkFlag, Spare119, ForeignQsl1/2, PrefixLocked, the unused last byte) are carried unchanged.
// Texts are length-prefixed Windows-1252 strings; integers are little-endian. A date is a day
// number (days since 1 January 1600), a time seconds since midnight UTC; -1 means "none".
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
//      115    1 MarkFlag        u8, never set by this module
//      116    3 RegionCode      text[2]
//      119    3 Spare119        text[2], never set by this module
//      122    3 Continent       text[2]
//      125    7 DokHead         text[6], characters 1..6 of the district exchange
//      132    1 Band            band code
//      133    4 BandSeqA        i32
//      137    2 Points          u16
//      139    1 QslRcvd         char
//      140   13 Call2           text[12]
//      153    7 NewMultiMark1   text[6]
//      160    4 BandSeqB        i32
//      164    1 PrefixLocked    u8, never set by this module
//      165    1 QsyBand         band code of a band-change marker; 0 or ' ' in a contact
//      166    4 QsoNo           i32
//      170    1 ForeignQsl1     u8, never set by this module
//      171    1 ForeignQsl2     u8, never set by this module
//      172    1 ForeignFlag     u8, only ever cleared by this module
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

#include <cstddef>

#include "storage/record_fields.h"

namespace korvelant::qso {

inline constexpr size_t kRecordSize = 216;

inline constexpr I32Field kReserved{0};
inline constexpr I32Field kRecordNo{4};
inline constexpr TextField kCall{8, 12};
inline constexpr TextField kLocator{21, 6};
inline constexpr I32Field kQsoDate{28};
inline constexpr I32Field kQsoTime{32};
inline constexpr TextField kMode{36, 6};
inline constexpr TextField kSentTail{43, 7};
inline constexpr TextField kRcvdTail{51, 7};
inline constexpr TextField kNewMultiMark2{59, 6};
inline constexpr I32Field kDistanceKm{66};
inline constexpr TextField kPrefixEdit{70, 6};
inline constexpr TextField kMultiPrefix{77, 6};
inline constexpr TextField kNameQth{84, 30};
inline constexpr U8Field kMarkFlag{115};
inline constexpr TextField kRegionCode{116, 2};
inline constexpr TextField kSpare119{119, 2};
inline constexpr TextField kContinent{122, 2};
inline constexpr TextField kDokHead{125, 6};
inline constexpr CharField kBand{132};
inline constexpr I32Field kBandSeqA{133};
inline constexpr U16Field kPoints{137};
inline constexpr CharField kQslRcvd{139};
inline constexpr TextField kCall2{140, 12};
inline constexpr TextField kNewMultiMark1{153, 6};
inline constexpr I32Field kBandSeqB{160};
inline constexpr U8Field kPrefixLocked{164};
inline constexpr CharField kQsyBand{165};
inline constexpr I32Field kQsoNo{166};
inline constexpr U8Field kForeignQsl1{170};
inline constexpr U8Field kForeignQsl2{171};
inline constexpr U8Field kForeignFlag{172};
inline constexpr TextField kSentHead{173, 9};
inline constexpr TextField kRcvdHead{183, 9};
inline constexpr CharField kQslSend{193};
inline constexpr TextField kDokTail{194, 2};
inline constexpr TextField kRcvdMid1{197, 2};
inline constexpr TextField kSentMid1{200, 2};
inline constexpr F32Field kFreqMHz{203};
inline constexpr TextField kRcvdMid2{207, 2};
inline constexpr TextField kSentMid2{210, 2};
inline constexpr U16Field kModeSeq{213};

static_assert(FieldsFit(kRecordSize, kReserved, kRecordNo, kCall, kLocator, kQsoDate, kQsoTime,
                        kMode, kSentTail, kRcvdTail, kNewMultiMark2, kDistanceKm, kPrefixEdit,
                        kMultiPrefix, kNameQth, kMarkFlag, kRegionCode, kSpare119, kContinent,
                        kDokHead, kBand, kBandSeqA, kPoints, kQslRcvd, kCall2, kNewMultiMark1,
                        kBandSeqB, kPrefixLocked, kQsyBand, kQsoNo, kForeignQsl1, kForeignQsl2,
                        kForeignFlag, kSentHead, kRcvdHead, kQslSend, kDokTail, kRcvdMid1,
                        kSentMid1, kFreqMHz, kRcvdMid2, kSentMid2, kModeSeq));

// A report text (signal report and exchange parts) holds at most 20 characters, stored in four
// pieces in text order: head (1..9), first mid (10..11), second mid (12..13), tail (14..20).
inline constexpr size_t kReportLength = 20;
inline constexpr TextField kSentPieces[4] = {kSentHead, kSentMid1, kSentMid2, kSentTail};
inline constexpr TextField kRcvdPieces[4] = {kRcvdHead, kRcvdMid1, kRcvdMid2, kRcvdTail};

// A district exchange (DOK, LDK, area) holds at most 8 characters: DokHead then DokTail.
inline constexpr size_t kDokLength = 8;

}  // namespace korvelant::qso
