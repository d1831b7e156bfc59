// On-disk layout of a file set, and the in-memory form of an index page.
//
// All integers are little-endian; record and page numbers are i32 and start at 1 (number 0 is the
// header slot). Files: <base>.DAT (data), <index base>.IX (indexes, only when there are keys),
// <base>.DIA (a journal another program may leave behind; this engine writes none).
//
// Data file: slots of RecLen bytes; slot k starts at k * RecLen. Slot 0 starts with the data
// header, the rest of it is zero at creation.
//
//   DataHeader (21 bytes, at offset 0 of slot 0)
//   OFFSET SIZE FIELD
//   0      4    FirstFree    first slot of the free chain, -1 when empty
//   4      4    NumberFree   slots in the free chain
//   8      4    NumRecs      highest slot number ever allocated
//   12     4    RecLen       slot length, >= 21
//   16     4    NumKeys      number of indexes 0..110 (only the low byte counts)
//   20     1    DirtyFlag    1 while changed and not yet flushed
//
// A live record has i32 0 in its first 4 bytes; a free slot holds there the next free slot or -1.
// Variable-length records chain sections of RecLen = S bytes:
//
//   Section
//   OFFSET SIZE   FIELD
//   0      S-6    first section: record bytes 0..S-7 (the record starts with its mark 0)
//                 continuation: byte 0 = 1 (not a live record), then up to S-7 record bytes
//   S-6    2      bytes of the record held in this section
//   S-4    4      next section, 0 at the end
//
// Index file: rows of R = sum of PageBytes(k) bytes. Index k owns bytes Off(k) = sum of
// PageBytes(j), j < k, of every row; page p of index k lies at p * R + Off(k). Row 0 holds the key
// headers. The file has (largest NumPages) + 1 rows; a row of zeros is appended when an index
// needs a page beyond the last row.
//
//   KeyHeader (28 bytes, at Off(k) of row 0)
//   OFFSET SIZE FIELD
//   0      4    FirstFreePage    head of this index's free page chain, -1 when empty
//   4      4    NumberFreePages  pages in that chain
//   8      4    NumPages         highest page number ever allocated
//   12     4    PageBytes        bytes per page slot = 6 + PageCapacity * (key length + 9)
//   16     4    RootPage         root of the B-tree, 0 when the index is empty
//   20     1    AllowDups        1 when equal keys may occur
//   21     1    reserved
//   22     4    KeyCount         keys in the index
//   26     2    PageCapacity     items per page (2N); a stored 0 means 62
//
//   IndexPage (PageBytes; only the first 6 + ItemCount * (key length + 9) bytes count and only
//   those are written)
//   OFFSET SIZE FIELD
//   0      2    ItemCount        1..PageCapacity
//   2      4    LeftChild        subtree of keys below item 1; 0 on a leaf
//   6      ...  items, ascending
//
//   PageItem (key length + 9 bytes)
//   OFFSET SIZE   FIELD
//   0      4      DataRef        the record the key belongs to
//   4      4      ChildRef       subtree of keys between this item and the next; 0 on a leaf
//   8      1+kl   Key            length byte, then the key bytes
//
// A free page holds the next free page of its index, or -1, in its first 4 bytes.
//
// In memory every page uses the stride of the longest key (59 bytes per item), so that all
// indexes share buffers of one size; pages are packed to the key-length stride when written and
// unpacked when read. For key length 50 both forms are the same.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "storage/coding.h"

namespace korvelant::engine {

inline constexpr int kDataHeaderBytes = 21;
inline constexpr int kKeyHeaderBytes = 28;
inline constexpr int kPageHeaderBytes = 6;
inline constexpr int kItemFixedBytes = 9;  // DataRef, ChildRef, key length byte
inline constexpr int kMemItemBytes = kItemFixedBytes + 50;
inline constexpr int kMemPageBytes = kPageHeaderBytes + 62 * kMemItemBytes;  // 3664
inline constexpr int kMaxTreeDepth = 8;  // cursor path levels; a deeper descent means damage

// Field offsets.
inline constexpr int kDhFirstFree = 0;
inline constexpr int kDhNumberFree = 4;
inline constexpr int kDhNumRecs = 8;
inline constexpr int kDhRecLen = 12;
inline constexpr int kDhNumKeys = 16;
inline constexpr int kDhDirtyFlag = 20;
inline constexpr int kKhFirstFreePage = 0;
inline constexpr int kKhNumberFreePages = 4;
inline constexpr int kKhNumPages = 8;
inline constexpr int kKhPageBytes = 12;
inline constexpr int kKhRootPage = 16;
inline constexpr int kKhAllowDups = 20;
inline constexpr int kKhReserved = 21;
inline constexpr int kKhKeyCount = 22;
inline constexpr int kKhPageCapacity = 26;

struct DataHeader {
  int32_t first_free = -1;
  int32_t number_free = 0;
  int32_t num_recs = 0;
  int32_t rec_len = 0;
  int32_t num_keys_raw = 0;  // as stored; the low byte is the number of keys
  uint8_t dirty_flag = 0;

  int num_keys() const { return num_keys_raw & 0xFF; }
  void Encode(uint8_t* p) const;  // 21 bytes
  static DataHeader Decode(const uint8_t* p);
};

struct KeyHeader {
  int32_t first_free_page = -1;
  int32_t number_free_pages = 0;
  int32_t num_pages = 0;
  int32_t page_bytes = 0;
  int32_t root_page = 0;
  uint8_t allow_dups = 0;
  uint8_t reserved = 0;
  int32_t key_count = 0;
  uint16_t stored_capacity = 62;  // as stored (0 means 62)

  void Encode(uint8_t* p) const;  // 28 bytes
  static KeyHeader Decode(const uint8_t* p);
};

// Page size of an index this engine creates.
inline int32_t PageBytesFor(int key_length) {
  return kPageHeaderBytes + 62 * (key_length + kItemFixedBytes);
}

// Derives capacity and key length of an index from its stored page size and capacity. Returns
// 0, or 10122 (capacity above 62, or below 2, where no B-tree can be formed), 10120 (page size
// not an exact multiple) or 10121 (key length outside 1..50).
int DeriveKeyLength(int32_t page_bytes, uint16_t stored_capacity, int& capacity, int& key_length);

// Key order: bytewise unsigned over the shorter length, then the shorter first.
inline int CompareKeys(const uint8_t* a, size_t alen, const uint8_t* b, size_t blen) {
  size_t n = alen < blen ? alen : blen;
  // Eight bytes at a time, read big-endian so that the numbers order like the bytes: keys are at
  // most 50 bytes, and a call of memcmp costs more than the comparison itself.
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x == y) continue;
    if constexpr (std::endian::native == std::endian::little) {
      x = __builtin_bswap64(x);
      y = __builtin_bswap64(y);
    }
    return x < y ? -1 : 1;
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return alen < blen ? -1 : (alen > blen ? 1 : 0);
}

// ---- In-memory page (59-byte item stride) ----------------------------------------------------
// Items are numbered 1..ItemCount; "child(i)" is LeftChild for i = 0, else ChildRef of item i.

inline int ItemCount(const uint8_t* pg) {
  return GetU16(pg);
}
inline void SetItemCount(uint8_t* pg, int n) {
  PutU16(pg, static_cast<uint16_t>(n));
}
inline int32_t LeftChild(const uint8_t* pg) {
  return GetI32(pg + 2);
}
inline void SetLeftChild(uint8_t* pg, int32_t c) {
  PutI32(pg + 2, c);
}
inline uint8_t* Item(uint8_t* pg, int i) {
  return pg + kPageHeaderBytes + (i - 1) * kMemItemBytes;
}
inline const uint8_t* Item(const uint8_t* pg, int i) {
  return pg + kPageHeaderBytes + (i - 1) * kMemItemBytes;
}
inline int32_t ItemRef(const uint8_t* it) {
  return GetI32(it);
}
inline int32_t ItemChild(const uint8_t* it) {
  return GetI32(it + 4);
}
inline void SetItemChild(uint8_t* it, int32_t c) {
  PutI32(it + 4, c);
}
inline size_t ItemKeyLength(const uint8_t* it) {
  return it[8];
}
inline const uint8_t* ItemKey(const uint8_t* it) {
  return it + 9;
}
inline std::string ItemKeyString(const uint8_t* it) {
  return std::string(reinterpret_cast<const char*>(it + 9), it[8]);
}
inline int32_t Child(const uint8_t* pg, int i) {
  return i == 0 ? LeftChild(pg) : ItemChild(Item(pg, i));
}
// Fills a 59-byte item: record number, child, key (the bytes past the key are zero).
void MakeItem(uint8_t* it, int32_t ref, int32_t child, std::string_view key);

// Packs a memory page to the disk stride of `key_length`; returns the significant byte count.
// `disk` must hold kMemPageBytes (bytes past the significant ones are scratch).
size_t PackPage(const uint8_t* mem, int key_length, uint8_t* disk);
// Unpacks `size` disk bytes (at least the significant ones) into the memory form. Returns false
// when the bytes are too few for the stored item count or the count exceeds 62.
bool UnpackPage(const uint8_t* disk, size_t size, int key_length, uint8_t* mem);
// Checks what every page read from disk must satisfy before it is used: item count 1..capacity,
// child references 0..num_pages and either all 0 (leaf) or none 0, key lengths <= key_length.
bool PageIsSound(const uint8_t* mem, int capacity, int key_length, int32_t num_pages);

}  // namespace korvelant::engine
