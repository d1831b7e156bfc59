// The ring of index page buffers shared by every open file set.
//
// Buffers are ordered by use, the least recently used first. A page that is changed is only
// marked modified; it reaches the disk when its buffer is taken for another page, or when its file
// set is flushed or closed. Buffers in use by a running operation are pinned (through PageRef) and
// never taken; should every buffer be pinned, the request fails with 10000.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "storage/engine/format.h"

namespace korvelant::engine {

class Fileblock;

struct PageBuffer {
  uint8_t data[kMemPageBytes];
  Fileblock* owner = nullptr;  // nullptr: free
  int index = 0;
  int32_t page = 0;
  bool modified = false;
  int pins = 0;
  PageBuffer* prev = nullptr;  // toward the least recently used end
  PageBuffer* next = nullptr;  // toward the most recently used end
};

class PageRef;

class PageCache {
 public:
  // Upper bound for the buffer count, so that an absurd request cannot exhaust memory.
  static constexpr int kMaxBuffers = 16384;

  // Obtains up to `count` buffers; returns how many were obtained.
  int Init(int count);
  void Shutdown();
  int size() const { return static_cast<int>(buffers_.size()); }

  // Page `page` of index `index_no` of `fb`, read from disk on a miss.
  [[nodiscard]] int Get(Fileblock& fb, int index_no, int32_t page, PageRef& out);
  // A buffer for a newly allocated page (not read; the caller fills it). Marked modified.
  [[nodiscard]] int New(Fileblock& fb, int index_no, int32_t page, PageRef& out);
  // The cached copy of a page, or nullptr; does not read, pin or reorder.
  const PageBuffer* Peek(const Fileblock& fb, int index_no, int32_t page) const;
  // Writes every modified buffer of `fb`, in file order. Buffers stay cached.
  [[nodiscard]] int WriteOwner(Fileblock& fb);
  // Forgets every buffer of `fb` without writing (after WriteOwner, or when the set is given up).
  void DropOwner(Fileblock& fb);
  // Forgets every buffer of one index of `fb` (journal replay puts pages back underneath).
  void DropIndex(Fileblock& fb, int index_no);

 private:
  friend class PageRef;

  // Finds the buffer of a page: open addressing with linear probing over a power-of-two table of
  // at least four slots per buffer, so that probe runs stay short; removal shifts the run back
  // instead of leaving tombstones. Holds only buffers, whose own fields are the key.
  class PageTable {
   public:
    void Reset(size_t buffers);
    PageBuffer* Find(const Fileblock* owner, int index, int32_t page) const;
    void Insert(PageBuffer* b);  // b's owner, index and page set; not yet in the table
    void Erase(const PageBuffer* b);

   private:
    size_t Slot(const Fileblock* owner, int index, int32_t page) const {
      uint64_t h = reinterpret_cast<uintptr_t>(owner);
      h ^= (static_cast<uint64_t>(static_cast<uint32_t>(page)) << 7) ^
           (static_cast<uint64_t>(index) << 40);
      h *= 0x9E3779B97F4A7C15ull;
      return static_cast<size_t>(h >> 32) & mask_;
    }
    std::vector<PageBuffer*> slots_;
    size_t mask_ = 0;
  };

  [[nodiscard]] int TakeVictim(PageBuffer*& out);
  void Unlink(PageBuffer* b);
  void PushMostRecent(PageBuffer* b);
  void PushLeastRecent(PageBuffer* b);
  void Free(PageBuffer* b);  // unmaps and puts at the least recently used end

  std::vector<std::unique_ptr<PageBuffer>> buffers_;
  PageBuffer* lru_ = nullptr;  // least recently used
  PageBuffer* mru_ = nullptr;  // most recently used
  PageTable map_;
};

// A pinned page buffer; unpinned when the reference goes.
class PageRef {
 public:
  PageRef() = default;
  ~PageRef() { Reset(); }
  PageRef(const PageRef&) = delete;
  PageRef& operator=(const PageRef&) = delete;
  PageRef(PageRef&& o) noexcept : b_(o.b_), fb_(o.fb_) { o.b_ = nullptr; }
  PageRef& operator=(PageRef&& o) noexcept;

  uint8_t* data() { return b_->data; }
  const uint8_t* data() const { return b_->data; }
  int32_t page() const { return b_->page; }
  explicit operator bool() const { return b_ != nullptr; }
  // Marks the page changed; it is written later (see above).
  void MarkModified();
  // Forgets the page without writing it (the page was released to the free chain).
  void Discard();
  void Reset();

 private:
  friend class PageCache;
  PageBuffer* b_ = nullptr;
  Fileblock* fb_ = nullptr;
};

// The one cache of the engine (see engine_state.h).
PageCache& Cache();

}  // namespace korvelant::engine
