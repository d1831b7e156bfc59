// The engine as a whole: start and stop, the global result, entry checks, error classes and
// exclusive use of a file set.
#include <errno.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storage/engine/engine_fixture.h"

namespace korvelant::engine::testing {
namespace {

using Engine = EngineTest;

// Runs without the fixture, so the engine starts stopped. A start with 7 buffers fails and one
// with 8 succeeds. EngineOk and EngineError follow each start's result, and a second start fails
// without changing the buffer count.
TEST(EngineStartStop, RefusesBadStartsAndWorkBeforeTheStart) {
  ASSERT_FALSE(EngineStarted());
  EXPECT_EQ(EngineStop(), kErrNotStarted);
  EXPECT_EQ(CreateFileblock("/tmp/never", 40, std::vector<KeyDefinition>{}), kErrNotStarted);
  EXPECT_FALSE(EngineOk);
  EXPECT_EQ(EngineStart(7), kErrTooFewRequested);
  EXPECT_EQ(EngineError, kErrTooFewRequested);
  ASSERT_EQ(EngineStart(8), kOk);
  EXPECT_TRUE(EngineOk);
  EXPECT_EQ(EngineError, 0);
  EXPECT_EQ(EngineBufferCount(), 8);
  EXPECT_EQ(EngineStart(160), kErrStartedTwice);
  EXPECT_EQ(EngineBufferCount(), 8);
  EXPECT_EQ(EngineStop(), kOk);
  EXPECT_FALSE(EngineStarted());
  // The default gives 160 buffers, and with no layer passed the engine runs on the POSIX file
  // system.
  ASSERT_EQ(EngineStart(kDefaultPageBuffers), kOk);
  EXPECT_EQ(EngineBufferCount(), 160);
  EXPECT_EQ(EngineFileSystem(), PosixFileSystem());
  EXPECT_EQ(EngineVersion(), "05.53");
  EXPECT_EQ(EngineStop(), kOk);
}

TEST_F(Engine, StopClosesOpenSetsCleanly) {
  Fileblock* fb = CreateOpen("E", 40, {{5, false}});
  int32_t recno = 0;
  ASSERT_EQ(InsertRecord(fb, MakeRecord(40, 1), recno), kOk);
  ASSERT_EQ(InsertKey(fb, 1, recno, "K"), kOk);
  ASSERT_EQ(EngineStop(), kOk);
  // After the stop, byte 20 of the data file reads 0. A restart then reopens the set and finds its
  // key and a consistent set.
  EXPECT_EQ(ReadFileBytes(Path("E.DAT"))[20], 0);
  ASSERT_EQ(EngineStart(kDefaultPageBuffers), kOk);
  fb = Open("E");
  EXPECT_EQ(Entries(fb, 1), std::vector<std::string>{"K/1"});
  ExpectConsistent(fb);
}

TEST_F(Engine, EntryChecksComeBeforeAnyWork) {
  Fileblock* fb = CreateOpen("E", 40, {{5, false}, {8, true}});
  int32_t n = 0;
  std::string key;
  // A pointer to a local int is rejected as invalid before any work, just as null is.
  auto* bogus = reinterpret_cast<Fileblock*>(&n);
  EXPECT_EQ(RecordsInUse(bogus, n), kErrInvalidFileblock);
  EXPECT_EQ(RecordsInUse(nullptr, n), kErrInvalidFileblock);
  EXPECT_EQ(CloseFileblock(bogus), kErrNotOpen);
  // Index numbers run from 1 to the number of key definitions, so with two indexes 0, 3 and -1 are
  // out of range.
  EXPECT_EQ(IndexSize(fb, 0, n), kErrIndexRange);
  EXPECT_EQ(IndexSize(fb, 3, n), kErrIndexRange);
  EXPECT_EQ(InsertKey(fb, 3, 1, "A"), kErrIndexRange);
  EXPECT_EQ(StepNext(fb, -1, n, key), kErrIndexRange);
  ASSERT_EQ(IndexSize(fb, 2, n), kOk);
  EXPECT_EQ(n, 0);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  // A closed set is no set any more.
  EXPECT_EQ(RecordsInUse(fb, n), kErrInvalidFileblock);
  EXPECT_EQ(CloseFileblock(fb), kErrNotOpen);
}

TEST_F(Engine, ErrorClassesGroupTheNumbers) {
  // Pairs of error number and expected class. For example, 0x3001 gives class 1, 0x7011 gives
  // class 5, 0x2FFF gives 4 and 0x8000 gives 99.
  const std::pair<int, int> cases[] = {
      {0, 0},      {9900, 2},   {10065, 2},  {10399, 2},  {9903, 1},    {10200, 1},  {10299, 1},
      {10410, 1},  {10001, 3},  {10009, 3},  {10010, 4},  {10140, 4},   {10070, 4},  {9901, 4},
      {0x3001, 1}, {0x405E, 2}, {0x600F, 4}, {0x7011, 5}, {0x8000, 99}, {0x2FFF, 4},
  };
  for (const auto& [error, cls] : cases) EXPECT_EQ(ErrorClass(error), cls) << error;
}

TEST_F(Engine, SecondOpenOfASetInUseFailsAlsoFromAnotherProcess) {
  Fileblock* fb = CreateOpen("E", 40, {{5, false}});
  int32_t recno = 0;
  ASSERT_EQ(InsertRecord(fb, MakeRecord(40, 1), recno), kOk);
  Fileblock* second = nullptr;
  // A second open of a set in use fails, and FirstOsCall and FirstOsError report the open call and
  // EWOULDBLOCK.
  EXPECT_EQ(OpenFileblock(Path("E"), false, &second), kErrOsOther);
  EXPECT_EQ(FirstOsCall, kOsCallOpen);
  EXPECT_EQ(FirstOsError, EWOULDBLOCK);
  EXPECT_EQ(OpenFileblock(Path("E"), true, &second), kErrOsOther) << "read-only as well";
  EXPECT_EQ(CreateFileblock(Path("E"), 40, std::vector<KeyDefinition>{}), kErrOsOther)
      << "a set in use is not replaced";
  EXPECT_EQ(EraseFileblock(Path("E")), kErrOsOther);
  EXPECT_TRUE(std::filesystem::exists(Path("E.DAT")));

  // The fork checks that exclusion holds across processes. The child opens the data file directly
  // through the POSIX layer and exits 0 only if that open is refused with kErrOsOther.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child sees the parent's set in use, through its own open of the files.
    std::unique_ptr<OsFile> f;
    OsStatus s = PosixFileSystem()->Open(Path("E.DAT"), OsOpenMode::kExisting, f);
    // _exit leaves the child without running gtest's or static destructors on state copied from
    // the parent.
    _exit(s.error == kErrOsOther ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // Once the set is closed it opens again. Erasing it removes both files, and erasing it a second
  // time still succeeds.
  ASSERT_EQ(CloseFileblock(fb), kOk);
  ASSERT_EQ(OpenFileblock(Path("E"), false, &second), kOk);
  ASSERT_EQ(CloseFileblock(second), kOk);
  ASSERT_EQ(EraseFileblock(Path("E")), kOk);
  EXPECT_FALSE(std::filesystem::exists(Path("E.DAT")));
  EXPECT_FALSE(std::filesystem::exists(Path("E.IX")));
  EXPECT_EQ(EraseFileblock(Path("E")), kOk) << "nothing left to erase is no error";
}

TEST_F(Engine, FilesetsShareTheRingOfBuffers) {
  // Two sets whose trees need far more pages than the smallest ring holds.
  ASSERT_EQ(EngineStop(), kOk);
  // Eight buffers, the smallest allowed, force the pages of both sets through one small shared
  // ring.
  ASSERT_EQ(EngineStart(8), kOk);
  Fileblock* a = CreateOpen("A", 24, {{50, false}, {1, true}});
  Fileblock* b = CreateOpen("B", 24, {{14, true}});
  std::vector<int32_t> ra = AddRecords(a, 3000, 24);
  std::vector<int32_t> rb = AddRecords(b, 3000, 24);
  for (int i = 0; i < 3000; ++i) {
    // 7919 is coprime to 3000, so i * 7919 mod 3000 visits each value from 0 to 2999 exactly once,
    // in scattered order. For example, i = 1 gives 1919, the key "001919".
    std::string k = NumKey((i * 7919) % 3000, 6);
    // 44 'x' plus 6 digits fill the 50-byte key. Index 2 gets only the last digit, so it holds ten
    // values with 300 records each.
    ASSERT_EQ(InsertKey(a, 1, ra[static_cast<size_t>(i)], std::string(44, 'x') + k), kOk);
    ASSERT_EQ(InsertKey(a, 2, ra[static_cast<size_t>(i)], k.substr(5)), kOk);
    ASSERT_EQ(InsertKey(b, 1, rb[static_cast<size_t>(i)], k.substr(2)), kOk);
  }
  ExpectConsistent(a);
  ExpectConsistent(b);
  // Closing A while B stays open must leave B consistent. A then reopens with all 3000 entries in
  // each index.
  ASSERT_EQ(CloseFileblock(a), kOk);
  ExpectConsistent(b);
  a = Open("A");
  EXPECT_EQ(Entries(a, 1).size(), 3000u);
  EXPECT_EQ(Entries(a, 2).size(), 3000u);
  ExpectConsistent(a);
}

}  // namespace
}  // namespace korvelant::engine::testing
