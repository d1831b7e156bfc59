// The QSO log of one contest: file set "KVLK" + the contest number as four digits (contest 7 ->
// "KVLK0007"), 216-byte records, 27 keys, auto-numbered record number (key 4), flushed after
// every write.
//
// The keys are built from fields of the QSO record; its layout is in storage/files/qso_layout.h.
//
// Keys. P = the band code (byte at 132); F = '1' when the mark flag is 1, else a blank; G = the
// byte at 170, or the byte at 171 when the byte at 170 is 0 and the one at 171 is neither 0 nor
// a blank; DOK = the text at 125 followed by the text at 194, width 8; a base call is the call
// reduced by BaseCall and brought to width 14; texts are brought to the width given.
//
//   key  length  dups  built as
//   1    8       yes   date key + time key
//   2    22      yes   base call + date key + time key
//   3    14      yes   locator (6) + date key + time key
//   4    5       no    NumberToKey(record number), auto-numbered from 1
//   5    6       yes   multiplier prefix (6)
//   6    14      yes   base call
//   7    1       yes   F
//   8    6       yes   P + NumberToKey(band sequence number B)
//   9    21      yes   P + base call + mode (6)
//   10   7       yes   P + multiplier prefix (6)
//   11   6       yes   P + descending number of band sequence number A
//   12   6       yes   P + descending number of band sequence number B
//   13   5       yes   NumberToKey(QSO number)
//   14   2       yes   P + byte at 170
//   15   2       yes   P + byte at 171
//   16   2       yes   byte at 170 + byte at 171
//   17   2       yes   P + G
//   18   8       yes   DOK
//   19   6       yes   new-multiplier mark 1 (6)
//   20   6       yes   second call (first 6)
//   21   9       yes   P + DOK
//   22   7       yes   P + prefix as edited (6)
//   23   7       yes   P + locator (6)
//   24   6       yes   mode code of the mode (ModeCodeOf) + descending number of the mode
//                      sequence number
//   25   3       yes   P + region code (2)
//   26   3       yes   region code (2): a 2-byte key in a 3-byte index
//   27   7       yes   P + second call (first 6)
//
// The mode sequence number of key 24 is the u16 at 213; the byte at 215 is not part of it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "storage/fileobjects/file_definition.h"
#include "storage/files/qso_layout.h"

namespace korvelant {

inline constexpr char kQsoLogFilePrefix[] = "KVLK";
inline constexpr int kQsoRecordLength = static_cast<int>(qso::kRecordSize);
inline constexpr int kQsoLogKeyCount = 27;

// Key numbers of the QSO log.
inline constexpr int kQsoKeyDateTime = 1;
inline constexpr int kQsoKeyCallDateTime = 2;
inline constexpr int kQsoKeyLocatorDateTime = 3;
inline constexpr int kQsoKeyRecordNumber = 4;
inline constexpr int kQsoKeyMultiPrefix = 5;
inline constexpr int kQsoKeyCall = 6;
inline constexpr int kQsoKeyMark = 7;
inline constexpr int kQsoKeyBandSeqB = 8;
inline constexpr int kQsoKeyBandCallMode = 9;
inline constexpr int kQsoKeyBandMultiPrefix = 10;
inline constexpr int kQsoKeyBandSeqADescending = 11;
inline constexpr int kQsoKeyBandSeqBDescending = 12;
inline constexpr int kQsoKeyQsoNumber = 13;
inline constexpr int kQsoKeyBandForeign1 = 14;
inline constexpr int kQsoKeyBandForeign2 = 15;
inline constexpr int kQsoKeyForeign = 16;
inline constexpr int kQsoKeyBandForeignEither = 17;
inline constexpr int kQsoKeyDok = 18;
inline constexpr int kQsoKeyMultiMark1 = 19;
inline constexpr int kQsoKeyCall2 = 20;
inline constexpr int kQsoKeyBandDok = 21;
inline constexpr int kQsoKeyBandPrefixEdit = 22;
inline constexpr int kQsoKeyBandLocator = 23;
inline constexpr int kQsoKeyModeSeqDescending = 24;
inline constexpr int kQsoKeyBandRegion = 25;
inline constexpr int kQsoKeyRegion = 26;
inline constexpr int kQsoKeyBandCall2 = 27;

// "KVLK" followed by the contest number with at least four digits (leading zeros): 12 gives
// "KVLK0012". A number of five or more digits is written in full, so that no two contests ever
// share a QSO log. A negative number names no QSO log: the result is "".
std::string QsoLogFileName(int32_t contest_number);

// Key builder of the QSO log (keys 1..27 above; other numbers give "").
std::string BuildQsoLogKey(int key_number, std::span<const uint8_t> record);

// The definition of the QSO log of `contest_number`. For a negative number the name is empty, and
// a file object refuses such a definition.
FileDefinition QsoLogDefinition(int32_t contest_number);

}  // namespace korvelant
