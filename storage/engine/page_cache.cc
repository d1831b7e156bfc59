#include "storage/engine/page_cache.h"

#include <algorithm>
#include <new>

#include "storage/engine/engine.h"
#include "storage/engine/fileblock.h"

namespace korvelant::engine {

void PageCache::PageTable::Reset(size_t buffers) {
  size_t size = 16;
  while (size < buffers * 4) size *= 2;
  slots_.assign(size, nullptr);
  mask_ = size - 1;
}

PageBuffer* PageCache::PageTable::Find(const Fileblock* owner, int index, int32_t page) const {
  if (slots_.empty()) return nullptr;
  for (size_t i = Slot(owner, index, page);; i = (i + 1) & mask_) {
    PageBuffer* b = slots_[i];
    if (!b) return nullptr;
    if (b->owner == owner && b->page == page && b->index == index) return b;
  }
}

void PageCache::PageTable::Insert(PageBuffer* b) {
  size_t i = Slot(b->owner, b->index, b->page);
  while (slots_[i]) i = (i + 1) & mask_;
  slots_[i] = b;
}

void PageCache::PageTable::Erase(const PageBuffer* b) {
  size_t i = Slot(b->owner, b->index, b->page);
  while (slots_[i] != b) {
    if (!slots_[i]) return;  // not in the table
    i = (i + 1) & mask_;
  }
  // Backward-shift deletion: move every later entry of the run that may sit at i.
  for (size_t j = (i + 1) & mask_; slots_[j]; j = (j + 1) & mask_) {
    const PageBuffer* c = slots_[j];
    size_t home = Slot(c->owner, c->index, c->page);
    // c may move to i when its home does not lie cyclically in (i, j].
    bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (!stays) {
      slots_[i] = slots_[j];
      i = j;
    }
  }
  slots_[i] = nullptr;
}

int PageCache::Init(int count) {
  Shutdown();
  if (count > kMaxBuffers) count = kMaxBuffers;
  buffers_.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    // As many as memory allows: a failed allocation ends the list.
    std::unique_ptr<PageBuffer> b(new (std::nothrow) PageBuffer);
    if (!b) break;
    PushMostRecent(b.get());
    buffers_.push_back(std::move(b));
  }
  map_.Reset(buffers_.size());
  return size();
}

void PageCache::Shutdown() {
  map_.Reset(0);
  buffers_.clear();
  lru_ = mru_ = nullptr;
}

void PageCache::Unlink(PageBuffer* b) {
  if (b->prev)
    b->prev->next = b->next;
  else
    lru_ = b->next;
  if (b->next)
    b->next->prev = b->prev;
  else
    mru_ = b->prev;
  b->prev = b->next = nullptr;
}

void PageCache::PushMostRecent(PageBuffer* b) {
  b->prev = mru_;
  b->next = nullptr;
  if (mru_)
    mru_->next = b;
  else
    lru_ = b;
  mru_ = b;
}

void PageCache::PushLeastRecent(PageBuffer* b) {
  b->next = lru_;
  b->prev = nullptr;
  if (lru_)
    lru_->prev = b;
  else
    mru_ = b;
  lru_ = b;
}

void PageCache::Free(PageBuffer* b) {
  if (b->owner) map_.Erase(b);
  b->owner = nullptr;
  b->modified = false;
  b->index = 0;
  b->page = 0;
  Unlink(b);
  PushLeastRecent(b);  // a free buffer is the first to be taken again
}

int PageCache::TakeVictim(PageBuffer*& out) {
  for (PageBuffer* b = lru_; b; b = b->next) {
    if (b->pins) continue;
    if (b->modified && b->owner) {
      // Write-back on reuse. The owner's DirtyFlag is already synced: a page is only modified
      // inside a dirty period. On failure the buffer keeps its page, so nothing is lost.
      int e = WritePageToDisk(*b->owner, b->index, b->page, b->data);
      if (e) return e;
      b->modified = false;
    }
    if (b->owner) map_.Erase(b);
    b->owner = nullptr;
    out = b;
    return kOk;
  }
  return kErrTooFewBuffers;
}

int PageCache::Get(Fileblock& fb, int index_no, int32_t page, PageRef& out) {
  out.Reset();
  // A cursor step or a descent asks for the page it used last again and again.
  PageBuffer* b = mru_;
  if (b && b->owner == &fb && b->page == page && b->index == index_no) {
    ++b->pins;
    out.b_ = b;
    out.fb_ = &fb;
    return kOk;
  }
  b = map_.Find(&fb, index_no, page);
  if (!b) {
    int e = TakeVictim(b);
    if (e) return e;
    e = ReadPageFromDisk(fb, index_no, page, b->data);
    if (e) {
      Free(b);
      return e;
    }
    b->owner = &fb;
    b->index = index_no;
    b->page = page;
    b->modified = false;
    map_.Insert(b);
  }
  Unlink(b);
  PushMostRecent(b);
  ++b->pins;
  out.b_ = b;
  out.fb_ = &fb;
  return kOk;
}

int PageCache::New(Fileblock& fb, int index_no, int32_t page, PageRef& out) {
  out.Reset();
  // A page number just taken from the free chain may still be cached from an earlier life only if
  // it was released without Discard; be safe and forget such a copy.
  if (PageBuffer* old = map_.Find(&fb, index_no, page)) {
    if (old->pins) return kErrTooFewBuffers;
    Free(old);
  }
  PageBuffer* b;
  int e = TakeVictim(b);
  if (e) return e;
  // The caller fills the page; an empty header keeps it well-formed until then.
  SetItemCount(b->data, 0);
  SetLeftChild(b->data, 0);
  b->owner = &fb;
  b->index = index_no;
  b->page = page;
  b->modified = true;
  ++fb.page_mods;
  map_.Insert(b);
  Unlink(b);
  PushMostRecent(b);
  ++b->pins;
  out.b_ = b;
  out.fb_ = &fb;
  return kOk;
}

const PageBuffer* PageCache::Peek(const Fileblock& fb, int index_no, int32_t page) const {
  return map_.Find(&fb, index_no, page);
}

int PageCache::WriteOwner(Fileblock& fb) {
  std::vector<PageBuffer*> dirty;
  for (auto& b : buffers_) {
    if (b->owner == &fb && b->modified) dirty.push_back(b.get());
  }
  // File order: page by page, within a row index by index.
  std::sort(dirty.begin(), dirty.end(), [](const PageBuffer* a, const PageBuffer* b) {
    return a->page != b->page ? a->page < b->page : a->index < b->index;
  });
  for (PageBuffer* b : dirty) {
    int e = WritePageToDisk(fb, b->index, b->page, b->data);
    if (e) return e;
    b->modified = false;
  }
  return kOk;
}

void PageCache::DropOwner(Fileblock& fb) {
  for (auto& b : buffers_) {
    if (b->owner == &fb) Free(b.get());
  }
}

void PageCache::DropIndex(Fileblock& fb, int index_no) {
  for (auto& b : buffers_) {
    if (b->owner == &fb && b->index == index_no) Free(b.get());
  }
}

PageRef& PageRef::operator=(PageRef&& o) noexcept {
  if (this != &o) {
    Reset();
    b_ = o.b_;
    fb_ = o.fb_;
    o.b_ = nullptr;
  }
  return *this;
}

void PageRef::MarkModified() {
  if (b_->owner) b_->modified = true;
  ++fb_->page_mods;
}

void PageRef::Discard() {
  if (!b_) return;
  --b_->pins;
  Cache().Free(b_);
  b_ = nullptr;
}

void PageRef::Reset() {
  if (b_) --b_->pins;
  b_ = nullptr;
}

}  // namespace korvelant::engine
