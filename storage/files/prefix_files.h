// The suite's prefix data: the prefix table KVPREFIX and the two files of exceptional calls
// KVPREFEE and KVPREFES. All three have records of 181 bytes with one layout; KVPREFIX has 14
// keys, all with duplicates, the exception files the first 12 of them with key 1 unique.
//
// The keys are built from fields of the prefix record; its layout is in
// storage/files/prefix_layout.h.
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
#include "storage/files/prefix_layout.h"

namespace korvelant {

inline constexpr char kPrefixFileName[] = "KVPREFIX";
inline constexpr char kPrefixExceptionFileName1[] = "KVPREFEE";
inline constexpr char kPrefixExceptionFileName2[] = "KVPREFES";

inline constexpr int kPrefixDataRecordLength = static_cast<int>(prefix::kRecordSize);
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
