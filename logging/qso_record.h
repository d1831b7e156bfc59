// The QSO record: one contact of one contest as stored in the contest's QSO file ("KVLK" + the
// four-digit contest number), 216 bytes. Its layout (OFFSET / SIZE / FIELD table and the field
// descriptors) is in storage/files/qso_layout.h; fields are read and written with the generic
// get and set: `qso.Get(qso::kCall)`, `qso.Set(qso::kCall, "DL1ABC")`.
//
// The record is held as its stored bytes. Fields this module never sets and the bytes of a text
// field behind its text are carried unchanged unless a caller sets that very field; a text set
// is cut to the capacity and the rest of its field cleared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/files/qso_layout.h"
#include "storage/record_fields.h"

namespace korvelant {

inline constexpr size_t kQsoRecordSize = qso::kRecordSize;

// A report text (signal report and exchange parts) holds at most 20 characters; a district
// exchange (DOK, LDK, area) at most 8.
inline constexpr size_t kQsoReportLength = qso::kReportLength;
inline constexpr size_t kQsoDokLength = qso::kDokLength;

// Which of the two report texts of a QSO.
enum class QsoReport { kSent, kReceived };

class QsoRecord : public FixedRecord<QsoRecord, kQsoRecordSize> {
 public:
  // A record of 216 zero bytes (a cleared buffer).
  QsoRecord() = default;

  // The sent or received report text: the head, first mid, second mid and tail pieces joined.
  std::string ReadReport(QsoReport which) const;
  // Stores a report text: it is cut to 20 characters; characters 1..9 go to the head piece,
  // 10..11 to the first mid piece, 12..13 to the second mid piece and 14..20 to the tail piece.
  void WriteReport(QsoReport which, std::string_view text);

  // The district exchange (DOK, LDK or area): DokHead followed by DokTail.
  std::string ReadDok() const;
  // Stores a district exchange: cut to 8 characters, characters 1..6 into DokHead, 7..8 into
  // DokTail.
  void WriteDok(std::string_view dok);

  // True when the record is a band-change marker, not a contact: QsyBand is neither 0 nor ' '.
  bool IsQsyMarker() const;

  friend bool operator==(const QsoRecord&, const QsoRecord&) = default;
};

// Splits NameQth at its first ";" into name and QTH; without a ";" the whole text is the name.
struct NameAndQth {
  std::string name;
  std::string qth;
};
NameAndQth SplitNameQth(std::string_view name_qth);

}  // namespace korvelant
