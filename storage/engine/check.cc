// The structural check of an open file set (CheckFileblock). It reads the files directly (pages
// that are changed in the cache are taken from there) and never trusts a number it reads: every
// reference is range-checked, chains and trees are walked with visited marks and a depth limit, so
// any damage becomes a fault line.
#include "storage/engine/check.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "storage/engine/page_cache.h"

namespace korvelant::engine {

namespace {

// Fault keeps at most this many lines and then one closing line, so a badly damaged set yields at
// most 1001 lines from Fault; CheckFileSet may add one more when a read fails.
constexpr size_t kMaxFaults = 1000;

// Runs the data check first, because Live reads marks_ and state_ and each index check sizes
// present_ from the record count; then checks each index from 1 to num_keys, and finally the size
// of the index file. A nonzero return from any step stops the run and means a read failed, not
// that a fault was found.
class Checker {
 public:
  Checker(Fileblock& fb, std::vector<std::string>& faults) : fb_(fb), faults_(faults) {}

  int Run() {
    int e = CheckData();
    if (e) return e;
    for (int k = 1; k <= fb_.num_keys(); ++k) {
      e = CheckIndex(k);
      if (e) return e;
    }
    return CheckRows();
  }

 private:
  // At exactly kMaxFaults lines the note is pushed and the size becomes 1001, so every later call
  // matches neither branch and its line is dropped.
  void Fault(std::string line) {
    if (faults_.size() < kMaxFaults) {
      faults_.push_back(std::move(line));
    } else if (faults_.size() == kMaxFaults) {
      faults_.push_back("further faults not listed");
    }
  }
  static std::string N(int64_t v) { return std::to_string(v); }

  // ---- Data file ------------------------------------------------------------------------------

  int CheckData() {
    // marks_ gets the first four bytes of each readable slot and state_ its class; the free chain
    // walk then turns kUsed slots into kFree, and only after that are live records counted.
    const DataHeader& h = fb_.dh;
    if (h.rec_len < kMinRecLen) Fault("data: RecLen " + N(h.rec_len) + " below 21");
    if (h.num_recs < 0) {
      Fault("data: NumRecs " + N(h.num_recs) + " negative");
      // With a negative count no slot can be sized or read, so the data check ends here while the
      // index checks still run.
      return kOk;
    }
    uint64_t size = 0;
    OsStatus s = fb_.data->Size(size);
    if (!s.ok()) {
      NoteOsFailure(s);
      return s.error;
    }
    // Slot numbers run from 0 to num_recs, so the file needs num_recs + 1 slots: for example 1000
    // bytes at RecLen 50 give 20 slots, too few for NumRecs 25.
    int64_t slots = static_cast<int64_t>(size / static_cast<uint64_t>(h.rec_len));
    if (slots < h.num_recs + 1LL) {
      Fault("data: file holds " + N(slots) + " slots, NumRecs is " + N(h.num_recs));
    }
    // Only slots present in the file are read; with NumRecs 25 and 20 slots, slots 1 to 19 are
    // read and 20 to 25 stay kUnread.
    int32_t readable = static_cast<int32_t>(std::min<int64_t>(h.num_recs, slots - 1));
    marks_.assign(static_cast<size_t>(h.num_recs) + 1, 0);
    state_.assign(static_cast<size_t>(h.num_recs) + 1, kUnread);
    // First 4 bytes of every slot, read in large blocks.
    const int64_t block_slots = std::max<int64_t>(1, (1 << 20) / h.rec_len);
    std::vector<uint8_t> buf;
    for (int64_t first = 1; first <= readable; first += block_slots) {
      int64_t n = std::min<int64_t>(block_slots, readable - first + 1);
      buf.resize(static_cast<size_t>(n * h.rec_len));
      int e =
          ReadExact(*fb_.data, fb_.SlotOffset(static_cast<int32_t>(first)), buf.data(), buf.size());
      if (e) return e;
      for (int64_t i = 0; i < n; ++i) {
        marks_[static_cast<size_t>(first + i)] = GetI32(&buf[static_cast<size_t>(i * h.rec_len)]);
        state_[static_cast<size_t>(first + i)] = kUsed;
      }
    }
    // The free chain: every link in range, no slot twice, as long as NumberFree says.
    int32_t count = 0;
    // Each link is the mark of the slot before it, and the chain ends at -1. Every step marks a
    // new slot kFree or stops, so the walk takes at most NumRecs steps even on a looping chain.
    int32_t at = h.first_free;
    while (at != -1) {
      if (at < 1 || at > h.num_recs) {
        Fault("data: free chain link " + N(at) + " out of range");
        break;
      }
      if (state_[static_cast<size_t>(at)] == kFree) {
        Fault("data: free chain loops at slot " + N(at));
        break;
      }
      // The mark of an unread slot is unknown, so the chain cannot be followed past it.
      if (state_[static_cast<size_t>(at)] == kUnread) {
        Fault("data: free chain reaches missing slot " + N(at));
        break;
      }
      state_[static_cast<size_t>(at)] = kFree;
      ++count;
      at = marks_[static_cast<size_t>(at)];
    }
    if (count != h.number_free) {
      Fault("data: free chain holds " + N(count) + " slots, NumberFree is " + N(h.number_free));
    }
    live_count_ = 0;
    // A slot is live when it was read, is not on the free chain and its mark is 0.
    for (int32_t r = 1; r <= h.num_recs; ++r) {
      if (state_[static_cast<size_t>(r)] == kUsed && marks_[static_cast<size_t>(r)] == 0) {
        ++live_count_;
      }
    }
    return kOk;
  }

  // The range test comes first, so state_ and marks_ are indexed only inside 1..NumRecs.
  bool Live(int32_t ref) const {
    return ref >= 1 && ref <= fb_.dh.num_recs && state_[static_cast<size_t>(ref)] == kUsed &&
           marks_[static_cast<size_t>(ref)] == 0;
  }

  // ---- Indexes --------------------------------------------------------------------------------

  int CheckIndex(int k) {
    const IndexState& st = fb_.keys[k];
    const KeyHeader& h = st.header;
    std::string ix = "index " + N(k) + ": ";
    if (h.num_pages < 0) {
      Fault(ix + "NumPages " + N(h.num_pages) + " negative");
      return kOk;
    }
    // Pages on the free chain are marked kPageFree first, so Walk can report a page that is both
    // free and in the tree, and pages still at 0 afterwards are in neither.
    page_state_.assign(static_cast<size_t>(h.num_pages) + 1, 0);
    // Free page chain.
    int32_t count = 0;
    int32_t at = h.first_free_page;
    while (at != -1) {
      if (at < 1 || at > h.num_pages) {
        Fault(ix + "free page chain link " + N(at) + " out of range");
        break;
      }
      if (page_state_[static_cast<size_t>(at)] == kPageFree) {
        Fault(ix + "free page chain loops at page " + N(at));
        break;
      }
      page_state_[static_cast<size_t>(at)] = kPageFree;
      ++count;
      uint8_t b[4];
      // The next link is the first four bytes of the free page, read from the file; a short read
      // becomes a fault, any other read error stops the check.
      int e = ReadExact(*fb_.index, fb_.PageOffset(k, at), b, 4);
      if (e == kErrShortRead) {
        Fault(ix + "free page " + N(at) + " lies beyond the end of the file");
        break;
      }
      if (e) return e;
      at = GetI32(b);
    }
    if (count != h.number_free_pages) {
      Fault(ix + "free page chain holds " + N(count) + " pages, NumberFreePages is " +
            N(h.number_free_pages));
    }
    // The tree.
    present_.assign(static_cast<size_t>(fb_.dh.num_recs) + 1, false);
    entries_ = 0;
    has_prev_ = false;
    leaf_depth_ = -1;
    // RootPage 0 is an empty index; any other value outside 1..NumPages is not walked, so entries_
    // stays 0 and every live record is reported as having no key.
    if (h.root_page < 0 || h.root_page > h.num_pages) {
      Fault(ix + "RootPage " + N(h.root_page) + " out of range");
    } else if (h.root_page != 0) {
      int e = Walk(k, h.root_page, 1, ix);
      if (e) return e;
    }
    if (entries_ != h.key_count) {
      Fault(ix + "holds " + N(entries_) + " keys, KeyCount is " + N(h.key_count));
    }
    for (int32_t r = 1; r <= fb_.dh.num_recs; ++r) {
      if (Live(r) && !present_[static_cast<size_t>(r)]) {
        Fault(ix + "live record " + N(r) + " has no key");
      }
    }
    for (int32_t p = 1; p <= h.num_pages; ++p) {
      if (page_state_[static_cast<size_t>(p)] == 0) {
        Fault(ix + "page " + N(p) + " is neither in the tree nor free");
      }
    }
    return kOk;
  }

  // ok tells whether mem now holds a usable page; the return value is only a read error. A page
  // held in the cache is copied whole, else the packed page is read with ReadSome, so a page cut
  // off at the end of the file reaches UnpackPage with fewer bytes and that call decides.
  int LoadPage(int k, int32_t page, uint8_t* mem, bool& ok, const std::string& ix) {
    ok = false;
    if (const PageBuffer* b = Cache().Peek(fb_, k, page)) {
      std::memcpy(mem, b->data, kMemPageBytes);
      ok = true;
      return kOk;
    }
    const IndexState& st = fb_.keys[k];
    std::vector<uint8_t> disk(static_cast<size_t>(st.header.page_bytes));
    size_t done = 0;
    int e = ReadSome(*fb_.index, fb_.PageOffset(k, page), disk.data(), disk.size(), done);
    if (e) return e;
    if (!UnpackPage(disk.data(), done, st.key_length, mem)) {
      Fault(ix + "page " + N(page) + " is cut short or holds " + N(GetU16(disk.data())) + " items");
      return kOk;
    }
    ok = true;
    return kOk;
  }

  // Walks in key order: child 0, item 1, child 1, and so on, so each item is compared with the one
  // before it across page borders. The depth limit and the visit marks are tested before
  // recursing, which ends cycles and shared pages.
  int Walk(int k, int32_t page, int depth, const std::string& ix) {
    const IndexState& st = fb_.keys[k];
    if (depth > kMaxTreeDepth) {
      Fault(ix + "tree deeper than " + N(kMaxTreeDepth) + " levels at page " + N(page));
      return kOk;
    }
    // page_state_ is not resized during the walk, so this reference stays valid across the
    // recursive calls.
    uint8_t& ps = page_state_[static_cast<size_t>(page)];
    if (ps == kPageFree) {
      Fault(ix + "page " + N(page) + " is in the tree and in the free chain");
      return kOk;
    }
    if (ps == kPageUsed) {
      Fault(ix + "page " + N(page) + " is reached twice");
      return kOk;
    }
    // Marked before loading, so a page that cannot be unpacked still counts as in the tree and is
    // not reported a second time as belonging nowhere.
    ps = kPageUsed;
    std::vector<uint8_t> mem(kMemPageBytes);
    bool ok = false;
    int e = LoadPage(k, page, mem.data(), ok, ix);
    if (e || !ok) return e;
    const uint8_t* pg = mem.data();
    int n = ItemCount(pg);
    if (n < 1 || n > st.capacity) {
      Fault(ix + "page " + N(page) + " holds " + N(n) + " items");
      return kOk;
    }
    // A page with left child 0 is a leaf; the first leaf met sets the depth every other leaf must
    // have.
    bool leaf = LeftChild(pg) == 0;
    if (leaf) {
      if (leaf_depth_ < 0) leaf_depth_ = depth;
      if (depth != leaf_depth_) {
        Fault(ix + "leaf page " + N(page) + " at depth " + N(depth) + ", others at " +
              N(leaf_depth_));
      }
    }
    bool dups = st.header.allow_dups != 0;
    for (int i = 0; i <= n; ++i) {
      int32_t child = Child(pg, i);
      // In a leaf every reference must be 0 and in an inner page none; on a mismatch that child is
      // not walked, but the item after it is still checked.
      if (leaf != (child == 0)) {
        Fault(ix + "page " + N(page) + " mixes leaf and inner references");
      } else if (child < 0 || child > st.header.num_pages) {
        Fault(ix + "page " + N(page) + " refers to page " + N(child));
      } else if (child != 0) {
        e = Walk(k, child, depth + 1, ix);
        if (e) return e;
      }
      if (i == n) break;
      const uint8_t* it = Item(pg, i + 1);
      // An overlong item is skipped: it is neither counted nor compared, and prev_key_ keeps the
      // item before it.
      if (ItemKeyLength(it) > static_cast<size_t>(st.key_length)) {
        Fault(ix + "page " + N(page) + " item " + N(i + 1) + " key longer than " +
              N(st.key_length));
        continue;
      }
      std::string key = ItemKeyString(it);
      int32_t ref = ItemRef(it);
      if (has_prev_) {
        int c = CompareKeys(reinterpret_cast<const uint8_t*>(prev_key_.data()), prev_key_.size(),
                            reinterpret_cast<const uint8_t*>(key.data()), key.size());
        // Keys must rise strictly; equal keys pass only with duplicates allowed and rising refs,
        // so ("ab", 5) then ("ab", 7) passes and ("ab", 7) then ("ab", 5) does not.
        bool in_order = c < 0 || (c == 0 && dups && prev_ref_ < ref);
        if (!in_order) {
          Fault(ix + "key order broken at page " + N(page) + " item " + N(i + 1));
        }
      }
      // Updated even after an order fault, so one misplaced item gives faults only at its own
      // place and at the item after it.
      has_prev_ = true;
      prev_key_ = key;
      prev_ref_ = ref;
      ++entries_;
      if (!Live(ref)) {
        Fault(ix + "entry at page " + N(page) + " item " + N(i + 1) + " refers to record " +
              N(ref) + ", which is not live");
      } else {
        present_[static_cast<size_t>(ref)] = true;
      }
    }
    return kOk;
  }

  // The index file holds row 0 and then one row per page number up to the largest NumPages of any
  // index, as every index keeps its page r in row r. With NumPages 3 and 7 and rows of 2048 bytes,
  // 8 × 2048 = 16384 bytes are needed.
  int CheckRows() {
    if (fb_.num_keys() == 0) return kOk;
    int32_t rows = 0;
    for (int k = 1; k <= fb_.num_keys(); ++k) rows = std::max(rows, fb_.keys[k].header.num_pages);
    uint64_t size = 0;
    OsStatus s = fb_.index->Size(size);
    if (!s.ok()) {
      NoteOsFailure(s);
      return s.error;
    }
    uint64_t need = static_cast<uint64_t>(rows + 1LL) * static_cast<uint64_t>(fb_.row_bytes);
    if (size < need) {
      Fault("index file: " + N(static_cast<int64_t>(size)) + " bytes, " + N(rows + 1LL) +
            " rows of " + N(fb_.row_bytes) + " need " + N(static_cast<int64_t>(need)));
    }
    return kOk;
  }

  // kUnread is 0, the value state_ is filled with, so slots beyond the readable ones keep it.
  enum : uint8_t { kUnread = 0, kUsed = 1, kFree = 2 };
  // 0 means not reached by the free chain or the tree walk.
  enum : uint8_t { kPageUsed = 1, kPageFree = 2 };

  Fileblock& fb_;
  std::vector<std::string>& faults_;
  std::vector<int32_t> marks_;
  std::vector<uint8_t> state_;
  int32_t live_count_ = 0;
  std::vector<uint8_t> page_state_;
  std::vector<bool> present_;
  int64_t entries_ = 0;
  bool has_prev_ = false;
  std::string prev_key_;
  int32_t prev_ref_ = 0;
  int leaf_depth_ = -1;
};

}  // namespace

// The list is cleared first, so a consistent set yields no lines; on a read error the faults found
// so far stay, followed by a line with the error number, which is returned.
int CheckFileSet(Fileblock& fb, std::vector<std::string>& faults) {
  faults.clear();
  Checker checker(fb, faults);
  int e = checker.Run();
  if (e) faults.push_back("check stopped: error " + std::to_string(e));
  return e;
}

}  // namespace korvelant::engine
