// The comparison peer of the storage benchmark: the QSO file as one SQLite table with the record
// and its 27 key strings as BLOB columns, and one index per key (unique where the QSO log's key
// is unique). BLOBs compare with memcmp and a shorter prefix first, the same order as the ISAM
// key strings, so both peers answer every query with the same rows.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/qso_workload.h"

namespace korvelant::bench {

class SqlitePeer {
 public:
  enum class Journal { kWal, kRollback };

  // Creates a new database at `path` (an existing one is removed first). `cache_kib` is the page
  // cache size; synchronous=FULL throughout.
  SqlitePeer(const std::string& path, Journal journal, int cache_kib = 2000) : path_(path) {
    Remove(path);
    Check(sqlite3_open(path.c_str(), &db_), "open");
    Exec(journal == Journal::kWal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
    Exec("PRAGMA synchronous=FULL");
    Exec("PRAGMA cache_size=-" + std::to_string(cache_kib));
    std::string create = "CREATE TABLE qso(id INTEGER PRIMARY KEY, rec BLOB NOT NULL";
    for (int k = 1; k <= kQsoKeys; ++k) create += ", k" + std::to_string(k) + " BLOB NOT NULL";
    Exec(create + ")");
    for (int k = 1; k <= kQsoKeys; ++k) {
      std::string n = std::to_string(k);
      Exec(std::string(kQsoKeyShapes[k - 1].dups ? "CREATE INDEX" : "CREATE UNIQUE INDEX") + " ix" +
           n + " ON qso(k" + n + ")");
    }
    std::string insert = "INSERT INTO qso VALUES(?";
    for (int k = 0; k <= kQsoKeys; ++k) insert += ",?";
    insert_ = Prepare(insert + ")");
    by_bcm21_ = Prepare("SELECT id FROM qso WHERE k9 = ? ORDER BY id LIMIT 1");
    by_call14_ = Prepare("SELECT id FROM qso WHERE k6 = ? ORDER BY id LIMIT 1");
    walk_ = Prepare("SELECT id, rec FROM qso ORDER BY k1, id");
  }
  ~SqlitePeer() {
    for (sqlite3_stmt* s : {insert_, by_bcm21_, by_call14_, walk_}) sqlite3_finalize(s);
    sqlite3_close(db_);
    Remove(path_);
  }
  SqlitePeer(const SqlitePeer&) = delete;
  SqlitePeer& operator=(const SqlitePeer&) = delete;

  // The connection, for look-ups a benchmark adds of its own.
  sqlite3* db() const { return db_; }

  static void Remove(const std::string& path) {
    for (const char* ext : {"", "-wal", "-shm", "-journal"}) std::remove((path + ext).c_str());
  }

  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::fprintf(stderr, "sqlite: %s: %s\n", sql.c_str(), err ? err : "?");
      std::exit(1);
    }
  }

  // Inserts one record with its keys as its own statement (autocommit unless a transaction
  // is open).
  void Insert(int64_t id, const Record& rec, const KeySet& keys) {
    sqlite3_bind_int64(insert_, 1, id);
    sqlite3_bind_blob(insert_, 2, rec.data(), rec.size(), SQLITE_STATIC);
    for (int k = 0; k < kQsoKeys; ++k)
      sqlite3_bind_blob(insert_, k + 3, keys[k].data(), keys[k].size(), SQLITE_STATIC);
    Step(insert_, SQLITE_DONE, "insert");
    sqlite3_reset(insert_);
  }

  // The smallest id whose key 9 (band + base call + mode) or key 6 (base call) equals `key`;
  // 0 when there is none.
  int64_t LookupBcm21(const Key& key) { return Lookup(by_bcm21_, key); }
  int64_t LookupCall14(const Key& key) { return Lookup(by_call14_, key); }

  // Calls each(id, record bytes, size) for every record in date/time order; returns how many.
  template <typename Fn>
  int64_t Walk(Fn&& each) {
    int64_t rows = 0;
    int rc;
    while ((rc = sqlite3_step(walk_)) == SQLITE_ROW) {
      const void* blob = sqlite3_column_blob(walk_, 1);
      int size = sqlite3_column_bytes(walk_, 1);
      each(sqlite3_column_int64(walk_, 0), static_cast<const uint8_t*>(blob), size);
      ++rows;
    }
    if (rc != SQLITE_DONE) Fail("walk");
    sqlite3_reset(walk_);
    return rows;
  }

 private:
  int64_t Lookup(sqlite3_stmt* s, const Key& key) {
    sqlite3_bind_blob(s, 1, key.data(), key.size(), SQLITE_STATIC);
    int64_t id = 0;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      id = sqlite3_column_int64(s, 0);
    } else if (rc != SQLITE_DONE) {
      Fail("lookup");
    }
    sqlite3_reset(s);
    return id;
  }

  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    Check(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), sql.c_str());
    return s;
  }
  void Step(sqlite3_stmt* s, int want, const char* what) {
    if (sqlite3_step(s) != want) Fail(what);
  }
  void Check(int rc, const char* what) {
    if (rc != SQLITE_OK) Fail(what);
  }
  [[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "sqlite: %s failed: %s\n", what, db_ ? sqlite3_errmsg(db_) : "?");
    std::exit(1);
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* by_bcm21_ = nullptr;
  sqlite3_stmt* by_call14_ = nullptr;
  sqlite3_stmt* walk_ = nullptr;
};

}  // namespace korvelant::bench
