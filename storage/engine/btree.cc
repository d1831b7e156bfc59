// The B-tree works on pages in the page cache through pinned references. A path (TreePath) is a
// list of (page, position) from the root down; the code re-fetches pages by number from the
// path instead of holding the whole path pinned, so an operation pins at most a page, its parent,
// one neighbour and the pages it allocates.
//
// Path positions: on the levels above the last one, `pos` names the child that was descended
// into (0 = LeftChild, i = ChildRef of item i). On the last level it names the entry the cursor
// stands on. Stepping forward from an inner entry i descends into child i; coming back up from
// child i, the next entry of that page is i + 1. Stepping backward from inner entry i descends
// into child i - 1 (the level's position becomes i - 1); coming back up from child i, the
// previous entry is i itself. Both directions therefore share one representation, and a cursor
// may change direction at any time.
#include "storage/engine/btree.h"

#include <cstring>

#include "storage/engine/page_cache.h"

namespace korvelant::engine {

namespace {

// The items of a full page laid out in one row while it is shared with a neighbour or split:
// room for two pages' items, the separator and the new item. Each insertion owns its own row (on
// its stack), so that no state outlives the operation or is shared between two file sets.
class ItemRow {
 public:
  uint8_t* operator()(int i) { return bytes_ + static_cast<size_t>(i) * kMemItemBytes; }

 private:
  uint8_t bytes_[(2 * kPageCapacity + 2) * kMemItemBytes];
};

int Compare(const SearchPair& p, const uint8_t* it) {
  int c = CompareKeys(reinterpret_cast<const uint8_t*>(p.key.data()), p.key.size(), ItemKey(it),
                      ItemKeyLength(it));
  if (c == 0 && p.use_ref) {
    int32_t r = ItemRef(it);
    c = p.ref < r ? -1 : (p.ref > r ? 1 : 0);
  }
  return c;
}

}  // namespace

// Binary search over items 1..ItemCount. Both bounds move on equality, so lo - hi reaches 2
// exactly when the item at mid matches; otherwise hi is the item after which the pair belongs.
bool SearchPage(const uint8_t* pg, const SearchPair& p, int& pos) {
  int lo = 1;
  int hi = ItemCount(pg);
  int mid = 0;
  while (hi >= lo) {
    mid = (lo + hi) / 2;
    int c = Compare(p, Item(pg, mid));
    if (c <= 0) hi = mid - 1;
    if (c >= 0) lo = mid + 1;
  }
  if (lo - hi >= 2) {
    pos = mid;
    return true;
  }
  pos = hi;
  return false;
}

namespace {

void InsertAt(uint8_t* pg, int i, const uint8_t* item) {
  int n = ItemCount(pg);
  std::memmove(Item(pg, i + 1), Item(pg, i), static_cast<size_t>(n - i + 1) * kMemItemBytes);
  std::memcpy(Item(pg, i), item, kMemItemBytes);
  SetItemCount(pg, n + 1);
}

void RemoveAt(uint8_t* pg, int i) {
  int n = ItemCount(pg);
  std::memmove(Item(pg, i), Item(pg, i + 1), static_cast<size_t>(n - i) * kMemItemBytes);
  SetItemCount(pg, n - 1);
}

void Output(const uint8_t* pg, int i, int32_t& ref, std::string& key) {
  const uint8_t* it = Item(pg, i);
  ref = ItemRef(it);
  // The whole key area is copied with a constant size and then cut: a copy of variable length is
  // compiled to a string instruction whose start-up costs more than the short keys a cursor step
  // returns (the key area of an item always holds 50 bytes).
  constexpr size_t kArea = kMemItemBytes - kItemFixedBytes;
  key.resize(kArea);
  std::memcpy(key.data(), ItemKey(it), kArea);
  key.resize(ItemKeyLength(it));
}

bool Push(TreePath& path, int32_t page, int pos) {
  if (path.depth >= kMaxTreeDepth) return false;
  path.lv[path.depth++] = Level{page, pos};
  return true;
}

// Down the leftmost (first) or rightmost (last) edge of the subtree at `page`.
int DescendFirst(Fileblock& fb, int ix, TreePath& path, int32_t page, int32_t& ref,
                 std::string& key) {
  for (;;) {
    PageRef r;
    int e = Cache().Get(fb, ix, page, r);
    if (e) return e;
    int32_t left = LeftChild(r.data());
    if (!Push(path, page, left ? 0 : 1)) return kErrShortRead;
    if (left == 0) {
      Output(r.data(), 1, ref, key);
      return kOk;
    }
    page = left;
  }
}

int DescendLast(Fileblock& fb, int ix, TreePath& path, int32_t page, int32_t& ref,
                std::string& key) {
  for (;;) {
    PageRef r;
    int e = Cache().Get(fb, ix, page, r);
    if (e) return e;
    int n = ItemCount(r.data());
    if (!Push(path, page, n)) return kErrShortRead;
    int32_t child = Child(r.data(), n);
    if (child == 0) {
      Output(r.data(), n, ref, key);
      return kOk;
    }
    page = child;
  }
}

// Shares the items of the full page `p` (plus `item`, to go after position `pos`) with its
// neighbour `b`, which is not full, through the separator at position `si` of the parent `c`.
// With the right neighbour the left page keeps floor(T/2) items, with the left neighbour the
// full page (on the right) keeps floor(T/2); T counts both pages, the separator and the new item.
void Redistribute(PageRef& p, int pos, const uint8_t* item, PageRef& b, PageRef& c, int si,
                  bool right, ItemRow& row) {
  uint8_t* sep = Item(c.data(), si);
  uint8_t* full = p.data();
  int n = ItemCount(full);
  int nb = ItemCount(b.data());
  int t = 0;
  auto put_full = [&]() {
    for (int i = 1; i <= pos; ++i) std::memcpy(row(t++), Item(full, i), kMemItemBytes);
    std::memcpy(row(t++), item, kMemItemBytes);
    for (int i = pos + 1; i <= n; ++i) std::memcpy(row(t++), Item(full, i), kMemItemBytes);
  };
  uint8_t* left_pg = right ? p.data() : b.data();
  uint8_t* right_pg = right ? b.data() : p.data();
  int32_t right_page = right ? b.page() : p.page();
  if (right) {
    put_full();
  } else {
    for (int i = 1; i <= nb; ++i) std::memcpy(row(t++), Item(b.data(), i), kMemItemBytes);
  }
  // The separator comes down between the two pages; below it hangs the right page's LeftChild.
  std::memcpy(row(t), sep, kMemItemBytes);
  SetItemChild(row(t++), LeftChild(right_pg));
  if (right) {
    for (int i = 1; i <= nb; ++i) std::memcpy(row(t++), Item(b.data(), i), kMemItemBytes);
  } else {
    put_full();
  }
  int keep = right ? t / 2 : (t + 1) / 2 - 1;  // items of the left page
  std::memcpy(Item(left_pg, 1), row(0), static_cast<size_t>(keep) * kMemItemBytes);
  SetItemCount(left_pg, keep);
  const uint8_t* up = row(keep);
  SetLeftChild(right_pg, ItemChild(up));
  int rest = t - keep - 1;
  std::memcpy(Item(right_pg, 1), row(keep + 1), static_cast<size_t>(rest) * kMemItemBytes);
  SetItemCount(right_pg, rest);
  std::memcpy(sep, up, kMemItemBytes);
  SetItemChild(sep, right_page);
  p.MarkModified();
  b.MarkModified();
  c.MarkModified();
}

// Inserts `item` after position path.lv[level].pos of the last level and carries splits upwards:
// each level either takes the item, shares with a neighbour, or splits and hands its middle item
// to the level above. Every page read (parent, neighbour) happens before the level is changed, and
// a new page is allocated before anything is moved, so a failure leaves that level untouched.
int InsertUpward(Fileblock& fb, int ix, TreePath& path, const uint8_t* new_item) {
  IndexState& st = fb.keys[ix];
  const int cap = st.capacity;
  const int half = cap / 2;
  uint8_t cur[kMemItemBytes];
  std::memcpy(cur, new_item, kMemItemBytes);
  ItemRow row;
  for (int level = path.depth - 1;; --level) {
    PageRef p;
    int e = Cache().Get(fb, ix, path.lv[level].page, p);
    if (e) return e;
    int pos = path.lv[level].pos;
    int n = ItemCount(p.data());
    if (pos < 0 || pos > n) return kErrShortRead;
    if (n < cap) {
      InsertAt(p.data(), pos + 1, cur);
      p.MarkModified();
      return kOk;
    }
    if (level > 0) {
      PageRef c;
      e = Cache().Get(fb, ix, path.lv[level - 1].page, c);
      if (e) return e;
      int s = path.lv[level - 1].pos;
      int cn = ItemCount(c.data());
      if (s < 0 || s > cn) return kErrShortRead;
      bool right = s < cn;
      int32_t nb = Child(c.data(), right ? s + 1 : s - 1);
      if (nb == p.page() || nb == c.page()) return kErrShortRead;
      PageRef b;
      e = Cache().Get(fb, ix, nb, b);
      if (e) return e;
      if (ItemCount(b.data()) < cap) {
        Redistribute(p, pos, cur, b, c, right ? s + 1 : s, right, row);
        return kOk;
      }
    }
    // Split: the first N items stay, item N + 1 goes up, the rest move to a new right page.
    int32_t np;
    e = AllocatePage(fb, ix, np);
    if (e) return e;
    PageRef q;
    e = Cache().New(fb, ix, np, q);
    if (e) return e;
    int t = 0;
    for (int i = 1; i <= pos; ++i) std::memcpy(row(t++), Item(p.data(), i), kMemItemBytes);
    std::memcpy(row(t++), cur, kMemItemBytes);
    for (int i = pos + 1; i <= n; ++i) std::memcpy(row(t++), Item(p.data(), i), kMemItemBytes);
    std::memcpy(Item(p.data(), 1), row(0), static_cast<size_t>(half) * kMemItemBytes);
    SetItemCount(p.data(), half);
    std::memcpy(cur, row(half), kMemItemBytes);
    SetLeftChild(q.data(), ItemChild(cur));
    int rest = t - half - 1;
    std::memcpy(Item(q.data(), 1), row(half + 1), static_cast<size_t>(rest) * kMemItemBytes);
    SetItemCount(q.data(), rest);
    SetItemChild(cur, np);
    p.MarkModified();
    q.MarkModified();
    if (level == 0) {
      // The root split: a new root with one item over the two halves.
      int32_t rp;
      e = AllocatePage(fb, ix, rp);
      if (e) return e;
      PageRef r;
      e = Cache().New(fb, ix, rp, r);
      if (e) return e;
      SetItemCount(r.data(), 1);
      SetLeftChild(r.data(), p.page());
      std::memcpy(Item(r.data(), 1), cur, kMemItemBytes);
      r.MarkModified();
      st.header.root_page = rp;
      st.header_changed = true;
      return kOk;
    }
  }
}

// Page `a` (path level `level`) has fewer than N items: refill it from its neighbour through the
// parent `c`, or merge the two. `merged` tells whether the parent lost an item.
int FixUnderflow(Fileblock& fb, int ix, TreePath& path, int level, PageRef& a, PageRef& c,
                 bool& merged) {
  const int cap = fb.keys[ix].capacity;
  const int half = cap / 2;
  merged = false;
  int s = path.lv[level - 1].pos;
  int cn = ItemCount(c.data());
  if (s < 0 || s > cn || cn < 1) return kErrShortRead;
  bool right = s < cn;
  int si = right ? s + 1 : s;
  int32_t nbp = Child(c.data(), right ? s + 1 : s - 1);
  if (nbp == a.page() || nbp == c.page()) return kErrShortRead;
  PageRef b;
  int e = Cache().Get(fb, ix, nbp, b);
  if (e) return e;
  uint8_t* sep = Item(c.data(), si);
  int na = ItemCount(a.data());
  int nb = ItemCount(b.data());
  int k = (nb - half + 1) / 2;
  if (k > 0) {
    // Rotation: k items move from b into a, the separator coming down and b's k-th item (counted
    // from the side of a) going up in its place.
    uint8_t up[kMemItemBytes];
    if (right) {
      std::memcpy(Item(a.data(), na + 1), sep, kMemItemBytes);
      SetItemChild(Item(a.data(), na + 1), LeftChild(b.data()));
      std::memcpy(Item(a.data(), na + 2), Item(b.data(), 1),
                  static_cast<size_t>(k - 1) * kMemItemBytes);
      SetItemCount(a.data(), na + k);
      std::memcpy(up, Item(b.data(), k), kMemItemBytes);
      SetLeftChild(b.data(), ItemChild(up));
      std::memmove(Item(b.data(), 1), Item(b.data(), k + 1),
                   static_cast<size_t>(nb - k) * kMemItemBytes);
      SetItemCount(b.data(), nb - k);
      SetItemChild(up, b.page());
    } else {
      std::memmove(Item(a.data(), k + 1), Item(a.data(), 1),
                   static_cast<size_t>(na) * kMemItemBytes);
      std::memcpy(Item(a.data(), k), sep, kMemItemBytes);
      SetItemChild(Item(a.data(), k), LeftChild(a.data()));
      std::memcpy(Item(a.data(), 1), Item(b.data(), nb - k + 2),
                  static_cast<size_t>(k - 1) * kMemItemBytes);
      std::memcpy(up, Item(b.data(), nb - k + 1), kMemItemBytes);
      SetLeftChild(a.data(), ItemChild(up));
      SetItemCount(a.data(), na + k);
      SetItemCount(b.data(), nb - k);
      SetItemChild(up, a.page());
    }
    std::memcpy(sep, up, kMemItemBytes);
    a.MarkModified();
    b.MarkModified();
    c.MarkModified();
    return kOk;
  }
  // Merge: the left page takes the separator and all items of the right page, which is freed.
  PageRef& lp = right ? a : b;
  PageRef& rp = right ? b : a;
  int nl = ItemCount(lp.data());
  int nr = ItemCount(rp.data());
  if (nl + 1 + nr > cap) return kErrShortRead;  // only a damaged tree gets here
  std::memcpy(Item(lp.data(), nl + 1), sep, kMemItemBytes);
  SetItemChild(Item(lp.data(), nl + 1), LeftChild(rp.data()));
  std::memcpy(Item(lp.data(), nl + 2), Item(rp.data(), 1), static_cast<size_t>(nr) * kMemItemBytes);
  SetItemCount(lp.data(), nl + 1 + nr);
  RemoveAt(c.data(), si);
  lp.MarkModified();
  c.MarkModified();
  int32_t freed = rp.page();
  rp.MarkModified();
  rp.Discard();
  merged = true;
  return ReleasePage(fb, ix, freed);
}

// The root lost its last item: its only child becomes the root (or the index becomes empty).
int ShrinkRoot(Fileblock& fb, int ix, PageRef& root) {
  IndexState& st = fb.keys[ix];
  int32_t old = root.page();
  st.header.root_page = LeftChild(root.data());
  st.header_changed = true;
  root.MarkModified();
  root.Discard();
  return ReleasePage(fb, ix, old);
}

int RemoveFound(Fileblock& fb, int ix, TreePath& path) {
  IndexState& st = fb.keys[ix];
  const int half = st.capacity / 2;
  {
    int level = path.depth - 1;
    PageRef p;
    int e = Cache().Get(fb, ix, path.lv[level].page, p);
    if (e) return e;
    int mid = path.lv[level].pos;
    if (mid < 1 || mid > ItemCount(p.data())) return kErrShortRead;
    if (LeftChild(p.data()) == 0) {
      RemoveAt(p.data(), mid);
      p.MarkModified();
      if (level == 0 && ItemCount(p.data()) == 0) return ShrinkRoot(fb, ix, p);
    } else {
      // An inner item is replaced by its predecessor, the last item of the rightmost leaf of the
      // subtree on its left, which is then removed from that leaf instead.
      path.lv[level].pos = mid - 1;
      int32_t pg = Child(p.data(), mid - 1);
      PageRef leaf;
      for (;;) {
        PageRef x;
        e = Cache().Get(fb, ix, pg, x);
        if (e) return e;
        int n = ItemCount(x.data());
        if (!Push(path, pg, n)) return kErrShortRead;
        if (LeftChild(x.data()) == 0) {
          leaf = std::move(x);
          break;
        }
        pg = Child(x.data(), n);
      }
      int ln = ItemCount(leaf.data());
      uint8_t* dst = Item(p.data(), mid);
      int32_t child = ItemChild(dst);
      std::memcpy(dst, Item(leaf.data(), ln), kMemItemBytes);
      SetItemChild(dst, child);
      RemoveAt(leaf.data(), ln);
      p.MarkModified();
      leaf.MarkModified();
    }
  }
  for (int level = path.depth - 1; level > 0; --level) {
    PageRef a;
    int e = Cache().Get(fb, ix, path.lv[level].page, a);
    if (e) return e;
    if (ItemCount(a.data()) >= half) break;
    PageRef c;
    e = Cache().Get(fb, ix, path.lv[level - 1].page, c);
    if (e) return e;
    bool merged = false;
    e = FixUnderflow(fb, ix, path, level, a, c, merged);
    if (e) return e;
    if (!merged) break;
    if (level - 1 == 0 && ItemCount(c.data()) == 0) return ShrinkRoot(fb, ix, c);
  }
  return kOk;
}

}  // namespace

int SearchPath(Fileblock& fb, int index_no, const SearchPair& pair, TreePath& path, bool& found) {
  path.depth = 0;
  found = false;
  int32_t page = fb.keys[index_no].header.root_page;
  while (page != 0) {
    PageRef r;
    int e = Cache().Get(fb, index_no, page, r);
    if (e) return e;
    int pos = 0;
    bool hit = SearchPage(r.data(), pair, pos);
    // A descent deeper than any sound tree means a cycle of child pages.
    if (!Push(path, page, pos)) return kErrShortRead;
    if (hit) {
      found = true;
      return kOk;
    }
    page = Child(r.data(), pos);
  }
  return kOk;
}

void PrepareNextAfterMiss(TreePath& path) {
  while (path.depth > 0 && path.lv[path.depth - 1].pos == 0) --path.depth;
}

void PreparePreviousAfterMiss(TreePath& path) {
  // The leaf position is the item before the pair; standing "one further" makes the previous
  // step return exactly that item (or climb when there is none on this leaf).
  if (path.depth > 0) ++path.lv[path.depth - 1].pos;
}

int StepNextOnPath(Fileblock& fb, int index_no, TreePath& path, int32_t& ref, std::string& key) {
  if (path.depth == 0) {
    int32_t root = fb.keys[index_no].header.root_page;
    if (root == 0) return kErrEndOfIndex;
    return DescendFirst(fb, index_no, path, root, ref, key);
  }
  {
    Level& top = path.lv[path.depth - 1];
    PageRef r;
    int e = Cache().Get(fb, index_no, top.page, r);
    if (e) return e;
    int n = ItemCount(r.data());
    if (top.pos < 0 || top.pos > n) return kErrShortRead;
    int32_t child = Child(r.data(), top.pos);
    if (child != 0) {
      r.Reset();
      return DescendFirst(fb, index_no, path, child, ref, key);
    }
    if (top.pos < n) {
      ++top.pos;
      Output(r.data(), top.pos, ref, key);
      return kOk;
    }
  }
  // The leaf is used up: climb to the first ancestor with an item right of the way down.
  --path.depth;
  while (path.depth > 0) {
    Level& up = path.lv[path.depth - 1];
    PageRef u;
    int e = Cache().Get(fb, index_no, up.page, u);
    if (e) return e;
    int n = ItemCount(u.data());
    if (up.pos < 0 || up.pos > n) return kErrShortRead;
    if (up.pos < n) {
      ++up.pos;
      Output(u.data(), up.pos, ref, key);
      return kOk;
    }
    --path.depth;
  }
  return kErrEndOfIndex;
}

int StepPreviousOnPath(Fileblock& fb, int index_no, TreePath& path, int32_t& ref,
                       std::string& key) {
  if (path.depth == 0) {
    int32_t root = fb.keys[index_no].header.root_page;
    if (root == 0) return kErrStartOfIndex;
    return DescendLast(fb, index_no, path, root, ref, key);
  }
  {
    Level& top = path.lv[path.depth - 1];
    PageRef r;
    int e = Cache().Get(fb, index_no, top.page, r);
    if (e) return e;
    int n = ItemCount(r.data());
    if (LeftChild(r.data()) != 0) {
      // On an inner item: the previous entry is the last one of the subtree on its left.
      if (top.pos < 1 || top.pos > n) return kErrShortRead;
      --top.pos;
      int32_t child = Child(r.data(), top.pos);
      r.Reset();
      return DescendLast(fb, index_no, path, child, ref, key);
    }
    if (top.pos < 1 || top.pos > n + 1) return kErrShortRead;
    if (top.pos > 1) {
      --top.pos;
      Output(r.data(), top.pos, ref, key);
      return kOk;
    }
  }
  --path.depth;
  while (path.depth > 0) {
    Level& up = path.lv[path.depth - 1];
    PageRef u;
    int e = Cache().Get(fb, index_no, up.page, u);
    if (e) return e;
    int n = ItemCount(u.data());
    if (up.pos < 0 || up.pos > n) return kErrShortRead;
    if (up.pos >= 1) {
      Output(u.data(), up.pos, ref, key);
      return kOk;
    }
    --path.depth;
  }
  return kErrStartOfIndex;
}

int EntryAtPath(Fileblock& fb, int index_no, const TreePath& path, int32_t& ref, std::string& key) {
  if (path.depth == 0) return kErrShortRead;
  const Level& top = path.lv[path.depth - 1];
  PageRef r;
  int e = Cache().Get(fb, index_no, top.page, r);
  if (e) return e;
  if (top.pos < 1 || top.pos > ItemCount(r.data())) return kErrShortRead;
  Output(r.data(), top.pos, ref, key);
  return kOk;
}

int TreeInsert(Fileblock& fb, int index_no, int32_t ref, std::string_view key) {
  IndexState& st = fb.keys[index_no];
  if (key.size() > static_cast<size_t>(st.key_length)) return kErrKeyTooLong;
  SearchPair pair{key, ref, st.header.allow_dups != 0};
  TreePath path;
  bool found = false;
  int e = SearchPath(fb, index_no, pair, path, found);
  if (e) return e;
  if (found) return kErrKeyNotAdded;
  e = BeginChange(fb);
  if (e) return e;
  const uint64_t mods = fb.page_mods;
  const KeyHeader saved = st.header;
  const bool saved_changed = st.header_changed;
  uint8_t item[kMemItemBytes];
  MakeItem(item, ref, 0, key);
  if (st.header.root_page == 0) {
    int32_t page;
    e = AllocatePage(fb, index_no, page);
    if (!e) {
      PageRef r;
      e = Cache().New(fb, index_no, page, r);
      if (!e) {
        SetItemCount(r.data(), 1);
        SetLeftChild(r.data(), 0);
        std::memcpy(Item(r.data(), 1), item, kMemItemBytes);
        r.MarkModified();
        st.header.root_page = page;
      }
    }
  } else {
    e = InsertUpward(fb, index_no, path, item);
  }
  if (e) {
    // Nothing touched yet: the header goes back. Otherwise the tree may be half changed.
    if (fb.page_mods == mods) {
      st.header = saved;
      st.header_changed = saved_changed;
    } else {
      fb.damaged = true;
    }
    st.cursor.valid = false;
    return e;
  }
  ++st.header.key_count;
  st.header_changed = true;
  st.cursor.valid = false;
  return kOk;
}

int TreeRemove(Fileblock& fb, int index_no, int32_t ref, std::string_view key) {
  IndexState& st = fb.keys[index_no];
  SearchPair pair{key, ref, st.header.allow_dups != 0};
  TreePath path;
  bool found = false;
  int e = SearchPath(fb, index_no, pair, path, found);
  if (e) return e;
  if (!found) return kErrDeleteKeyNotFound;
  e = BeginChange(fb);
  if (e) return e;
  const uint64_t mods = fb.page_mods;
  const KeyHeader saved = st.header;
  const bool saved_changed = st.header_changed;
  e = RemoveFound(fb, index_no, path);
  if (e) {
    if (fb.page_mods == mods) {
      st.header = saved;
      st.header_changed = saved_changed;
    } else {
      fb.damaged = true;
    }
    st.cursor.valid = false;
    return e;
  }
  --st.header.key_count;
  st.header_changed = true;
  st.cursor.valid = false;
  return kOk;
}

}  // namespace korvelant::engine
