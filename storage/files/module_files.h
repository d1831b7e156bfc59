// The module's own file sets and the suite's settings files: names, definitions and key builders
// of KVSETUP, KVSETUP2, KVKK, KVKZ and KVLKTEMP. The QSO logs ("KVLK" + contest number) are in
// qso_log_file.h.
//
// Every record of these files starts with the i32 active mark (0 in a live record) followed by an
// i32 identifying number at offset 4.
//
//   file       record  keys  auto-number  flush after each write  holds
//   KVSETUP      3530     1  key 1        yes                     suite settings, own station
//   KVSETUP2    50408     1  key 1        yes                     further suite settings
//   KVKK          379     5  key 3        yes                     one record per contest
//   KVKZ        11608     1  none         yes                     per-contest evaluation record
//   KVLKTEMP      216     1  key 1        no                      scratch copy of a QSO log
//
// The single key of KVSETUP, KVSETUP2, KVKZ and KVLKTEMP is unique, 5 bytes:
// NumberToKey(i32 at 4).
//
// Keys of KVKK (the contest record):
//
//   key  length  dups  built as
//   1    26      yes   contest type (byte at 191) + contest title (text[25] at 24) width 25
//   2    5       yes   contest type (byte at 191) + date key of the start date (i32 at 8)
//   3    5       no    NumberToKey(contest number, i32 at 4); auto-numbered from 1
//   4    1       yes   index character (byte at 190)
//   5    25      yes   contest title (text[25] at 24) width 25
//
// Because key 3 is exactly the number key of the contest number, the auto-number runs over the
// whole file: a new contest gets the highest contest number in use + 1, and its QSO log is named
// after that number.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "storage/fileobjects/file_definition.h"
#include "storage/files/contest_layout.h"
#include "storage/files/evaluation_layout.h"

namespace korvelant {

inline constexpr char kSetupFileName[] = "KVSETUP";
inline constexpr char kSetup2FileName[] = "KVSETUP2";
inline constexpr char kContestFileName[] = "KVKK";
inline constexpr char kEvaluationFileName[] = "KVKZ";
inline constexpr char kQsoScratchFileName[] = "KVLKTEMP";

inline constexpr int kSetupRecordLength = 3530;
inline constexpr int kSetup2RecordLength = 50408;
inline constexpr int kContestRecordLength = static_cast<int>(contest::kRecordSize);
inline constexpr int kEvaluationRecordLength = static_cast<int>(evaluation::kRecordSize);

// Key numbers of KVKK.
inline constexpr int kContestKeyTypeTitle = 1;
inline constexpr int kContestKeyTypeStartDate = 2;
inline constexpr int kContestKeyNumber = 3;
inline constexpr int kContestKeyIndexChar = 4;
inline constexpr int kContestKeyTitle = 5;

// Key builder of the files whose only key is the identifying number: key 1 is NumberToKey of the
// i32 at offset 4; every other key number gives "".
std::string BuildIdentifyingNumberKey(int key_number, std::span<const uint8_t> record);

// Key builder of KVKK (keys 1..5 above; other numbers give "").
std::string BuildContestKey(int key_number, std::span<const uint8_t> record);

FileDefinition SetupFileDefinition();
FileDefinition Setup2FileDefinition();
FileDefinition ContestFileDefinition();
FileDefinition EvaluationFileDefinition();
FileDefinition QsoScratchFileDefinition();

}  // namespace korvelant
