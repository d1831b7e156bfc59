// The outcome of a file-object operation and the error numbers of the file-object layer.
//
// A status carries one error number: 0 for success, an engine number (9900..10999) or a number of
// this layer (0x3000 and above). Error classes group them: 0 ok, 1 not found, 2 retry may help,
// 3 restored from the journal, 4 and above everything else. Numbers of this layer are shown to
// the user as their low 12 bits.
#pragma once

#include <cstdint>

namespace korvelant {

// Numbers of the file-object layer. Their class is bits 12..15 minus 2 (0x3xxx class 1, 0x4xxx
// class 2, 0x6xxx class 4, 0x7xxx class 5).
inline constexpr int kErrRecordDeleted = 0x3001;         // the record read is a deleted slot
inline constexpr int kErrKeyPrefixDiffers = 0x3004;      // key found but its prefix differs
inline constexpr int kErrFileMissing = 0x3023;           // file set missing, not create-if-missing
inline constexpr int kErrReadOnlyNeedsRebuild = 0x405E;  // a read-only file set needs a rebuild
inline constexpr int kErrCloseAfterCheck = 0x600E;       // closing after a failed open check failed
inline constexpr int kErrRecordLengthDiffers = 0x600F;   // stored record length != definition
inline constexpr int kErrAutoNumberOverflow = 0x6010;    // next auto-number beyond the i32 range
inline constexpr int kErrNoMemoryWork = 0x6020;          // no memory for the work buffer
inline constexpr int kErrNoMemoryImage = 0x6021;         // no memory for the image buffer
inline constexpr int kErrNoMemoryScratch = 0x6022;       // no memory for the scratch buffer
inline constexpr int kErrKeysDiffer = 0x604D;            // stored keys != definition
inline constexpr int kErrMissingName = 0x7005;
inline constexpr int kErrMissingKeyTable = 0x7006;
inline constexpr int kErrMissingWorkBuffer = 0x7007;
inline constexpr int kErrMissingImageBuffer = 0x7008;
inline constexpr int kErrMissingScratchBuffer = 0x7009;
inline constexpr int kErrRecordLengthTooSmall = 0x700A;
inline constexpr int kErrTooManyKeys = 0x700B;
inline constexpr int kErrKeyTooLong = 0x700D;
inline constexpr int kErrInsertMarkedDeleted = 0x7011;  // work buffer's first 4 bytes not 0
inline constexpr int kErrUpdateNoCurrent = 0x7013;      // UpdateCurrent without a current record
inline constexpr int kErrUpdateMarkedDeleted = 0x7014;  // UpdateCurrent on a buffer marked deleted
inline constexpr int kErrNoCurrentRecord = 0x7016;      // DeleteCurrent without a current record
inline constexpr int kErrKeyNumberTooHigh = 0x7025;
inline constexpr int kErrKeyNotDefined = 0x7026;
inline constexpr int kErrKeyLengthZero = 0x702D;
inline constexpr int kErrDuplicateAlias = 0x7038;
inline constexpr int kErrTrailOverflow = 0x703A;  // more than 4 errors in one operation
inline constexpr int kErrVariableSectionTooSmall = 0x7043;
inline constexpr int kErrBufferChanged = 0x7050;  // work buffer changed since it was read
inline constexpr int kErrRetryReentered = 0x7058;

// Not an engine number: too many files open (more file objects than the storage system has room
// for, or the operating system's limit).
inline constexpr int kErrTooManyFiles = 91;

// Engine numbers that the file-object layer and the rebuild produce or react to.
inline constexpr int kErrPathNotFound = 9900;
inline constexpr int kErrOsTooManyFiles = 9901;
inline constexpr int kErrOsFileNotFound = 9903;
inline constexpr int kErrIndexSuspect = 10010;  // DirtyFlag set, or the index cannot be opened
inline constexpr int kErrShortRead = 10070;
inline constexpr int kErrShortWrite = 10075;
inline constexpr int kErrBadPageSize = 10120;
inline constexpr int kErrNoDataAccess = 10140;
inline constexpr int kErrFreeChainDamaged = 10170;
inline constexpr int kErrNoDataAccess2 = 10141;
inline constexpr int kErrKeyNotFound = 10200;
inline constexpr int kErrNoKeyAtOrAfter = 10210;
inline constexpr int kErrKeyNotPresent = 10220;
inline constexpr int kErrKeyNotAdded = 10230;
inline constexpr int kErrEndOfIndex = 10250;
inline constexpr int kErrStartOfIndex = 10260;
inline constexpr int kErrPairNotFound = 10270;
inline constexpr int kErrMoveToSavedFailed = 10399;
inline constexpr int kErrNoSavedFile = 10410;
inline constexpr int kErrReorgNoBuffers = 10411;
inline constexpr int kErrReorgRecordTooLong = 10412;
inline constexpr int kErrRebuildStopped = 10460;
inline constexpr int kErrSavedAndDataExist = 10465;
inline constexpr int kErrKeyBuilderFailed = 10470;

// Class of an error number: 0 ok, 1 not found, 2 retry may help, 3 restored from the journal,
// 4 other engine errors; layer numbers 0x3000..0x7FFF give 1..5, anything above 99.
int ErrorClassOf(int error);

// The number as the user sees it: numbers of 0x3000 and above are shown as their low 12 bits.
int DisplayedErrorNumber(int error);

class [[nodiscard]] FileStatus {
 public:
  FileStatus() = default;
  explicit FileStatus(int error) : error_(error) {}
  static FileStatus Ok() { return FileStatus(); }

  bool ok() const { return error_ == 0; }
  int error() const { return error_; }
  int error_class() const { return ErrorClassOf(error_); }
  // Class 1: the key, record or file was not found; the caller decides.
  bool not_found() const { return error_class() == 1; }

  bool operator==(const FileStatus&) const = default;

 private:
  int error_ = 0;
};

}  // namespace korvelant
