/*
 * Joins and splits the record's multi-piece text fields. Each report text is stored in four pieces
 * and the district exchange in two; reads concatenate the pieces, and writes cut the text and fill
 * the pieces in order. IsQsyMarker tells markers from contacts, and SplitNameQth parses the
 * combined name and QTH text.
 */
#include "logging/qso_record.h"

#include <algorithm>

namespace korvelant {

std::string QsoRecord::ReadReport(QsoReport which) const {
  const TextField* pieces = which == QsoReport::kSent ? qso::kSentPieces : qso::kRcvdPieces;
  std::string text;
  for (int i = 0; i < 4; ++i) text += Get(pieces[i]);
  return text;
}

void QsoRecord::WriteReport(QsoReport which, std::string_view text) {
  const TextField* pieces = which == QsoReport::kSent ? qso::kSentPieces : qso::kRcvdPieces;
  // With piece capacities of 9, 2, 2 and 7, a 12-character text fills the head with 9 characters,
  // the first mid with 2 and the second mid with 1.
  text = text.substr(0, kQsoReportLength);
  for (int i = 0; i < 4; ++i) {
    std::string_view piece = text.substr(0, std::min(text.size(), pieces[i].capacity));
    Set(pieces[i], piece);
    // Once the text is used up, the remaining pieces are set empty, which clears any older text in
    // them.
    text.remove_prefix(piece.size());
  }
}

std::string QsoRecord::ReadDok() const {
  return Get(qso::kDokHead) + Get(qso::kDokTail);
}

void QsoRecord::WriteDok(std::string_view dok) {
  dok = dok.substr(0, kQsoDokLength);
  // "DVT12345X" is cut to "DVT12345", giving head "DVT123" and tail "45".
  std::string_view head = dok.substr(0, std::min(dok.size(), qso::kDokHead.capacity));
  Set(qso::kDokHead, head);
  Set(qso::kDokTail, dok.substr(head.size()));
}

bool QsoRecord::IsQsyMarker() const {
  char q = Get(qso::kQsyBand);
  // A cleared record holds 0 here, so a fresh record counts as a contact.
  return q != 0 && q != ' ';
}

NameAndQth SplitNameQth(std::string_view name_qth) {
  // Only the first ';' splits: "Ann;Bonn;X" gives the name "Ann" and the QTH "Bonn;X".
  size_t semicolon = name_qth.find(';');
  if (semicolon == std::string_view::npos) return {std::string(name_qth), {}};
  return {std::string(name_qth.substr(0, semicolon)), std::string(name_qth.substr(semicolon + 1))};
}

}  // namespace korvelant
