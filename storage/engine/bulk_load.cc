// The bulk path builds every page in memory, in the index file's packed form, and then writes
// the rows of the index file front to back in large pieces, beside the page cache: no index has
// a page yet, so the cache holds none of them. Pages are numbered in the order they are built
// (children before their parent, the root last).
#include "storage/engine/bulk_load.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "storage/engine/page_cache.h"

namespace korvelant::engine {

namespace {

// Bytes of index rows written at a time.
constexpr int64_t kWriteChunkBytes = int64_t{2} << 20;

// The pages of one index, packed, page p at (p - 1) * page_bytes.
struct BuiltIndex {
  std::vector<uint8_t> pages;
  int32_t num_pages = 0;
  int32_t root = 0;
  int32_t key_count = 0;
};

class TreeBuilder {
 public:
  TreeBuilder(const IndexState& st, std::span<const BulkKey> entries, BuiltIndex& out)
      : st_(st), entries_(entries), out_(out) {
    const int capacity = st.capacity;
    half_ = capacity / 2;
    // span_[h] - 1: the most entries a subtree of height h holds, every page full.
    span_[0] = 1;
    for (int h = 1; h <= kMaxTreeDepth; ++h) {
      span_[h] = std::min<int64_t>(span_[h - 1] * (capacity + 1), int64_t{1} << 40);
    }
  }

  int Run() {
    const auto count = static_cast<int64_t>(entries_.size());
    out_.key_count = static_cast<int32_t>(count);
    if (count == 0) return kOk;
    int height = 1;
    while (span_[height] - 1 < count) {
      if (++height > kMaxTreeDepth) return kErrKeyNotAdded;
    }
    // Pages of a full tree of that height, about: reserves once instead of growing.
    const int64_t page_bytes = st_.header.page_bytes;
    out_.pages.reserve(static_cast<size_t>((count / std::max(half_, 1) + 2) * page_bytes));
    return Build(0, count, height, true, out_.root);
  }

 private:
  // The subtree of height `height` over entries [first, first + count) into `page`. A subtree
  // with c children holds count + 1 = sum over the children of (their entries + 1). It gets as
  // few children as fit (fullest pages), but never fewer than half the capacity plus one (two
  // for the root). With `count` in the range a subtree of this height can hold, every part then
  // lies in the range of the height below, so every page but the root holds at least half its
  // capacity and all leaves lie at one depth.
  int Build(int64_t first, int64_t count, int height, bool is_root, int32_t& page) {
    if (height == 1) {
      SetItemCount(mem_, static_cast<int>(count));
      SetLeftChild(mem_, 0);
      for (int64_t i = 0; i < count; ++i) {
        const BulkKey& entry = entries_[static_cast<size_t>(first + i)];
        MakeItem(Item(mem_, static_cast<int>(i) + 1), entry.recno, 0, entry.key);
      }
      return Emit(page);
    }
    const int64_t total = count + 1;
    const int64_t below = span_[height - 1];
    const int64_t fewest = (total + below - 1) / below;
    const int64_t children = std::max<int64_t>(fewest, is_root ? 2 : half_ + 1);
    if (children > st_.capacity + 1) return kErrKeyNotAdded;  // cannot happen: see above
    // Parts: with the fewest children, all but the last two are full subtrees and those two share
    // the rest (more than one full part, at most two: each half is at least the smallest part
    // allowed); with more children than that, all parts are equal but for one entry.
    auto part_of = [&](int64_t i) {
      if (children == fewest && i < children - 2) return below;
      const int64_t rest = children == fewest ? total - (children - 2) * below : total;
      const int64_t shares = children == fewest ? 2 : children;
      const int64_t j = children == fewest ? i - (children - 2) : i;
      return rest / shares + (j < rest % shares ? 1 : 0);
    };
    std::array<int32_t, kPageCapacity + 1> child_pages{};
    std::array<int64_t, kPageCapacity> separators{};
    int64_t at = first;
    for (int64_t i = 0; i < children; ++i) {
      const int64_t part = part_of(i) - 1;
      int e = Build(at, part, height - 1, false, child_pages[static_cast<size_t>(i)]);
      if (e) return e;
      at += part;
      if (i + 1 < children) separators[static_cast<size_t>(i)] = at++;
    }
    SetItemCount(mem_, static_cast<int>(children - 1));
    SetLeftChild(mem_, child_pages[0]);
    for (int64_t i = 1; i < children; ++i) {
      const BulkKey& entry = entries_[static_cast<size_t>(separators[static_cast<size_t>(i - 1)])];
      MakeItem(Item(mem_, static_cast<int>(i)), entry.recno, child_pages[static_cast<size_t>(i)],
               entry.key);
    }
    return Emit(page);
  }

  // Packs the page in mem_ as the next page of the index.
  int Emit(int32_t& page) {
    if (out_.num_pages == std::numeric_limits<int32_t>::max()) return kErrShortWrite;
    page = ++out_.num_pages;
    const size_t n = PackPage(mem_, st_.key_length, disk_);
    const size_t at = out_.pages.size();
    out_.pages.resize(at + static_cast<size_t>(st_.header.page_bytes), 0);
    std::memcpy(out_.pages.data() + at, disk_, n);
    return kOk;
  }

  const IndexState& st_;
  const std::span<const BulkKey> entries_;
  BuiltIndex& out_;
  int half_ = 0;
  std::array<int64_t, kMaxTreeDepth + 1> span_{};
  uint8_t mem_[kMemPageBytes] = {};
  uint8_t disk_[kMemPageBytes] = {};
};

int CheckEntries(const IndexState& st, std::span<const BulkKey> entries) {
  if (entries.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    return kErrKeyNotAdded;
  }
  const bool dups = st.header.allow_dups != 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const BulkKey& b = entries[i];
    if (b.key.size() > static_cast<size_t>(st.key_length)) return kErrKeyTooLong;
    if (i == 0) continue;
    const BulkKey& a = entries[i - 1];
    int c = CompareKeys(reinterpret_cast<const uint8_t*>(a.key.data()), a.key.size(),
                        reinterpret_cast<const uint8_t*>(b.key.data()), b.key.size());
    if (c > 0 || (c == 0 && (!dups || a.recno >= b.recno))) return kErrKeyNotAdded;
  }
  return kOk;
}

// Writes rows 1..rows of the index file from the built pages, a chunk of rows at a time; a row
// holds page r of every index that has one and zeros elsewhere.
int WriteRows(Fileblock& fb, const std::vector<BuiltIndex>& built, int32_t rows) {
  const int64_t row_bytes = fb.row_bytes;
  const int64_t rows_per_chunk = std::max<int64_t>(1, kWriteChunkBytes / row_bytes);
  std::vector<uint8_t> chunk;
  for (int64_t first = 1; first <= rows; first += rows_per_chunk) {
    const int64_t n = std::min<int64_t>(rows_per_chunk, rows - first + 1);
    chunk.assign(static_cast<size_t>(n * row_bytes), 0);
    for (int k = 1; k <= fb.num_keys(); ++k) {
      const BuiltIndex& b = built[static_cast<size_t>(k)];
      const auto page_bytes = static_cast<size_t>(fb.keys[k].header.page_bytes);
      for (int64_t r = first; r < first + n && r <= b.num_pages; ++r) {
        std::memcpy(chunk.data() + (r - first) * row_bytes + fb.keys[k].slot_offset,
                    b.pages.data() + (r - 1) * page_bytes, page_bytes);
      }
    }
    int e = WriteIndex(fb, first * row_bytes, chunk.data(), chunk.size());
    if (e) return e;
  }
  return kOk;
}

}  // namespace

int TreeBulkLoad(Fileblock& fb, const BulkKeySource& source) {
  if (fb.rows != 0) return kErrKeyNotAdded;
  for (int k = 1; k <= fb.num_keys(); ++k) {
    const KeyHeader& h = fb.keys[k].header;
    if (h.num_pages != 0 || h.root_page != 0 || h.key_count != 0 || h.first_free_page != -1) {
      return kErrKeyNotAdded;
    }
  }
  std::vector<BuiltIndex> built(static_cast<size_t>(fb.num_keys()) + 1);
  int32_t rows = 0;
  for (int k = 1; k <= fb.num_keys(); ++k) {
    std::span<const BulkKey> entries;
    int e = source ? source(k, entries) : kOk;
    if (!e) e = CheckEntries(fb.keys[k], entries);
    if (!e) e = TreeBuilder(fb.keys[k], entries, built[static_cast<size_t>(k)]).Run();
    if (e) return e;
    rows = std::max(rows, built[static_cast<size_t>(k)].num_pages);
  }
  if (rows == 0) return kOk;
  int e = BeginChange(fb);
  if (e) return e;
  for (int k = 1; k <= fb.num_keys(); ++k) Cache().DropIndex(fb, k);
  e = WriteRows(fb, built, rows);
  if (e) {
    // The headers stay as they were; rows written for nothing make the set a case for a rebuild.
    fb.damaged = true;
    return e;
  }
  fb.rows = rows;
  for (int k = 1; k <= fb.num_keys(); ++k) {
    IndexState& st = fb.keys[k];
    const BuiltIndex& b = built[static_cast<size_t>(k)];
    st.header.num_pages = b.num_pages;
    st.header.root_page = b.root;
    st.header.key_count = b.key_count;
    st.header_changed = true;
    st.cursor.valid = false;
  }
  ++fb.page_mods;
  return kOk;
}

}  // namespace korvelant::engine
