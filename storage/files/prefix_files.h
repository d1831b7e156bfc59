// The suite's prefix data: the prefix table KVPREFIX and the two files of exceptional calls
// KVPREFEE and KVPREFES. All three have records of 181 bytes with one layout; KVPREFIX has 14
// keys, all with duplicates, the exception files the first 12 of them with key 1 unique.
//
// The fields the keys are built from (text[n]: length byte + up to n characters; the whole
// record with every field is described by the prefix data layer, suite/prefix_record.h):
//
//   OFFSET  SIZE  FIELD
//   4       4     i32 identifying number
//   8       15    text[14] lookup text: a prefix, or a call in the exception files
//   23      1     char limit character of a pattern (0 = none)
//   24      4     text[3] second identifier
//   28      1     char mark ('J' = valid for every call beginning with the lookup text)
//   37      7     text[6] redirection prefix 1
//   44      7     text[6] redirection prefix 2
//   51      7     text[6] redirection prefix 3
//   58      1     u8 choice flag (non-zero: the user chooses the entity)
//   59      2     u16 DXCC entity number
//   61      7     text[6] DXCC prefix
//   68      7     text[6] special prefix
//   75      3     text[2] continent
//   78      1     u8 CQ zone
//   79      1     u8 ITU zone
//   80      33    text[32] country name
//
// Keys ("width n": cut or filled with blanks to n characters; a zone as two digits with a
// leading zero, taken modulo 100; a character byte 0 becomes a blank):
//
//   key  length  built as
//   1    6       NumberToKey(identifying number) + mark  (unique in the exception files)
//   2    12      lookup text, width 12
//   3    9       lookup text, width 6 + second identifier, width 3
//   4    8       continent, width 2 + lookup text, width 6
//   5    8       CQ zone + lookup text, width 6
//   6    8       ITU zone + lookup text, width 6
//   7    36      country name, width 30 + lookup text, width 6
//   8    14      lookup text, width 14 (the whole-call key of the exception search)
//   9    13      DXCC prefix, width 6 + lookup text, width 7
//   10   7       redirection prefix 1, width 6 + 'J' when the choice flag is set, else a blank
//   11   6       redirection prefix 2, width 6
//   12   6       redirection prefix 3, width 6
//   13   5       NumberToKey(DXCC entity number)                       (KVPREFIX only)
//   14   7       special prefix, width 6 + limit character             (KVPREFIX only)
//
// The prefix files are reference data written in bulk by an import, not while logging: they are
// not flushed after every write (closing the file set flushes it once). An import interrupted by a
// crash leaves the file set marked changed; the next open rebuilds it and the import can be run
// again.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "storage/fileobjects/file_definition.h"

namespace korvelant {

inline constexpr char kPrefixFileName[] = "KVPREFIX";
inline constexpr char kPrefixExceptionFileName1[] = "KVPREFEE";
inline constexpr char kPrefixExceptionFileName2[] = "KVPREFES";

inline constexpr int kPrefixDataRecordLength = 181;
inline constexpr int kPrefixTableKeys = 14;
inline constexpr int kPrefixExceptionKeys = 12;

// Key builder of the prefix table: keys 1..14 (other numbers give "").
std::string BuildPrefixFileKey(int key_number, std::span<const uint8_t> record);
// Key builder of the exception files: keys 1..12 as above (other numbers give "").
std::string BuildPrefixExceptionFileKey(int key_number, std::span<const uint8_t> record);

FileDefinition PrefixFileDefinition();
// `name` is kPrefixExceptionFileName1 or kPrefixExceptionFileName2.
FileDefinition PrefixExceptionFileDefinition(const char* name);

}  // namespace korvelant
