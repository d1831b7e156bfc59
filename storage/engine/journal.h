// Replay of a journal (extension "DIA") that another program of the suite left behind. This
// engine never writes journal records; it opens every file set without journalling.
//
//   Journal file: byte 0 carries nothing; records follow, each starting with an i16 tag.
//   TAG      RECORD                 LAYOUT AFTER THE TAG
//   1..62    page before-image      i16 index number (in place of the low half of LeftChild),
//            (tag = ItemCount)      the packed page from offset 4 on (items included),
//                                   i32 page number, i32 the page's full LeftChild
//   1000     header before-image    i16 index number (0 = data file), 28 bytes of the header
//                                   (KeyHeader, or the 21 DataHeader bytes with DirtyFlag 0 and
//                                   zeros), i32 chain link (-2: no slot was taken from the chain)
//   2000     end of journal         -
// The end of the file ends a journal as well. A file of the journal's name that is longer than
// 1 byte, holds 2000 in bytes 1..2 and is 3 + m * ((NumKeys + 1) / 8 + 1) bytes long (m >= 1) is
// the suite's shared-access control file and is left alone.
#pragma once

#include <cstdint>

namespace korvelant::engine {

class Fileblock;

// Looks for a journal of `fb` and, if there is one to replay, puts the before-images back, flushes
// both files, cuts the journal to 1 byte and deletes it. A read-only set with a journal to replay
// fails with 10430; a replay failure is 10180.
[[nodiscard]] int ReplayJournalIfPresent(Fileblock& fb);

// Whether a file of `size` bytes whose bytes 1..2 hold `tag` is the shared-access control file.
bool IsSharedAccessControlFile(uint64_t size, int16_t tag, int num_keys);

}  // namespace korvelant::engine
