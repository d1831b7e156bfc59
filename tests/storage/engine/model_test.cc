// Long random sequences of every record and index operation, compared step by step with an
// in-memory model (sorted sets of key/record pairs), with the structure check run at intervals
// and the sets closed and reopened now and then. KORVELANT_SHORT=1 runs fewer operations.
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "storage/engine/engine_fixture.h"

namespace korvelant::engine::testing {
namespace {

// The smallest record number, so that lower_bound({key, kMinRef}) lands on the first pair with
// that key whatever its record number.
constexpr int32_t kMinRef = std::numeric_limits<int32_t>::min();
using Pair = std::pair<std::string, int32_t>;

// Mirror of one index: its definition, the sorted pairs it should hold, and where the caller's
// cursor stands.
struct IndexModel {
  IndexModel(int kl, bool d) : key_length(kl), dups(d) {}
  int key_length;
  bool dups;
  std::set<Pair> entries;  // ordered exactly like the index: key bytes, then record number
  // The cursor as the caller knows it: before the first entry, or the last entry returned.
  bool at_start = true;
  // Meaningful only while at_start is false.
  Pair last;
};

struct SetModel {
  std::string name;
  Fileblock* fb = nullptr;
  // Index numbers start at 1, so ix[k] mirrors index k.
  std::vector<IndexModel> ix;                        // ix[0] unused
  // keys[0] is left empty, in step with ix.
  std::map<int32_t, std::vector<std::string>> recs;  // record number -> key per index
  // The id MakeRecord wrote into the record, checked when it is read back.
  std::map<int32_t, int32_t> ids;                    // record number -> id in the record
};

// One instantiation: the random seed and the count of page buffers.
struct ModelCase {
  uint32_t seed;
  int buffers;
};

class Model : public EngineTest, public ::testing::WithParamInterface<ModelCase> {
 protected:
  // Hands the case's buffer count to the fixture.
  int Buffers() const override { return GetParam().buffers; }

  static int Operations() {
    const char* s = std::getenv("KORVELANT_SHORT");
    // Only exactly "1" shortens the run.
    return s && std::string(s) == "1" ? 20000 : 100000;
  }

  // Keys of duplicate indexes come from a narrow alphabet (many equal keys); other keys are any
  // bytes, long ones often sharing a long prefix so that comparisons run to the last byte.
  std::string RandomKey(int max_len, bool narrow) {
    // std::string compares chars as unsigned char, so the model puts '\xFF' after 'B', which tests
    // bytes above 0x7F.
    static const char kNarrow[] = {'A', 'B', '\xFF'};
    std::string k;
    if (narrow) {
      // Length 0 to min(max_len, 3): empty keys included, and at most one byte for a one-byte
      // index.
      int len = static_cast<int>(rng_() % static_cast<uint32_t>(std::min(max_len, 3) + 1));
      for (int i = 0; i < len; ++i) k.push_back(kNarrow[rng_() % 3]);
      return k;
    }
    // Half the time for 14- and 50-byte indexes, a prefix of min(max_len - 4, 40) 'P's: 10 for 14,
    // 40 for 50; the total length is then drawn from the prefix length up to max_len.
    if (max_len >= 14 && rng_() % 2) k.assign(static_cast<size_t>(std::min(max_len - 4, 40)), 'P');
    int len =
        static_cast<int>(k.size()) +
        static_cast<int>(rng_() % static_cast<uint32_t>(max_len - static_cast<int>(k.size()) + 1));
    while (static_cast<int>(k.size()) < len) k.push_back(static_cast<char>(rng_() & 0xFF));
    return k;
  }

  // A key for index k of a new record: unique indexes get one not yet present.
  bool NewKey(SetModel& s, int k, std::string& key) {
    IndexModel& m = s.ix[static_cast<size_t>(k)];
    if (m.dups) {
      key = RandomKey(m.key_length, true);
      return true;
    }
    // For a unique index, up to 50 draws for a key not yet present; if all fail, the caller skips
    // its operation.
    for (int tries = 0; tries < 50; ++tries) {
      key = RandomKey(m.key_length, false);
      auto it = m.entries.lower_bound({key, kMinRef});
      // lower_bound with kMinRef finds any pair carrying this key.
      if (it == m.entries.end() || it->first != key) return true;
    }
    return false;
  }

  // A key to look for: mostly one that is present.
  std::string ProbeKey(SetModel& s, int k) {
    IndexModel& m = s.ix[static_cast<size_t>(k)];
    // Two probes in three take the existing key nearest at or after a random one, wrapping to the
    // first entry.
    if (!m.entries.empty() && rng_() % 3 != 0) {
      auto it = m.entries.lower_bound({RandomKey(m.key_length, m.dups), kMinRef});
      if (it == m.entries.end()) it = m.entries.begin();
      return it->first;
    }
    // Otherwise a random key, a quarter of the time up to 2 bytes longer than the key length.
    return RandomKey(m.key_length + (rng_() % 4 == 0 ? 2 : 0), m.dups);
  }

  static std::string Show(int e, const Pair& p) {
    // An error shows as its number alone, so a result compares whole: the error code, or key and
    // record number.
    return e ? "error " + std::to_string(e) : p.first + "/" + std::to_string(p.second);
  }

  // ---- Expected results from the model ------------------------------------------------------

  static std::set<Pair>::const_iterator FirstOfKey(const IndexModel& m, const std::string& key) {
    return m.entries.lower_bound({key, kMinRef});
  }

  // The entry after the cursor, or the first one when at the start.
  static std::string ExpectNext(const IndexModel& m) {
    std::set<Pair>::const_iterator it;
    if (m.at_start) {
      it = m.entries.begin();
    } else if (m.dups) {
      // With duplicates the exact pair is the position, so equal keys with higher record numbers
      // follow.
      it = m.entries.upper_bound(m.last);
    } else {
      // A unique index finds its place by the key alone.
      it = m.entries.upper_bound({m.last.first, std::numeric_limits<int32_t>::max()});
    }
    return it == m.entries.end() ? Show(kErrEndOfIndex, {}) : Show(kOk, *it);
  }

  // The entry before the cursor; from the start the previous entry is the last one. For a unique
  // index, starting from kMinRef excludes every pair of the last key.
  static std::string ExpectPrevious(const IndexModel& m) {
    std::set<Pair>::const_iterator it =
        m.at_start ? m.entries.end()
                   : m.entries.lower_bound(m.dups ? m.last : Pair{m.last.first, kMinRef});
    return it == m.entries.begin() ? Show(kErrStartOfIndex, {}) : Show(kOk, *std::prev(it));
  }

  // A success moves the cursor to p; a failure puts it back at the start unless end_resets is
  // false.
  void Note(IndexModel& m, int e, const Pair& p, bool end_resets = true) {
    if (e == kOk) {
      m.at_start = false;
      m.last = p;
    } else if (end_resets) {
      m.at_start = true;
    }
  }

  // ---- Operations ---------------------------------------------------------------------------

  void Insert(SetModel& s) {
    // Keys are drawn for every index before any call, so a full unique index skips the insert and
    // leaves set and model unchanged.
    std::vector<std::string> keys(s.ix.size());
    for (size_t k = 1; k < s.ix.size(); ++k) {
      if (!NewKey(s, static_cast<int>(k), keys[k])) return;  // a small unique index is full
    }
    int32_t id = next_id_++;
    int32_t recno = 0;
    // 24 bytes, the record length every set here is created with.
    ASSERT_EQ(InsertRecord(s.fb, MakeRecord(24, id), recno), kOk);
    // The engine must not hand out a number that is still in use.
    ASSERT_EQ(s.recs.count(recno), 0u);
    for (size_t k = 1; k < s.ix.size(); ++k) {
      ASSERT_EQ(InsertKey(s.fb, static_cast<int>(k), recno, keys[k]), kOk);
      s.ix[k].entries.insert({keys[k], recno});
    }
    s.recs[recno] = keys;
    s.ids[recno] = id;
  }

  int32_t AnyRecord(SetModel& s) {
    // A random number from 0 to the highest record number, then the first record at or after it,
    // so records after a gap are picked more often. Callers make sure recs is not empty.
    auto it = s.recs.lower_bound(static_cast<int32_t>(rng_() % (s.recs.rbegin()->first + 1)));
    return it == s.recs.end() ? s.recs.begin()->first : it->first;
  }

  void Delete(SetModel& s) {
    if (s.recs.empty()) return;
    int32_t recno = AnyRecord(s);
    // keys refers into recs, so it is used before the record is erased.
    const std::vector<std::string>& keys = s.recs[recno];
    for (size_t k = 1; k < s.ix.size(); ++k) {
      // Every key goes before the record itself.
      ASSERT_EQ(RemoveKey(s.fb, static_cast<int>(k), recno, keys[k]), kOk);
      s.ix[k].entries.erase({keys[k], recno});
    }
    ASSERT_EQ(RemoveRecord(s.fb, recno), kOk);
    s.recs.erase(recno);
    s.ids.erase(recno);
  }

  void Update(SetModel& s, int k) {
    if (s.recs.empty()) return;
    int32_t recno = AnyRecord(s);
    std::string key;
    // A unique index with no free key leaves the record as it is.
    if (!NewKey(s, k, key)) return;
    std::string& old = s.recs[recno][static_cast<size_t>(k)];
    IndexModel& m = s.ix[static_cast<size_t>(k)];
    ASSERT_EQ(RemoveKey(s.fb, k, recno, old), kOk);
    m.entries.erase({old, recno});
    ASSERT_EQ(InsertKey(s.fb, k, recno, key), kOk);
    m.entries.insert({key, recno});
    // old is a reference into recs, so this stores the new key for the record.
    old = key;
  }

  void Check(SetModel& s, const std::string& where) {
    std::vector<std::string> faults;
    ASSERT_EQ(CheckFileblock(s.fb, faults), kOk) << where;
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    ASSERT_TRUE(faults.empty()) << where << "\n" << all;
    int32_t n = 0;
    ASSERT_EQ(RecordsInUse(s.fb, n), kOk);
    // The record count and each index's size must equal the model's.
    ASSERT_EQ(n, static_cast<int32_t>(s.recs.size())) << where;
    for (size_t k = 1; k < s.ix.size(); ++k) {
      ASSERT_EQ(IndexSize(s.fb, static_cast<int>(k), n), kOk);
      ASSERT_EQ(n, static_cast<int32_t>(s.ix[k].entries.size())) << where << " index " << k;
    }
    // Every page but a root stays at least half full.
    ASSERT_EQ(FlushFileblock(s.fb), kOk);
    // UnderfilledPages takes the set's name rather than the handle, hence the flush before it.
    ASSERT_EQ(UnderfilledPages(s.name), 0) << where;
  }

  void Reopen(SetModel& s) {
    ASSERT_EQ(CloseFileblock(s.fb), kOk);
    s.fb = Open(s.name);
    ASSERT_NE(s.fb, nullptr);
    // The model takes every cursor to start before the first entry after an open.
    for (IndexModel& m : s.ix) m.at_start = true;
  }

  // One random operation on a random index; compares every answer with the model.
  void Step(SetModel& s, int op_no, bool growing) {
    // A random index from 1 to ix.size() - 1.
    const int k = 1 + static_cast<int>(rng_() % (s.ix.size() - 1));
    IndexModel& m = s.ix[static_cast<size_t>(k)];
    const std::string where =
        "op " + std::to_string(op_no) + " set " + s.name + " index " + std::to_string(k);
    // r picks the operation: insert below 40 while growing or below 10 while shrinking, delete up
    // to 45, update 45-51, LocateKey 52-59, SeekKey 60-65, LocateKeyRef 66-70, step runs 71-87,
    // HasKey 88-91, position lookups 92-94, record reads 95-97, and in 98-99 a flush one time in
    // 16.
    const uint32_t r = rng_() % 100;
    int32_t ref = 0;
    std::string key;
    if (r < (growing ? 40u : 10u)) {
      Insert(s);
    } else if (r < 45) {
      Delete(s);
    } else if (r < 52) {
      Update(s, k);
    } else if (r < 60) {
      std::string probe = ProbeKey(s, k);
      // LocateKey must find the lowest record number holding exactly the probe key.
      int e = LocateKey(s.fb, k, ref, probe);
      auto it = FirstOfKey(m, probe);
      bool hit = it != m.entries.end() && it->first == probe;
      ASSERT_EQ(Show(e, {probe, ref}), hit ? Show(kOk, *it) : Show(kErrKeyNotFound, {})) << where;
      if (hit) {
        Note(m, e, *it);
      } else {
        // On a miss both the engine's cursor and the model's go back to the start.
        ASSERT_EQ(ResetCursor(s.fb, k), kOk);
        m.at_start = true;
      }
    } else if (r < 66) {
      key = ProbeKey(s, k);
      std::string probe = key;
      // SeekKey overwrites key and ref with what it finds; probe keeps what was asked.
      int e = SeekKey(s.fb, k, ref, key);
      auto it = FirstOfKey(m, probe);
      ASSERT_EQ(Show(e, {key, ref}),
                it == m.entries.end() ? Show(kErrNoKeyAtOrAfter, {}) : Show(kOk, *it))
          << where << " seek " << probe;
      // A failed seek leaves the cursor at the start.
      Note(m, e, {key, ref});
    } else if (r < 71) {
      // LocateKeyRef in each direction, from a pair that exists or not.
      key = ProbeKey(s, k);
      // A third of the refs are 0, the rest below 20000.
      ref = static_cast<int32_t>(rng_() % 3 == 0 ? 0 : rng_() % 20000);
      // Half the time the pair moves to an existing one at or after it, so hits are frequent.
      if (!m.entries.empty() && rng_() % 2) {
        auto it = m.entries.lower_bound({key, ref});
        if (it != m.entries.end()) std::tie(key, ref) = *it;
      }
      int dir = static_cast<int>(rng_() % 3) - 1;
      Pair probe{key, ref};
      int e = LocateKeyRef(s.fb, k, ref, key, dir);
      // A duplicate index must match the whole pair, a unique one the key alone, whatever ref
      // says.
      std::set<Pair>::const_iterator hit = m.dups ? m.entries.find(probe) : [&] {
        auto f = FirstOfKey(m, probe.first);
        return f != m.entries.end() && f->first == probe.first ? f : m.entries.end();
      }();
      std::string expected;
      if (hit != m.entries.end()) {
        expected = Show(kOk, *hit);
      } else if (dir == 0) {
        expected = Show(kErrPairNotFound, {});
      } else {
        // On a miss with a direction, the expected answer is a step from the probe pair that way,
        // worked out on a copy so the model's cursor is untouched.
        IndexModel tmp = m;
        tmp.at_start = false;
        tmp.last = probe;
        if (!m.dups) tmp.last.second = dir > 0 ? std::numeric_limits<int32_t>::max() : kMinRef;
        expected = dir > 0 ? ExpectNext(tmp) : ExpectPrevious(tmp);
      }
      ASSERT_EQ(Show(e, {key, ref}), expected)
          << where << " ref " << Show(0, probe) << " dir " << dir;
      if (e == kOk) {
        Note(m, e, {key, ref});
      } else {
        ASSERT_EQ(ResetCursor(s.fb, k), kOk);
        m.at_start = true;
      }
    } else if (r < 88) {
      // A run of steps in one direction, from wherever the caller stands.
      bool forward = rng_() % 2;
      int n = 1 + static_cast<int>(rng_() % 25);
      for (int i = 0; i < n; ++i) {
        // Each step starts from the model's last pair, which the engine overwrites with the one it
        // reaches.
        ref = m.last.second;
        key = m.last.first;
        std::string expected = forward ? ExpectNext(m) : ExpectPrevious(m);
        int e = forward ? StepNext(s.fb, k, ref, key) : StepPrevious(s.fb, k, ref, key);
        ASSERT_EQ(Show(e, {key, ref}), expected)
            << where << (forward ? " next " : " previous ") << i << " from "
            << (m.at_start ? "start" : Show(0, m.last));
        Note(m, e, {key, ref});
      }
    } else if (r < 92) {
      std::string probe = ProbeKey(s, k);
      int32_t want = 0;
      // For a duplicate index, half the time a particular record is asked for; 0 asks for any
      // record with the key.
      if (m.dups && rng_() % 2 && !s.recs.empty()) want = AnyRecord(s);
      bool present = false;
      ASSERT_EQ(HasKey(s.fb, k, want, probe, present), kOk);
      auto it = FirstOfKey(m, probe);
      bool expected = m.dups && want != 0 ? m.entries.count({probe, want}) > 0
                                          : it != m.entries.end() && it->first == probe;
      ASSERT_EQ(present, expected) << where << " has " << probe;
    } else if (r < 95) {
      if (m.entries.empty()) return;
      // scale runs 1..3000 and pos 0..scale.
      uint16_t scale = static_cast<uint16_t>(1 + rng_() % 3000);
      uint16_t pos = static_cast<uint16_t>(rng_() % (scale + 1u));
      ASSERT_EQ(KeyAtPosition(s.fb, k, pos, scale, ref, key), kOk) << where;
      // An empty key with record 0 is taken as no entry, and the cursor as back at the start.
      if (key.empty() && ref == 0) {
        m.at_start = true;
      } else {
        ASSERT_EQ(m.entries.count({key, ref}), 1u) << where << " key at position";
        Note(m, kOk, {key, ref});
        uint16_t back = 0;
        // Mapping the entry back must give a position within the scale.
        ASSERT_EQ(EstimatePosition(s.fb, k, ref, key, scale, back), kOk);
        ASSERT_LE(back, scale);
      }
    } else if (r < 98) {
      if (s.recs.empty()) return;
      int32_t recno = AnyRecord(s);
      std::vector<uint8_t> buf(24);
      ASSERT_EQ(ReadRecord(s.fb, recno, buf), kOk);
      // The record must hold the id it was written with.
      ASSERT_EQ(buf, MakeRecord(24, s.ids[recno])) << where;
    } else if (rng_() % 16 == 0) {
      // Flushes are rare: each one costs real fdatasyncs.
      ASSERT_EQ(FlushFileblock(s.fb), kOk);
    }
  }

  std::mt19937 rng_;
  // Shared by both sets, so no two records get the same id.
  int32_t next_id_ = 1;
  // The most records set a held after any step.
  size_t max_records_ = 0;
};

TEST_P(Model, MatchesSortedSetsOverLongRandomSequences) {
  rng_.seed(GetParam().seed);
  // Every key length on both kinds of index, several indexes sharing one index file.
  SetModel a, b;
  a.name = "A";
  a.ix = {{0, false}, {1, true}, {5, false}, {14, true}, {50, false}, {50, true}, {14, false}};
  // 257 is the 256 one-byte keys plus the empty key.
  b.name = "B";  // its unique one-byte index keeps it small: at most 257 records
  b.ix = {{0, false}, {1, false}, {5, true}, {14, false}, {50, true}};
  for (SetModel* s : {&a, &b}) {
    std::vector<KeyDefinition> defs;
    // ix[0] is skipped; definitions follow index order.
    for (size_t k = 1; k < s->ix.size(); ++k) defs.push_back({s->ix[k].key_length, s->ix[k].dups});
    s->fb = CreateOpen(s->name, 24, defs);
    ASSERT_NE(s->fb, nullptr);
  }
  const int ops = Operations();
  for (int i = 1; i <= ops; ++i) {
    // Phases of growth and of shrinking, so trees gain and lose levels.
    bool growing = (i / 15000) % 2 == 0;
    // Set b takes one step in five.
    SetModel& s = rng_() % 5 == 0 ? b : a;
    Step(s, i, growing);
    max_records_ = std::max(max_records_, a.recs.size());
    // An ASSERT inside a helper returns only from the helper, so the loop stops here.
    if (::testing::Test::HasFatalFailure()) return;
    // A full check every 2500 steps, and a close and reopen of both sets every 12000.
    if (i % 2500 == 0) {
      Check(a, "op " + std::to_string(i));
      Check(b, "op " + std::to_string(i));
      if (::testing::Test::HasFatalFailure()) return;
    }
    if (i % 12000 == 0) {
      Reopen(a);
      Reopen(b);
    }
  }
  Check(a, "end");
  Check(b, "end");
  // max_records_ tracks set a only.
  EXPECT_GT(max_records_, 2500u) << "the trees grew to three levels";
}

// Three seeds, each with its own buffer count: 8, kDefaultPageBuffers and 24.
INSTANTIATE_TEST_SUITE_P(Seeds, Model,
                         ::testing::Values(ModelCase{1, 8}, ModelCase{2, kDefaultPageBuffers},
                                           ModelCase{3, 24}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                           // Gives test names such as seed1_buffers8.
                           return "seed" + std::to_string(info.param.seed) + "_buffers" +
                                  std::to_string(info.param.buffers);
                         });

}  // namespace
}  // namespace korvelant::engine::testing
