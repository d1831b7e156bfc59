// File sets of the other programs of the suite that the module opens: the station profiles
// (KVPRO), the call-book (KVCBUCH), the call list (KVCALL), QSL routes (KVQSLVIA) and the call and
// log notes (KVCNOTE, KVLNOTE). The prefix files are in prefix_files.h.
//
// These definitions must match the files the other programs write; none of them has an
// auto-number except KVPRO. All are flushed after every write: the module writes them only now
// and then (a call-book entry, a note), and a change acknowledged to the user must survive a
// crash like a QSO does.
//
//   file      record                               keys (length, duplicates)
//   KVQSLVIA  63                                   (22, no)
//   KVCBUCH   333                                  (10, no) (6, yes) (6, yes) (10, yes) (20, yes)
//                                                  (4, yes) (18, yes) then six of (6, yes)
//   KVPRO     variable: sections of 14699 bytes,   (5, no) (20, yes); key 1 auto-numbered
//             records up to 54699 bytes
//   KVCNOTE   298                                  (10, no)
//   KVLNOTE   314                                  (27, no) (22, no)
//   KVCALL    71                                   (10, no) (5, yes) (5, yes) (10, yes) (1, yes)
//                                                  (5, yes) (3, yes)
//
// Key construction (texts brought to the width given, blank-filled on the right):
//   KVQSLVIA  1: call (text[14] at 4) width 14 + date key (i32 at 19) + time key (i32 at 23)
//   KVPRO     1: NumberToKey(profile number, i32 at 4); 2: profile name (text[20] at 8) width 20
//   KVCNOTE   1: call (text[10] at 4) width 10
//   KVLNOTE   1: NumberToKey(i32 at 4) + call (text[14] at 8) width 14 + date key (i32 at 23)
//                + time key (i32 at 27); 2: key 1 without the number
//   KVCBUCH   see the call-book record below
//   KVCALL    see the call-list record below
//
// Call-book record (KVCBUCH, 333 bytes): its layout and keys are in
// storage/files/call_book_layout.h; the station profile record (KVPRO) is in
// storage/files/station_layout.h.
//
// Call-list record (KVCALL, 71 bytes): the suite's list of calls with member numbers, used where
// the call-book has no entry. Key 1 is the call; the other keys are built from these fields:
//
//   OFFSET  SIZE  FIELD                                 KEY
//   0       4     i32 active mark
//   4       11    text[10] call sign (the base call)    1: width 10, unique
//   15      6     text[5] DIG member number             2: width 5
//   21      6     text[5] AGCW member number            3: width 5
//   27      21    text[20] name                         4: first 10 characters, width 10
//   48      1     char licence class                    5: the byte as it is
//   49      9     text[8] DOK                           7: first 3 characters, width 3
//   58      5     text[4] Naval member number           6: blank-filled on the left to 5
//   63      8     not used
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "storage/fileobjects/file_definition.h"
#include "storage/files/call_book_layout.h"
#include "storage/files/station_layout.h"

namespace korvelant {

inline constexpr char kProfileFileName[] = "KVPRO";
inline constexpr char kCallBookFileName[] = "KVCBUCH";
inline constexpr char kCallListFileName[] = "KVCALL";
inline constexpr char kQslRouteFileName[] = "KVQSLVIA";
inline constexpr char kCallNoteFileName[] = "KVCNOTE";
inline constexpr char kLogNoteFileName[] = "KVLNOTE";

inline constexpr int kProfileSectionLength = static_cast<int>(station::kSectionSize);
inline constexpr int kProfileMaxRecordLength = static_cast<int>(station::kMaxRecordSize);
inline constexpr int kCallBookRecordLength = static_cast<int>(call_book::kRecordSize);
inline constexpr int kCallListRecordLength = 71;
inline constexpr int kQslRouteRecordLength = 63;
inline constexpr int kCallNoteRecordLength = 298;
inline constexpr int kLogNoteRecordLength = 314;

// Key numbers of the call-book.
inline constexpr int kCallBookKeyCall = 1;
inline constexpr int kCallBookKeyDig = 2;
inline constexpr int kCallBookKeyAgcw = 3;
inline constexpr int kCallBookKeyText96 = 4;
inline constexpr int kCallBookKeyName = 5;
inline constexpr int kCallBookKeyNaval = 6;
inline constexpr int kCallBookKeyDokCall = 7;
inline constexpr int kCallBookKeyFirstExtra = 8;  // keys 8..13

// Call-list fields.
inline constexpr size_t kCallListCallOffset = 4;
inline constexpr size_t kCallListCallCapacity = 10;
inline constexpr size_t kCallListDigOffset = 15;
inline constexpr size_t kCallListDigCapacity = 5;
inline constexpr size_t kCallListAgcwOffset = 21;
inline constexpr size_t kCallListAgcwCapacity = 5;
inline constexpr size_t kCallListNameOffset = 27;
inline constexpr size_t kCallListNameCapacity = 20;
inline constexpr size_t kCallListClassOffset = 48;
inline constexpr size_t kCallListDokOffset = 49;
inline constexpr size_t kCallListDokCapacity = 8;
inline constexpr size_t kCallListNavalOffset = 58;
inline constexpr size_t kCallListNavalCapacity = 4;

// Key numbers of the call list.
inline constexpr int kCallListKeyCall = 1;
inline constexpr int kCallListKeyDig = 2;
inline constexpr int kCallListKeyAgcw = 3;
inline constexpr int kCallListKeyName = 4;
inline constexpr int kCallListKeyClass = 5;
inline constexpr int kCallListKeyNaval = 6;
inline constexpr int kCallListKeyDok = 7;

// Station profiles: key numbers.
inline constexpr int kProfileKeyNumber = 1;
inline constexpr int kProfileKeyName = 2;

// Key builders (other key numbers give "").
std::string BuildProfileKey(int key_number, std::span<const uint8_t> record);
std::string BuildCallBookKey(int key_number, std::span<const uint8_t> record);
std::string BuildCallListKey(int key_number, std::span<const uint8_t> record);
std::string BuildQslRouteKey(int key_number, std::span<const uint8_t> record);
std::string BuildCallNoteKey(int key_number, std::span<const uint8_t> record);
std::string BuildLogNoteKey(int key_number, std::span<const uint8_t> record);

FileDefinition ProfileFileDefinition();
FileDefinition CallBookFileDefinition();
FileDefinition CallListFileDefinition();
FileDefinition QslRouteFileDefinition();
FileDefinition CallNoteFileDefinition();
FileDefinition LogNoteFileDefinition();

}  // namespace korvelant
