// A file set can come from anywhere (a damaged disk, another program of the suite, a copy from
// an old computer): whatever its bytes, opening it through a file object and working with it
// must end in records, a rebuild or an error number, never in a crash, a hang or memory out of
// proportion to the files.
//
// Input: byte 0 picks the definition (even: the QSO log with 27 keys, odd: a small file with a
// unique number key and a text key with duplicates); bytes 1..4 give the length of the data
// file's part (little-endian, limited to what is there); the data file follows, the rest is the
// index file. A length of 0xFFFFFFFF leaves the index file out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/dialogs.h"
#include "storage/coding.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/retry_decision.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/qso_log_file.h"

namespace {

using namespace korvelant;

class SilentDialogs : public Dialogs {
 public:
  void ShowInfo(std::string_view) override {}
  bool AskYesNo(std::string_view, std::string_view) override { return false; }
};

std::string SmallKey(int key, std::span<const uint8_t> r) {
  if (r.size() < 32) return {};
  if (key == 1) {
    return NumberToKey(GetI32(r.data() + 4));
  }
  if (key == 2) {
    std::string t = GetText(r.data() + 8, 10);
    t.resize(10, ' ');
    return t;
  }
  return {};
}

FileDefinition SmallDefinition() {
  FileDefinition d;
  d.name = "FZSMALL";
  d.record_length = 40;
  d.keys = {{5, false}, {10, true}};
  d.auto_number_key = 1;
  d.build_key = SmallKey;
  return d;
}

// The file sets live on tmpfs when there is one: every input writes and syncs them.
const std::string& Directory() {
  static const std::string dir = [] {
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/kvfuzz.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return dir;
}

void RemoveDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(Directory(), ignored);
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

bool Setup() {
  static SilentDialogs dialogs;
  InstallDialogs(&dialogs);
  SetProgramEnd([](int) {});
  SetRetrySleep([](std::chrono::milliseconds) {});
  SetTrailDirectory(Directory());
  // Registered after the directory's name exists, so it runs before the name is destroyed.
  std::atexit(RemoveDirectory);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  if (size < 5) return 0;
  const bool qso_log = (data[0] & 1) == 0;
  FileDefinition def = qso_log ? QsoLogDefinition(1) : SmallDefinition();
  uint32_t dat_size = GetU32(data + 1);
  const uint8_t* rest = data + 5;
  size_t rest_size = size - 5;
  bool with_index = dat_size != 0xFFFFFFFFu;
  if (!with_index || dat_size > rest_size) dat_size = static_cast<uint32_t>(rest_size);
  const std::string base = Directory() + "/" + def.name;
  for (const char* ext : {".IX", ".DAT", ".SAV", ".ALT", ".MSG", "~.DAT", "~.IX"}) {
    std::remove((base + ext).c_str());
  }
  WriteFile(base + ".DAT", rest, dat_size);
  if (with_index) WriteFile(base + ".IX", rest + dat_size, rest_size - dat_size);

  if (!StartStorage().ok()) std::abort();
  FileObject* o = nullptr;
  if (AcquireFileObject(def, Directory(), &o).ok()) {
    // Walk every index a little, both ways, and change something.
    for (int k = 1; k <= def.KeyCount(); ++k) {
      int steps = 0;
      for (FileStatus s = o->ReadFirst(k); s.ok() && steps < 64; s = o->ReadNext(k)) ++steps;
      steps = 0;
      for (FileStatus s = o->ReadLast(k); s.ok() && steps < 8; s = o->ReadPrevious(k)) ++steps;
    }
    int64_t count = 0;
    (void)o->CountRecords(&count);
    for (int32_t n = 1; n <= 4; ++n) (void)o->ReadRecordNumber(n);
    if (o->ReadFirst(1).ok()) {
      o->buffer()[def.record_length - 1] ^= 0x5A;
      (void)o->UpdateCurrent();
      if (o->ReadLast(1).ok()) (void)o->DeleteCurrent(FollowUp::kFirst, 1);
    }
    o->ClearBuffer();
    PutText(o->buffer() + 8, 10, "FUZZ");
    (void)o->InsertCurrent();
  }
  StopStorage();
  return 0;
}
