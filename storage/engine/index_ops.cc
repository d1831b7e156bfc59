// Look-ups and the cursor over the B-tree paths of btree.h.
//
// A cursor is valid while its index is unchanged. InsertKey and RemoveKey invalidate it without
// moving it; the next step then searches the pair the caller passes in (the entry it last got)
// and steps from there, or - if that entry is gone - from the place where it would be. This
// makes "read next" correct over an index that the caller changes between steps (deleting the
// record it stands on, for instance), without any bookkeeping of other operations.
#include "storage/engine/index_ops.h"

#include <limits>

#include "storage/engine/btree.h"
#include "storage/engine/page_cache.h"

namespace korvelant::engine {

namespace {

constexpr int32_t kLowestRef = std::numeric_limits<int32_t>::min();

bool Dups(const Fileblock& fb, int ix) {
  return fb.keys[ix].header.allow_dups != 0;
}

// A cursor that failed in the middle of a step is rebuilt from the caller's pair next time.
void SpoilCursor(Cursor& c) {
  c.valid = false;
  if (c.path.depth == 0) c.path.depth = 1;
}

// The first entry whose key equals `key` (the smallest record number for that key), if any,
// without touching the index's cursor. `path` stands on it when `found`; else it is positioned so
// that a StepNext gives the first entry greater than the key.
int FindFirstOfKey(Fileblock& fb, int ix, std::string_view key, TreePath& path, bool& found,
                   int32_t& ref) {
  bool dups = Dups(fb, ix);
  int e = SearchPath(fb, ix, SearchPair{key, kLowestRef, dups}, path, found);
  if (e) return e;
  std::string& k = fb.step_key;
  if (found) return EntryAtPath(fb, ix, path, ref, k);
  PrepareNextAfterMiss(path);
  if (!dups) return kOk;
  // With duplicates no stored pair equals (key, lowest number): the entry sought is the next one.
  TreePath probe = path;
  int32_t r = 0;
  e = StepNextOnPath(fb, ix, probe, r, k);
  if (e == kErrEndOfIndex) return kOk;
  if (e) return e;
  if (k == key) {
    path = probe;
    found = true;
    ref = r;
  }
  return kOk;
}

}  // namespace

int IndexLocateKey(Fileblock& fb, int ix, int32_t& ref, std::string_view key) {
  Cursor& c = fb.keys[ix].cursor;
  TreePath path;
  bool found = false;
  int32_t r = 0;
  int e = FindFirstOfKey(fb, ix, key, path, found, r);
  if (e) return e;
  c.path = path;
  c.valid = true;
  if (!found) return kErrKeyNotFound;
  ref = r;
  return kOk;
}

int IndexSeekKey(Fileblock& fb, int ix, int32_t& ref, std::string& key) {
  Cursor& c = fb.keys[ix].cursor;
  TreePath path;
  bool found = false;
  int e = SearchPath(fb, ix, SearchPair{key, kLowestRef, Dups(fb, ix)}, path, found);
  if (e) return e;
  int32_t r = 0;
  std::string& k = fb.step_key;
  if (found) {
    e = EntryAtPath(fb, ix, path, r, k);
  } else {
    PrepareNextAfterMiss(path);
    e = StepNextOnPath(fb, ix, path, r, k);
  }
  if (e == kErrEndOfIndex) {
    c.path.depth = 0;
    c.valid = true;
    return kErrNoKeyAtOrAfter;
  }
  if (e) return e;
  c.path = path;
  c.valid = true;
  ref = r;
  key.swap(k);
  return kOk;
}

int IndexSeekKeyOrLast(Fileblock& fb, int ix, int32_t& ref, std::string& key) {
  int e = IndexSeekKey(fb, ix, ref, key);
  if (e != kErrNoKeyAtOrAfter) return e;
  Cursor& c = fb.keys[ix].cursor;
  TreePath path;
  int32_t r = 0;
  std::string& k = fb.step_key;
  e = StepPreviousOnPath(fb, ix, path, r, k);
  if (e == kErrStartOfIndex) return kErrNoKeyAtOrAfter;  // the index is empty
  if (e) return e;
  c.path = path;
  c.valid = true;
  ref = r;
  key.swap(k);
  return kOk;
}

int IndexLocateKeyRef(Fileblock& fb, int ix, int32_t& ref, std::string& key, int direction) {
  Cursor& c = fb.keys[ix].cursor;
  TreePath path;
  bool found = false;
  int e = SearchPath(fb, ix, SearchPair{key, ref, Dups(fb, ix)}, path, found);
  if (e) return e;
  int32_t r = 0;
  std::string& k = fb.step_key;
  if (found) {
    e = EntryAtPath(fb, ix, path, r, k);
  } else if (direction == 0) {
    PrepareNextAfterMiss(path);
    c.path = path;
    c.valid = true;
    return kErrPairNotFound;
  } else if (direction > 0) {
    PrepareNextAfterMiss(path);
    e = StepNextOnPath(fb, ix, path, r, k);
  } else {
    PreparePreviousAfterMiss(path);
    e = StepPreviousOnPath(fb, ix, path, r, k);
  }
  if (e == kErrEndOfIndex || e == kErrStartOfIndex) {
    c.path.depth = 0;
    c.valid = true;
    return e;
  }
  if (e) return e;
  c.path = path;
  c.valid = true;
  ref = r;
  key.swap(k);
  return kOk;
}

namespace {

int Step(Fileblock& fb, int ix, int32_t& ref, std::string& key, bool forward) {
  Cursor& c = fb.keys[ix].cursor;
  if (c.path.depth != 0 && !c.valid) {
    // The index changed since the cursor was placed: find the caller's last entry again. If it
    // is gone, stand where it would be, so the step returns its neighbour.
    TreePath path;
    bool found = false;
    int e = SearchPath(fb, ix, SearchPair{key, ref, Dups(fb, ix)}, path, found);
    if (e) return e;
    if (!found) {
      if (forward) {
        PrepareNextAfterMiss(path);
      } else {
        PreparePreviousAfterMiss(path);
      }
    }
    c.path = path;
    c.valid = true;
  }
  int32_t r = 0;
  std::string& k = fb.step_key;
  int e = forward ? StepNextOnPath(fb, ix, c.path, r, k) : StepPreviousOnPath(fb, ix, c.path, r, k);
  if (e == kErrEndOfIndex || e == kErrStartOfIndex) {
    c.path.depth = 0;  // the next step starts again at the first (last) entry
    c.valid = true;
    return e;
  }
  if (e) {
    SpoilCursor(c);
    return e;
  }
  ref = r;
  key.swap(k);
  return kOk;
}

}  // namespace

int IndexStepNext(Fileblock& fb, int ix, int32_t& ref, std::string& key) {
  return Step(fb, ix, ref, key, true);
}

int IndexStepPrevious(Fileblock& fb, int ix, int32_t& ref, std::string& key) {
  return Step(fb, ix, ref, key, false);
}

int IndexHasKey(Fileblock& fb, int ix, int32_t ref, std::string_view key, bool& present) {
  present = false;
  TreePath path;
  bool found = false;
  if (Dups(fb, ix) && ref == 0) {
    int32_t r = 0;
    int e = FindFirstOfKey(fb, ix, key, path, found, r);
    if (e) return e;
  } else {
    int e = SearchPath(fb, ix, SearchPair{key, ref, Dups(fb, ix)}, path, found);
    if (e) return e;
  }
  present = found;
  return kOk;
}

// The position functions work on the first two levels of the tree only and assume pages filled
// to three quarters (C items). Divisions are integer divisions on unsigned values, in the order
// written; the products are formed wide enough never to wrap, so a scale in the thousands (the
// browse grid's scroll bars) still gives the place in the index.
int IndexEstimatePosition(Fileblock& fb, int ix, int32_t ref, std::string_view key, uint16_t scale,
                          uint16_t& position) {
  position = 0;
  if (scale == 0) return kErrEstimateScale;
  const IndexState& st = fb.keys[ix];
  if (st.header.root_page == 0) return kErrEstimateEmpty;
  const uint64_t cap = static_cast<uint64_t>(st.capacity);
  const uint64_t c = cap - cap / 4;
  SearchPair pair{key, ref, Dups(fb, ix)};
  PageRef root;
  int e = Cache().Get(fb, ix, st.header.root_page, root);
  if (e) return e;
  const uint64_t a = static_cast<uint64_t>(ItemCount(root.data()));
  int p = 0;
  bool hit = SearchPage(root.data(), pair, p);
  uint64_t b = c;
  uint64_t q = 0;
  if (!hit) {
    int32_t child = Child(root.data(), p);
    if (child != 0) {
      PageRef second;
      e = Cache().Get(fb, ix, child, second);
      if (e) return e;
      b = static_cast<uint64_t>(ItemCount(second.data()));
      int qpos = 0;
      (void)SearchPage(second.data(), pair, qpos);
      q = static_cast<uint64_t>(qpos);
    }
  }
  uint64_t m;
  if (q == 1 && p == 0) {
    m = 1;
  } else {
    uint64_t o = q * (c + 1) * 2 / b;
    m = o + static_cast<uint64_t>(p) * (c + 1) - o / 2;
  }
  uint64_t result = m * (static_cast<uint64_t>(scale) + 1) / ((c + 1) * (a + 1));
  position = static_cast<uint16_t>(result > scale ? scale : result);
  return kOk;
}

int IndexKeyAtPosition(Fileblock& fb, int ix, uint16_t position, uint16_t scale, int32_t& ref,
                       std::string& key) {
  if (scale == 0 || position > scale) return kErrPositionScale;
  IndexState& st = fb.keys[ix];
  if (st.header.root_page == 0) return kErrPositionEmpty;
  PageRef root;
  int e = Cache().Get(fb, ix, st.header.root_page, root);
  if (e) return e;
  const uint64_t n_root = static_cast<uint64_t>(ItemCount(root.data()));
  const bool children = LeftChild(root.data()) != 0;
  const uint64_t cap = static_cast<uint64_t>(st.capacity);
  const uint64_t c = children ? cap - cap / 4 : 0;
  const uint64_t f = (c + 1) * (n_root + 1);
  const uint64_t per = f / scale;
  uint64_t n =
      per + static_cast<uint64_t>(position) * f / (static_cast<uint64_t>(scale) + 1) - per / 2;
  if (n > f - 1) n = f - 1;
  const uint64_t g = n / (c + 1);
  const uint64_t h = n % (c + 1);
  int32_t r = 0;
  std::string k;
  if (children && h != 0) {
    int32_t child = Child(root.data(), static_cast<int>(g));
    PageRef second;
    e = Cache().Get(fb, ix, child, second);
    if (e) return e;
    const uint64_t cn = static_cast<uint64_t>(ItemCount(second.data()));
    uint64_t v = h * cn * 2 / c;
    uint64_t m = v - v / 2;
    if (h == 2 && g == 0) m = 2;
    if (m < 1) m = 1;
    if (m > cn) m = cn;
    const uint8_t* it = Item(second.data(), static_cast<int>(m));
    r = ItemRef(it);
    k = ItemKeyString(it);
  } else if (g > 0) {
    const uint8_t* it = Item(root.data(), static_cast<int>(g));
    r = ItemRef(it);
    k = ItemKeyString(it);
  }
  // The next step continues from the returned pair ("before the first" for the empty result).
  if (g == 0 && !(children && h != 0)) {
    st.cursor.path.depth = 0;
    st.cursor.valid = true;
  } else {
    SpoilCursor(st.cursor);
  }
  ref = r;
  key.swap(k);
  return kOk;
}

}  // namespace korvelant::engine
