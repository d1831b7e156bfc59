// Shared helpers of the engine tests: a fresh directory per test with the engine started, and
// small tools to build keys, records and to look at or damage the raw files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/coding.h"
#include "storage/engine/engine.h"
#include "storage/engine/os_file.h"

namespace korvelant::engine::testing {

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Overwrites bytes of a file in place.
inline void Corrupt(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> I32Bytes(int32_t v) {
  std::vector<uint8_t> b(4);
  PutI32(b.data(), v);
  return b;
}

// A record of `len` bytes: mark 0, then `id` at offset 4, then a filler derived from the id.
inline std::vector<uint8_t> MakeRecord(int len, int32_t id) {
  std::vector<uint8_t> r(static_cast<size_t>(len), 0);
  PutI32(r.data() + 4, id);
  for (int i = 8; i < len; ++i) r[static_cast<size_t>(i)] = static_cast<uint8_t>(id * 7 + i);
  return r;
}

// Fixed-width key of a number, sorting like the number ("00042").
inline std::string NumKey(int v, int width = 5) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvengine-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    dir_ = buf.data();
    ASSERT_EQ(EngineStart(Buffers(), Layer()), kOk);
  }

  void TearDown() override {
    if (EngineStarted()) (void)EngineStop();
    SetFlushBurstWindow(kDefaultFlushBurstWindow);  // a test may have changed it
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  virtual int Buffers() const { return kDefaultPageBuffers; }
  virtual OsFileSystem* Layer() { return nullptr; }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Creates and opens a set; fails the test on error.
  Fileblock* CreateOpen(const std::string& name, int32_t rec_len, std::vector<KeyDefinition> keys) {
    EXPECT_EQ(CreateFileblock(Path(name), rec_len, keys), kOk);
    Fileblock* fb = nullptr;
    EXPECT_EQ(OpenFileblock(Path(name), false, &fb), kOk);
    return fb;
  }

  Fileblock* Open(const std::string& name) {
    Fileblock* fb = nullptr;
    EXPECT_EQ(OpenFileblock(Path(name), false, &fb), kOk);
    return fb;
  }

  // Every entry of an index in key order, as "key/ref".
  static std::vector<std::string> Entries(Fileblock* fb, int index) {
    std::vector<std::string> out;
    EXPECT_EQ(ResetCursor(fb, index), kOk);
    int32_t ref = 0;
    std::string key;
    while (StepNext(fb, index, ref, key) == kOk) out.push_back(key + "/" + std::to_string(ref));
    return out;
  }

  static std::vector<std::string> Faults(Fileblock* fb) {
    std::vector<std::string> faults;
    EXPECT_EQ(CheckFileblock(fb, faults), kOk);
    return faults;
  }

  static void ExpectConsistent(Fileblock* fb) {
    std::vector<std::string> faults = Faults(fb);
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
  }

  // Adds `n` records (ids 1..n unless `first_id` says otherwise) and returns their numbers.
  static std::vector<int32_t> AddRecords(Fileblock* fb, int n, int rec_len, int32_t first_id = 1) {
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) {
      int32_t recno = 0;
      EXPECT_EQ(InsertRecord(fb, MakeRecord(rec_len, first_id + i), recno), kOk);
      out.push_back(recno);
    }
    return out;
  }

  // Item count and LeftChild of a page as stored in the index file of a set with one index.
  struct StoredPage {
    int items;
    int32_t left_child;
    std::vector<int32_t> children;
    std::vector<std::string> keys;
  };
  StoredPage ReadStoredPage(const std::string& name, int32_t page, int key_length) {
    std::vector<uint8_t> ix = ReadFileBytes(Path(name + ".IX"));
    const size_t row = 62 * (static_cast<size_t>(key_length) + 9) + 6;
    const uint8_t* p = &ix.at(static_cast<size_t>(page) * row);
    StoredPage out{GetU16(p), GetI32(p + 2), {}, {}};
    for (int i = 0; i < out.items && i < 62; ++i) {
      const uint8_t* it = p + 6 + i * (key_length + 9);
      out.children.push_back(GetI32(it + 4));
      out.keys.emplace_back(reinterpret_cast<const char*>(it + 9), it[8]);
    }
    return out;
  }

  // Pages other than a root that hold fewer than capacity div 2 items, over every index of a
  // flushed set, read from the files themselves. The engine keeps this at 0.
  int UnderfilledPages(const std::string& name) {
    std::vector<uint8_t> dat = ReadFileBytes(Path(name + ".DAT"));
    std::vector<uint8_t> ix = ReadFileBytes(Path(name + ".IX"));
    int keys = dat.at(16);
    std::vector<int64_t> off(1, 0);
    for (int k = 0; k < keys; ++k) off.push_back(off.back() + GetI32(&ix.at(off.back() + 12)));
    const int64_t row = off.back();
    int under = 0;
    for (int k = 0; k < keys; ++k) {
      const uint8_t* h = &ix.at(static_cast<size_t>(off[static_cast<size_t>(k)]));
      int cap = GetU16(h + 26) ? GetU16(h + 26) : 62;
      int kl = (GetI32(h + 12) - 6) / cap - 9;
      std::vector<std::pair<int32_t, int>> todo = {{GetI32(h + 16), 0}};
      while (!todo.empty()) {
        auto [page, depth] = todo.back();
        todo.pop_back();
        if (page == 0 || depth > 8) continue;
        const uint8_t* p = &ix.at(static_cast<size_t>(page * row + off[static_cast<size_t>(k)]));
        int n = GetU16(p);
        if (depth > 0 && n < cap / 2) ++under;
        todo.push_back({GetI32(p + 2), depth + 1});
        for (int i = 0; i < n && i < 62; ++i)
          todo.push_back({GetI32(p + 6 + i * (kl + 9) + 4), depth + 1});
      }
    }
    return under;
  }

  static KeyHeaderInfo Header(Fileblock* fb, int index) {
    KeyHeaderInfo h;
    EXPECT_EQ(ReadKeyHeader(fb, index, h), kOk);
    return h;
  }

  static DataHeaderInfo Header(Fileblock* fb) {
    DataHeaderInfo h;
    EXPECT_EQ(ReadDataHeader(fb, h), kOk);
    return h;
  }

  std::string dir_;
};

}  // namespace korvelant::engine::testing
