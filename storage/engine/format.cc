#include "storage/engine/format.h"

#include "storage/engine/engine.h"

namespace korvelant::engine {

void DataHeader::Encode(uint8_t* p) const {
  PutI32(p + kDhFirstFree, first_free);
  PutI32(p + kDhNumberFree, number_free);
  PutI32(p + kDhNumRecs, num_recs);
  PutI32(p + kDhRecLen, rec_len);
  PutI32(p + kDhNumKeys, num_keys_raw);
  PutU8(p + kDhDirtyFlag, dirty_flag);
}

DataHeader DataHeader::Decode(const uint8_t* p) {
  DataHeader h;
  h.first_free = GetI32(p + kDhFirstFree);
  h.number_free = GetI32(p + kDhNumberFree);
  h.num_recs = GetI32(p + kDhNumRecs);
  h.rec_len = GetI32(p + kDhRecLen);
  h.num_keys_raw = GetI32(p + kDhNumKeys);
  h.dirty_flag = GetU8(p + kDhDirtyFlag);
  return h;
}

void KeyHeader::Encode(uint8_t* p) const {
  PutI32(p + kKhFirstFreePage, first_free_page);
  PutI32(p + kKhNumberFreePages, number_free_pages);
  PutI32(p + kKhNumPages, num_pages);
  PutI32(p + kKhPageBytes, page_bytes);
  PutI32(p + kKhRootPage, root_page);
  PutU8(p + kKhAllowDups, allow_dups);
  PutU8(p + kKhReserved, reserved);
  PutI32(p + kKhKeyCount, key_count);
  PutU16(p + kKhPageCapacity, stored_capacity);
}

KeyHeader KeyHeader::Decode(const uint8_t* p) {
  KeyHeader h;
  h.first_free_page = GetI32(p + kKhFirstFreePage);
  h.number_free_pages = GetI32(p + kKhNumberFreePages);
  h.num_pages = GetI32(p + kKhNumPages);
  h.page_bytes = GetI32(p + kKhPageBytes);
  h.root_page = GetI32(p + kKhRootPage);
  h.allow_dups = GetU8(p + kKhAllowDups);
  h.reserved = GetU8(p + kKhReserved);
  h.key_count = GetI32(p + kKhKeyCount);
  h.stored_capacity = GetU16(p + kKhPageCapacity);
  return h;
}

int DeriveKeyLength(int32_t page_bytes, uint16_t stored_capacity, int& capacity, int& key_length) {
  capacity = stored_capacity == 0 ? kPageCapacity : stored_capacity;
  // A capacity of 1 cannot be split into two halves; such a header cannot come from a working
  // engine, so it is treated like any other impossible capacity.
  if (capacity > kPageCapacity || capacity < 2) return kErrCapacity;
  // The key length is not stored: PageBytes = 6 + capacity * (key length + 9). Computed in 64
  // bits, since PageBytes comes from disk and may be anything.
  int64_t q = (static_cast<int64_t>(page_bytes) * 10000 - 60000) / capacity - 90000;
  if (q % 10000 != 0) return kErrPageBytes;
  if (q < 10000 || q > 500000) return kErrKeyLengthRange;
  key_length = static_cast<int>(q / 10000);
  return kOk;
}

void MakeItem(uint8_t* it, int32_t ref, int32_t child, std::string_view key) {
  std::memset(it, 0, kMemItemBytes);
  PutI32(it, ref);
  PutI32(it + 4, child);
  size_t n = key.size() > 50 ? 50 : key.size();
  it[8] = static_cast<uint8_t>(n);
  if (n) std::memcpy(it + 9, key.data(), n);
}

size_t PackPage(const uint8_t* mem, int key_length, uint8_t* disk) {
  int n = ItemCount(mem);
  size_t stride = static_cast<size_t>(key_length) + kItemFixedBytes;
  std::memcpy(disk, mem, kPageHeaderBytes);
  // Whole memory items are copied (a copy of constant size is a few vector moves, one of the
  // stride's size a library call); the bytes past the stride land where the next item goes
  // and are overwritten by it, or lie past the significant end. `disk` holds kMemPageBytes.
  for (int i = 1; i <= n; ++i) {
    std::memcpy(disk + kPageHeaderBytes + (i - 1) * stride, Item(mem, i), kMemItemBytes);
  }
  return kPageHeaderBytes + n * stride;
}

bool UnpackPage(const uint8_t* disk, size_t size, int key_length, uint8_t* mem) {
  if (size < kPageHeaderBytes) return false;
  int n = GetU16(disk);
  size_t stride = static_cast<size_t>(key_length) + kItemFixedBytes;
  if (n > kPageCapacity || size < kPageHeaderBytes + n * stride) return false;
  if (stride == kMemItemBytes) {
    std::memcpy(mem, disk, kPageHeaderBytes + n * stride);  // key length 50: the same layout
    return true;
  }
  std::memcpy(mem, disk, kPageHeaderBytes);
  // The bytes of an item past its key length are never interpreted (nor written back: packing
  // keeps only the key-length stride), so whole memory items are copied (see PackPage) as long as
  // the source bytes are there; they then carry the start of the next item.
  int i = 1;
  for (; i <= n && kPageHeaderBytes + (i - 1) * stride + kMemItemBytes <= size; ++i) {
    std::memcpy(Item(mem, i), disk + kPageHeaderBytes + (i - 1) * stride, kMemItemBytes);
  }
  for (; i <= n; ++i) {
    std::memcpy(Item(mem, i), disk + kPageHeaderBytes + (i - 1) * stride, stride);
  }
  return true;
}

bool PageIsSound(const uint8_t* mem, int capacity, int key_length, int32_t num_pages) {
  int n = ItemCount(mem);
  if (n < 1 || n > capacity) return false;
  int32_t left = LeftChild(mem);
  if (left < 0 || left > num_pages) return false;
  bool leaf = left == 0;
  for (int i = 1; i <= n; ++i) {
    const uint8_t* it = Item(mem, i);
    int32_t c = ItemChild(it);
    if (c < 0 || c > num_pages || (c == 0) != leaf) return false;
    if (ItemKeyLength(it) > static_cast<size_t>(key_length)) return false;
  }
  return true;
}

}  // namespace korvelant::engine
