#include "storage/engine/records.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace korvelant::engine {

namespace {

struct TakenSlot {
  int32_t slot;
  int32_t old_link;  // -2: taken from the end of the file
};

// Gives the slots of a failed insert back: slots taken from the free chain get their link again
// (the write may have covered it), and the header returns to its state before the operation.
void Rollback(Fileblock& fb, const DataHeader& saved, const std::vector<TakenSlot>& taken) {
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    if (it->old_link == -2) continue;
    uint8_t b[4];
    PutI32(b, it->old_link);
    if (WriteData(fb, fb.SlotOffset(it->slot), b, 4) != kOk) fb.damaged = true;
  }
  fb.dh = saved;
}

// Copies `record` into the scratch slot (cut or filled up with zeros to RecLen).
void FillScratch(Fileblock& fb, std::span<const uint8_t> record) {
  size_t n = std::min(record.size(), fb.scratch.size());
  if (n) std::memcpy(fb.scratch.data(), record.data(), n);
  std::fill(fb.scratch.begin() + static_cast<std::ptrdiff_t>(n), fb.scratch.end(), 0);
}

int ReadMark(Fileblock& fb, int32_t recno, int32_t& mark) {
  uint8_t b[4];
  int e = ReadData(fb, fb.SlotOffset(recno), b, 4);
  if (e) return e;
  mark = GetI32(b);
  return kOk;
}

// ---- Sections ---------------------------------------------------------------------------------

int FirstCapacity(const Fileblock& fb) {
  return fb.dh.rec_len - 6;
}
int ContinuationCapacity(const Fileblock& fb) {
  return fb.dh.rec_len - 7;
}

// A section's byte count is a u16: longer sections cannot be described.
bool SectionsUsable(const Fileblock& fb) {
  return fb.dh.rec_len - 6 <= 0xFFFF;
}

// Reads a record's section chain: the continuation slots in order and, when `out` is given, the
// record bytes up to out->size(). Every count and link is checked; a broken chain is 10205.
int ReadChain(Fileblock& fb, int32_t recno, std::vector<int32_t>* continuations,
              std::span<uint8_t>* out, int32_t* length, int32_t* first_mark) {
  const int s = fb.dh.rec_len;
  uint8_t* sec = fb.scratch.data();
  int e = ReadData(fb, fb.SlotOffset(recno), sec, static_cast<size_t>(s));
  if (e) return e;
  if (first_mark) *first_mark = GetI32(sec);
  int cnt = GetU16(sec + s - 6);
  int32_t next = GetI32(sec + s - 4);
  if (cnt > FirstCapacity(fb)) return kErrRecordPartial;
  size_t got = 0;
  if (out) {
    got = std::min(static_cast<size_t>(cnt), out->size());
    std::memcpy(out->data(), sec, got);
  }
  int32_t sections = 0;
  while (next != 0) {
    if (out && got >= out->size()) break;  // the caller's maximum length is reached
    // Links come from disk: in range, and no more sections than slots (a loop ends here).
    if (next < 1 || next > fb.dh.num_recs || ++sections > fb.dh.num_recs) {
      return kErrRecordPartial;
    }
    e = ReadData(fb, fb.SlotOffset(next), sec, static_cast<size_t>(s));
    if (e) return e;
    cnt = GetU16(sec + s - 6);
    if (sec[0] != 1 || cnt > ContinuationCapacity(fb)) return kErrRecordPartial;
    if (continuations) continuations->push_back(next);
    if (out) {
      size_t n = std::min(static_cast<size_t>(cnt), out->size() - got);
      std::memcpy(out->data() + got, sec + 1, n);
      got += n;
    }
    next = GetI32(sec + s - 4);
  }
  if (length) *length = static_cast<int32_t>(got);
  return kOk;
}

// Writes the continuation sections of `rec` from the last one backwards, so that each carries
// the number of its successor. `first_next` receives the first continuation's slot (0: none).
int WriteContinuations(Fileblock& fb, const std::vector<uint8_t>& rec, int32_t& first_next,
                       std::vector<TakenSlot>& taken) {
  const int s = fb.dh.rec_len;
  const size_t f = static_cast<size_t>(FirstCapacity(fb));
  const size_t k = static_cast<size_t>(ContinuationCapacity(fb));
  first_next = 0;
  if (rec.size() <= f) return kOk;
  size_t count = (rec.size() - f + k - 1) / k;
  int32_t next = 0;
  for (size_t i = count; i >= 1; --i) {
    size_t start = f + (i - 1) * k;
    size_t n = std::min(k, rec.size() - start);
    int32_t slot, old_link;
    int e = AllocateSlot(fb, slot, old_link);
    if (e) return e;
    taken.push_back({slot, old_link});
    uint8_t* sec = fb.scratch.data();
    std::memset(sec, 0, static_cast<size_t>(s));
    sec[0] = 1;  // not a live record
    std::memcpy(sec + 1, rec.data() + start, n);
    PutU16(sec + s - 6, static_cast<uint16_t>(n));
    PutI32(sec + s - 4, next);
    fb.data_written = true;
    e = WriteData(fb, fb.SlotOffset(slot), sec, static_cast<size_t>(s));
    if (e) return e;
    next = slot;
  }
  first_next = next;
  return kOk;
}

int WriteFirstSection(Fileblock& fb, int32_t slot, const std::vector<uint8_t>& rec, int32_t next) {
  const int s = fb.dh.rec_len;
  size_t n = std::min(rec.size(), static_cast<size_t>(FirstCapacity(fb)));
  uint8_t* sec = fb.scratch.data();
  std::memset(sec, 0, static_cast<size_t>(s));
  if (n) std::memcpy(sec, rec.data(), n);
  PutU16(sec + s - 6, static_cast<uint16_t>(n));
  PutI32(sec + s - 4, next);
  fb.data_written = true;
  return WriteData(fb, fb.SlotOffset(slot), sec, static_cast<size_t>(s));
}

std::vector<uint8_t> ConvertedCopy(Fileblock& fb, std::span<const uint8_t> record) {
  std::vector<uint8_t> copy(record.begin(), record.end());
  if (fb.hook) fb.hook(std::span<uint8_t>(copy), 0);
  return copy;
}

}  // namespace

// ---- Fixed-length records ---------------------------------------------------------------------

int RecordInsert(Fileblock& fb, std::span<const uint8_t> record, int32_t& recno) {
  int e = BeginChange(fb);
  if (e) return e;
  const DataHeader saved = fb.dh;
  int32_t slot, old_link;
  e = AllocateSlot(fb, slot, old_link);
  if (e) return e;
  // The hook converts a copy, so the caller's buffer stays as it was.
  FillScratch(fb, record);
  if (fb.hook) fb.hook(std::span<uint8_t>(fb.scratch), 0);
  fb.data_written = true;
  e = WriteData(fb, fb.SlotOffset(slot), fb.scratch.data(), fb.scratch.size());
  if (e) {
    Rollback(fb, saved, {{slot, old_link}});
    return e;
  }
  recno = slot;
  return kOk;
}

int RecordWrite(Fileblock& fb, int32_t recno, std::span<const uint8_t> record) {
  if (recno == 0) return kErrRecordZero;
  if (recno < 0 || recno > fb.dh.num_recs) return kErrRecordRange;
  // A free slot holds the free chain in its first bytes: writing it would break the chain.
  int32_t mark = 0;
  int e = ReadMark(fb, recno, mark);
  if (e) return e;
  if (mark != 0) return kErrRecordRange;
  e = BeginChange(fb);
  if (e) return e;
  FillScratch(fb, record);
  if (fb.hook) fb.hook(std::span<uint8_t>(fb.scratch), 0);
  fb.data_written = true;
  e = WriteData(fb, fb.SlotOffset(recno), fb.scratch.data(), fb.scratch.size());
  if (e) fb.damaged = true;  // the slot may be torn between old and new record
  return e;
}

int RecordRead(Fileblock& fb, int32_t recno, std::span<uint8_t> buffer) {
  const size_t len = static_cast<size_t>(fb.dh.rec_len);
  if (buffer.size() < len) return kErrRecordPartial;
  if (recno < 1 || recno > fb.dh.num_recs) return kErrShortRead;
  int e = ReadData(fb, fb.SlotOffset(recno), buffer.data(), len);
  if (e) return e;
  if (fb.hook) fb.hook(buffer.first(len), 1);
  return kOk;
}

int RecordRemove(Fileblock& fb, int32_t recno) {
  if (recno < 1 || recno > fb.dh.num_recs) return kErrRecordRange;
  // Removing a slot that is already free would make the free chain loop.
  int32_t mark = 0;
  int e = ReadMark(fb, recno, mark);
  if (e) return e;
  if (mark != 0) return kErrRecordRange;
  e = BeginChange(fb);
  if (e) return e;
  e = ReleaseSlot(fb, recno);
  if (e) fb.damaged = true;
  return e;
}

int RecordMark(Fileblock& fb, int32_t recno, int32_t& mark) {
  if (recno < 1 || recno > fb.dh.num_recs) return kErrShortRead;
  return ReadMark(fb, recno, mark);
}

// ---- Variable-length records ------------------------------------------------------------------

int VarRecordInsert(Fileblock& fb, std::span<const uint8_t> record, int32_t& recno) {
  if (!SectionsUsable(fb)) return kErrNoMemorySection;
  int e = BeginChange(fb);
  if (e) return e;
  std::vector<uint8_t> rec = ConvertedCopy(fb, record);
  const DataHeader saved = fb.dh;
  std::vector<TakenSlot> taken;
  int32_t next = 0;
  e = WriteContinuations(fb, rec, next, taken);
  int32_t slot = 0, old_link = -2;
  if (!e) e = AllocateSlot(fb, slot, old_link);
  if (!e) {
    taken.push_back({slot, old_link});
    e = WriteFirstSection(fb, slot, rec, next);
  }
  if (e) {
    Rollback(fb, saved, taken);
    return e;
  }
  recno = slot;
  return kOk;
}

int VarRecordWrite(Fileblock& fb, int32_t recno, std::span<const uint8_t> record) {
  if (!SectionsUsable(fb)) return kErrNoMemorySection;
  if (recno == 0) return kErrRecordZero;
  if (recno < 0 || recno > fb.dh.num_recs) return kErrRecordRange;
  std::vector<int32_t> old_chain;
  int32_t mark = 0;
  int e = ReadChain(fb, recno, &old_chain, nullptr, nullptr, &mark);
  if (e) return e;
  if (mark != 0) return kErrRecordRange;
  e = BeginChange(fb);
  if (e) return e;
  std::vector<uint8_t> rec = ConvertedCopy(fb, record);
  const DataHeader saved = fb.dh;
  std::vector<TakenSlot> taken;
  int32_t next = 0;
  e = WriteContinuations(fb, rec, next, taken);
  if (e) {
    Rollback(fb, saved, taken);
    return e;
  }
  for (int32_t s : old_chain) {
    e = ReleaseSlot(fb, s);
    if (e) {
      fb.damaged = true;
      return e;
    }
  }
  e = WriteFirstSection(fb, recno, rec, next);
  if (e) fb.damaged = true;
  return e;
}

int VarRecordRead(Fileblock& fb, int32_t recno, std::span<uint8_t> buffer, int32_t& length) {
  if (!SectionsUsable(fb)) return kErrNoMemorySection;
  length = 0;
  if (recno < 1 || recno > fb.dh.num_recs) return kErrShortRead;
  int32_t got = 0;
  int e = ReadChain(fb, recno, nullptr, &buffer, &got, nullptr);
  if (e) return e;
  length = got;
  if (fb.hook) fb.hook(buffer.first(static_cast<size_t>(got)), 1);
  return kOk;
}

int VarRecordRemove(Fileblock& fb, int32_t recno) {
  if (!SectionsUsable(fb)) return kErrNoMemorySection;
  if (recno < 1 || recno > fb.dh.num_recs) return kErrRecordRange;
  std::vector<int32_t> chain;
  int32_t mark = 0;
  int e = ReadChain(fb, recno, &chain, nullptr, nullptr, &mark);
  if (e) return e;
  if (mark != 0) return kErrRecordRange;
  e = BeginChange(fb);
  if (e) return e;
  e = ReleaseSlot(fb, recno);
  for (size_t i = 0; !e && i < chain.size(); ++i) e = ReleaseSlot(fb, chain[i]);
  if (e) fb.damaged = true;
  return e;
}

}  // namespace korvelant::engine
