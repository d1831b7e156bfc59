// The entry cycle on a large log: a keystroke in the call field, leaving the call field and a
// durable save, through ContestLogSession on a QSO log of n QSOs (100,000 by default), with the
// prefix files imported from the country file when the system has one. Then the look-ups the
// cycle makes (duplicate search, next numbers, call-book) through the ISAM engine and through
// SQLite with the same 27 indexes, in the same run, and their ratio.
//
//   bench_logging_bench [n] [folder]
//
// Figures printed: p50/p99 of each entry step in milliseconds, fdatasync calls per saved QSO,
// the session's peak memory beyond what the process held before it opened, and per look-up
// times of both peers with the ratio SQLite / ISAM.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/dialogs.h"
#include "bench/bench_support.h"
#include "bench/qso_log_fill.h"
#include "bench/qso_workload.h"
#include "bench/sqlite_peer.h"
#include "catalogue/contest_catalogue.h"
#include "logging/contest_entry_rules.h"
#include "logging/contest_log_session.h"
#include "logging/dupe_check.h"
#include "logging/qso_log_search.h"
#include "logging/qso_numbering.h"
#include "radio/mode.h"
#include "storage/coding.h"
#include "storage/engine/fault_file.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"
#include "storage/files/qso_log_file.h"
#include "storage/files/suite_files.h"
#include "suite/call_book.h"
#include "suite/prefix_store.h"
#include "suite/prefix_table.h"

namespace korvelant::bench {
namespace {

namespace fs = std::filesystem;

// The same number names the QSO log that FillIsam writes and the contest record the session is
// built from, so the session opens the log filled here.
constexpr int32_t kContestNumber = 7;

// Ends the process with status 1; `error` stays 0 for steps such as mkdtemp or a SQLite statement
// that have no storage error code.
void Die(const char* what, int error = 0) {
  std::fprintf(stderr, "logging bench: %s failed (%d)\n", what, error);
  std::exit(1);
}

void Require(const FileStatus& s, const char* what) {
  if (!s.ok()) Die(what, s.error());
}

// Fills the QSO log and the call-book without a flush per record (the log is built, not
// logged), then flushes once.
void FillIsam(const std::string& dir, const std::vector<Record>& records,
              const std::vector<std::string>& book_calls) {
  // FillQsoLog builds the QSO log of contest 7 from the workload records before any session
  // exists.
  FillQsoLog("logging bench", dir, kContestNumber, records);

  FileDefinition book_def = CallBookFileDefinition();
  // With the per-write flush turned off, the inserts below stay unflushed until the single Flush
  // after the loop.
  book_def.flush_after_write = false;
  FileObject* book = nullptr;
  Require(AcquireDefinedFile(dir, book_def, &book), "open call-book");
  for (const std::string& call : book_calls) {
    // Clears the work buffer before each entry so nothing of the previous call's bytes remains
    // where WriteCallBookEntry writes less.
    book->ClearBuffer();
    CallBookEntry e;
    e.call = call;
    e.name = "Hans";
    e.qth = "Bremerhaven";
    e.dok = "I05";
    WriteCallBookEntry(e, book->work_buffer());
    Require(book->InsertCurrent(), "insert call-book");
  }
  Require(book->Flush(), "flush call-book");
  Require(ReleaseFile(book), "close call-book");
}

// The same look-ups on the SQLite peer: the QSO table of the storage benchmark with its 27
// indexes, and the call-book as a table keyed by the call.
class SqliteLookups {
 public:
  // Builds the call-book table in one transaction, then prepares the five look-up statements once
  // so the timed loops only bind, step and reset. Each book row carries a zeroed record of the
  // call-book's length, and the look-ups return only its size.
  SqliteLookups(SqlitePeer& peer, const std::vector<std::string>& book_calls) : db_(peer.db()) {
    Exec("CREATE TABLE book(call BLOB PRIMARY KEY, rec BLOB NOT NULL)");
    Exec("BEGIN");
    sqlite3_stmt* insert = Prepare("INSERT INTO book VALUES(?, ?)");
    std::vector<uint8_t> rec(kCallBookRecordLength, 0);
    for (const std::string& call : book_calls) {
      const std::string key = FixedWidth(call, kCallBookCallWidth);
      // The key is a local string rebuilt every iteration, so SQLite must copy it (TRANSIENT). The
      // zeroed record outlives every step, so it can be bound without a copy.
      sqlite3_bind_blob(insert, 1, key.data(), key.size(), SQLITE_TRANSIENT);
      sqlite3_bind_blob(insert, 2, rec.data(), rec.size(), SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) Die("sqlite book insert");
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
    // Orders by k13 and then by id, both descending, so the row with the highest k13 wins, and
    // among equal keys the one inserted last.
    last13_ = Prepare("SELECT rec FROM qso ORDER BY k13 DESC, id DESC LIMIT 1");
    for (int i = 0; i < 3; ++i) {
      const std::string k = std::to_string(kFirstAtOrAfter[i]);
      // Builds one statement each for k11, k12 and k24: the first row whose key is at or above the
      // bound value, with the lowest id among equal keys.
      at_or_after_[i] =
          Prepare("SELECT rec FROM qso WHERE k" + k + " >= ? ORDER BY k" + k + ", id LIMIT 1");
    }
    book_ = Prepare("SELECT rec FROM book WHERE call = ?");
  }
  ~SqliteLookups() {
    // The five statements are finalized here while the peer's connection is still open.
    for (sqlite3_stmt* s : {last13_, at_or_after_[0], at_or_after_[1], at_or_after_[2], book_}) {
      sqlite3_finalize(s);
    }
  }

  // Next numbers: the last QSO number, the first entries at or after the band in indexes 11
  // and 12 and at or after the mode code in index 24; returns a checksum of what was read.
  int64_t NextNumbers(const std::string& band_key, const std::string& mode_key) {
    // Adds up the byte sizes of the four rows read; the sum goes into the run's printed checksum
    // so every read has a visible result.
    int64_t sum = Row(last13_);
    sum += RowAt(at_or_after_[0], band_key);
    sum += RowAt(at_or_after_[1], band_key);
    sum += RowAt(at_or_after_[2], mode_key);
    return sum;
  }
  int64_t Book(const std::string& call) {
    return RowAt(book_, FixedWidth(call, kCallBookCallWidth));
  }

 private:
  static constexpr int kFirstAtOrAfter[3] = {11, 12, 24};

  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Die(sql);
  }
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) Die(sql.c_str());
    return s;
  }
  // Gives the byte length of the first row's first column, or 0 when no row matches. The reset
  // lets the same statement run again; its bindings stay in place.
  int64_t Row(sqlite3_stmt* s) {
    int64_t size = 0;
    if (sqlite3_step(s) == SQLITE_ROW) size = sqlite3_column_bytes(s, 0);
    sqlite3_reset(s);
    return size;
  }
  int64_t RowAt(sqlite3_stmt* s, const std::string& key) {
    // Binding without a copy is enough because `key` lives until Row has stepped and reset. Each
    // call binds again before stepping, so the pointer left from an earlier call is never read.
    sqlite3_bind_blob(s, 1, key.data(), key.size(), SQLITE_STATIC);
    return Row(s);
  }

  sqlite3* db_;
  sqlite3_stmt* last13_ = nullptr;
  sqlite3_stmt* at_or_after_[3] = {nullptr, nullptr, nullptr};
  sqlite3_stmt* book_ = nullptr;
};

struct Figures {
  double p50 = 0, p99 = 0;
};

// Percentile sorts `ms` in place. For 2000 samples, p99 takes index 0.99·1999+0.5 = 1979.51,
// truncated to 1979 of the sorted list.
Figures Summarise(std::vector<double>& ms) {
  return {Percentile(ms, 50), Percentile(ms, 99)};
}

int Run(int n, const std::string& folder) {
  // mkdtemp replaces the XXXXXX in place, so `pattern` becomes the path of a fresh directory for
  // this run.
  std::string pattern = (fs::path(folder) / "kvlogbench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Die("mkdtemp");
  const std::string dir = pattern;
  SetTrailDirectory(dir);
  // A storage failure that ends the program goes through Die, which prints the error code and
  // exits with status 1.
  SetProgramEnd([](int error) { Die("storage", error); });

  std::printf("logging bench: %d QSOs in %s\n", n, dir.c_str());
  QsoWorkload workload(n, 4711u);
  std::vector<std::string> book_calls;
  for (const Record& r : workload.records()) {
    // Calls for which CallBookCall gives an empty text get no book entry.
    const std::string base = CallBookCall(RecordView(r).Get(qso::kCall));
    if (!base.empty()) book_calls.push_back(base);
  }
  // Sorting and dropping repeats leaves each call once. The SQLite book table keys on the call, so
  // a repeated call would fail its insert and end the run.
  std::sort(book_calls.begin(), book_calls.end());
  book_calls.erase(std::unique(book_calls.begin(), book_calls.end()), book_calls.end());

  Require(StartStorage(), "start storage");
  EndStorageStartup();
  std::printf("filling the QSO log and the call-book ...\n");
  std::fflush(stdout);
  auto fill_start = Clock::now();
  FillIsam(dir, workload.records(), book_calls);
  std::printf("filled in %.1f s\n", SecondsSince(fill_start));
  std::fflush(stdout);

  // Prefixes: the suite's files from the country file when there is one, else a small table.
  std::unique_ptr<PrefixFiles> files;
  PrefixTable table;
  PrefixData* prefixes = &table;
  PrefixImportReport report;
  // The checks short-circuit: the country file is imported only if it exists, and the prefix files
  // are opened only after a successful import. On any failure `files` stays null and the small
  // table is used.
  if (fs::exists(kDefaultCountryFile) && ImportCountryFile(kDefaultCountryFile, dir, &report) &&
      PrefixFiles::Open(dir, &files).ok()) {
    prefixes = files.get();
    std::printf("prefixes: %zu entities from %s\n", report.entities, kDefaultCountryFile);
  } else {
    for (const char* p : {"DL", "DK", "DQ", "ON", "PA"}) {
      PrefixRecord r;
      r.lookup = p;
      // All five prefixes get the same entity fields; only the looked-up prefix differs.
      r.dxcc = 230;
      r.dxcc_prefix = p;
      r.continent = "EU";
      table.AddPrefix(r);
    }
    std::printf("prefixes: a table of 5 prefixes (no country file)\n");
  }

  ContestRecord contest;
  contest.Set(contest::kContestNumber, kContestNumber);
  contest.Set(contest::kContestType, 'I');
  contest.Set(contest::kParticipationType, 1);
  contest.Set(contest::kOwnDok, "I01");
  contest.Set(contest::kDateAuto, true);
  contest.Set(contest::kTimeAuto, true);
  CatalogueInputs inputs;
  inputs.OwnDok = "I01";
  const ContestDefinition definition = BuildContestDefinition('I', 1, inputs).Definition;
  // A fixed clock gives the automatic date and time fields the same values in every run.
  FixedClock clock = FixedClock::At(2024, 3, 2, 9, 0, 0);
  ScriptedDialogs dialogs;
  ContestEntryRules rules(definition, contest, "JO43AA", prefixes, nullptr, {});
  SessionServices services;
  services.clock = &clock;
  services.dialogs = &dialogs;
  services.data_directory = dir;
  services.own_locator = "JO43AA";

  // The base is taken before the session is built, so the peak covers its construction, the open
  // and all the entry steps up to PeakBeyond.
  const int64_t memory_base = StartPeakMeasurement();
  auto session = std::make_unique<ContestLogSession>(definition, contest, EvaluationRecord{},
                                                     rules, services);
  const auto open_start = Clock::now();
  Require(session->OpenContestLog(), "open session");
  const double open_ms = Ms(open_start);

  // Each of the 2000 calls is typed one character at a time, so a five-character call adds five
  // keystroke samples and one call-exit sample. Escape then drops the entry, so none of them is
  // saved.
  const int samples = 2000;
  std::vector<double> keystroke, call_exit, save;
  for (int i = 0; i < samples; ++i) {
    const std::string call = NewCall(i);
    for (size_t len = 1; len <= call.size(); ++len) {
      auto t = Clock::now();
      session->FieldChanged(EntryField::kCall, call.substr(0, len));
      keystroke.push_back(Ms(t));
    }
    auto t = Clock::now();
    session->LeaveField(EntryField::kCall, true);
    call_exit.push_back(Ms(t));
    session->Escape();
  }
  // The 500 saved calls take NewCall indices 2000 to 2499, after the typed ones. Only leaving the
  // QTH field, the step that must report kSaved, is timed.
  const int saves = 500;
  for (int i = 0; i < saves; ++i) {
    session->FieldChanged(EntryField::kCall, NewCall(samples + i));
    session->LeaveField(EntryField::kCall, true);
    session->FieldChanged(EntryField::kRSTr2, "I05");
    auto t = Clock::now();
    EntryView v = session->LeaveField(EntryField::kQTH, true);
    save.push_back(Ms(t));
    if (v.outcome != EntryOutcome::kSaved) Die("save");
  }
  const int64_t peak_kib = PeakBeyond(memory_base);

  Figures k = Summarise(keystroke), c = Summarise(call_exit), s = Summarise(save);
  std::printf("keystroke in the call field   p50 %.3f ms  p99 %.3f ms  (goal p99 < 0.3)\n", k.p50,
              k.p99);
  std::printf("leaving the call field        p50 %.3f ms  p99 %.3f ms  (goal p99 < 1)\n", c.p50,
              c.p99);
  std::printf("durable save                  p50 %.3f ms  p99 %.3f ms  (goal p99 < 2 + syncs)\n",
              s.p50, s.p99);
  std::printf("session peak memory           %lld KiB beyond the process before opening\n",
              static_cast<long long>(peak_kib));

  // The look-ups, ISAM against SQLite, on the same QSOs.
  std::vector<const Record*> sample;
  // Up to 20,000 records of band 'b' form the sample; both peers use this same list.
  for (const Record& r : workload.records()) {
    if (RecordView(r).Get(qso::kBand) == 'b') sample.push_back(&r);
    if (sample.size() == 20000) break;
  }
  FileObject* log = session->log();
  FileObject* book = session->call_book().book();
  FileObjectQsoLogSearch search(log);
  FileObjectQsoLogIndex index(log);
  int64_t found = 0;
  auto t = Clock::now();
  for (const Record* r : sample) {
    QsoRecord q = *QsoRecord::FromBytes(*r);
    q.Set(qso::kRecordNo, 0);
    bool duplicate = false;
    Require(FindDuplicate(q, 'I', 1, search, &duplicate), "dupe search");
    found += duplicate;
  }
  // Microseconds per look-up: 0.2 s over 20,000 samples gives 10 us.
  const double isam_dupe = SecondsSince(t) * 1e6 / sample.size();
  t = Clock::now();
  for (const Record* r : sample) {
    QsoNumbers next;
    // The band is always 'b', matching the sample filter, and the mode is the record's own.
    Require(NextQsoNumbers(index, 'b', RecordView(*r).Get(qso::kMode), &next), "numbers");
    found += next.qso_no;
  }
  const double isam_numbers = SecondsSince(t) * 1e6 / sample.size();
  t = Clock::now();
  for (const Record* r : sample) {
    CallBookEntry e;
    found += FindCallBookEntry(book, RecordView(*r).Get(qso::kCall), &e).ok();
  }
  const double isam_book = SecondsSince(t) * 1e6 / sample.size();
  const auto close_start = Clock::now();
  Require(session->Close(), "close session");
  const double close_ms = Ms(close_start);
  // Once more, now that the log is in order: closing finds nothing to renumber.
  session = std::make_unique<ContestLogSession>(definition, contest, EvaluationRecord{}, rules,
                                                services);
  const auto reopen_start = Clock::now();
  Require(session->OpenContestLog(), "open session");
  const double reopen_ms = Ms(reopen_start);
  const auto reclose_start = Clock::now();
  Require(session->Close(), "close session");
  const double reclose_ms = Ms(reclose_start);
  std::printf("opening the log               %.0f ms, again %.0f ms  (the running score counted)\n",
              open_ms, reopen_ms);
  std::printf("closing the log               %.0f ms renumbering it, %.0f ms when in order\n",
              close_ms, reclose_ms);
  // The session and the prefix files are dropped before StopStorage. `prefix_files` records
  // whether they existed, so the counted run can open them again.
  session.reset();
  const bool prefix_files = files != nullptr;
  files.reset();
  StopStorage();

  // The syncs of a save, counted by a file layer that passes every call through.
  engine::FaultFileSystem counter(engine::PosixFileSystem());
  Require(StartStorage(&counter), "start storage");
  EndStorageStartup();
  if (prefix_files) Require(PrefixFiles::Open(dir, &files), "prefix files");
  // New rules are built because the earlier prefix files were released; they point at the reopened
  // files or at the same small table.
  ContestEntryRules counted_rules(definition, contest, "JO43AA",
                                  files ? static_cast<PrefixData*>(files.get()) : &table, nullptr,
                                  {});
  session = std::make_unique<ContestLogSession>(definition, contest, EvaluationRecord{},
                                                counted_rules, services);
  Require(session->OpenContestLog(), "open session");
  const int counted = 100;
  // Syncs are counted only across the 100 saves, not the open. For example, 250 syncs give 2.50
  // per QSO.
  const int64_t syncs_before = counter.syncs();
  for (int i = 0; i < counted; ++i) {
    session->FieldChanged(EntryField::kCall, NewCall(samples + saves + i));
    session->LeaveField(EntryField::kCall, true);
    if (session->LeaveField(EntryField::kQTH, true).outcome != EntryOutcome::kSaved) Die("save");
  }
  const double syncs_per_qso = static_cast<double>(counter.syncs() - syncs_before) / counted;
  session.reset();
  files.reset();
  StopStorage();
  // The bare fdatasync rate is measured in the same directory after storage has stopped, so the
  // two figures share a disk.
  std::printf("fdatasync per saved QSO       %.2f  (goal at most 3; bare fdatasync %.0f/s)\n",
              syncs_per_qso, FdatasyncRate(dir, 200));

  SqlitePeer peer(dir + "/peer.db", SqlitePeer::Journal::kWal, 2000);
  peer.Exec("BEGIN");
  int64_t id = 0;
  // All workload records go in as one transaction with ids from 1 upward; this fill is not timed.
  for (const Record& r : workload.records()) peer.Insert(++id, r, BuildQsoKeys(r));
  peer.Exec("COMMIT");
  SqliteLookups lookups(peer, book_calls);
  t = Clock::now();
  // A look-up adds 1 to the checksum when LookupBcm21 returns nonzero.
  for (const Record* r : sample) found += peer.LookupBcm21(BuildQsoKeys(*r)[8]) != 0;
  const double sql_dupe = SecondsSince(t) * 1e6 / sample.size();
  t = Clock::now();
  for (const Record* r : sample) {
    // The mode becomes a one-character code key, and the band key is the literal "b", as in the
    // ISAM run.
    const std::string mode_key(1, ModeCodeOf(RecordView(*r).Get(qso::kMode)));
    found += lookups.NextNumbers("b", mode_key);
  }
  const double sql_numbers = SecondsSince(t) * 1e6 / sample.size();
  t = Clock::now();
  // The call goes through CallBookCall, as when the book table was filled, so it forms the same
  // stored key.
  for (const Record* r : sample) found += lookups.Book(CallBookCall(RecordView(*r).Get(qso::kCall)));
  const double sql_book = SecondsSince(t) * 1e6 / sample.size();

  std::printf("look-ups over %zu QSOs          ISAM us   SQLite us   SQLite/ISAM\n", sample.size());
  std::printf("  duplicate search (rule 1)   %8.2f   %9.2f   %6.2fx\n", isam_dupe, sql_dupe,
              sql_dupe / isam_dupe);
  std::printf("  next numbers (4 look-ups)   %8.2f   %9.2f   %6.2fx\n", isam_numbers, sql_numbers,
              sql_numbers / isam_numbers);
  std::printf("  call-book look-up           %8.2f   %9.2f   %6.2fx\n", isam_book, sql_book,
              sql_book / isam_book);
  // The checksum sums every result of both peers' look-ups, so none of the timed reads goes
  // unused.
  std::printf("(checksum %lld)\n", static_cast<long long>(found));

  // The error_code overload keeps a failed removal from throwing at the end of an otherwise
  // finished run.
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}

}  // namespace
}  // namespace korvelant::bench

int main(int argc, char** argv) {
  // Line-buffered stdout makes the progress lines appear as they are printed, even when the output
  // is piped.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // A non-numeric argument gives 0 from atoi.
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  // Run creates its own mkdtemp subdirectory inside this folder and removes it at the end.
  const std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  return korvelant::bench::Run(n, folder);
}
