/*
 * Builds the texts and fixed-width rows of the DXCC choice dialog. The constructor caps the
 * candidate list at kMaxPrefixChoices, and the two explanation lines are picked by the kind. Row
 * turns one candidate into six cells, each padded or cut to its width in kChoiceColumnWidths, so
 * that the columns line up in a fixed-width layout.
 */
#include "suite/prefix_choice.h"

#include <cstdio>

namespace korvelant {
namespace {

// resize pads with blanks or cuts at the right, so the result is always exactly `width`
// characters: "Germany" in 3 gives "Ger".
std::string Fit(std::string text, int width) {
  text.resize(width, ' ');
  return text;
}

// A value of 0 or less (no number known) gives an empty cell of blanks. A number wider than the
// column keeps its last digits, e.g. 1234 in width 3 gives "234".
std::string RightAligned(int value, int width) {
  if (value <= 0) return std::string(width, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", width, value);
  std::string text = buf;
  return text.size() > static_cast<size_t>(width) ? text.substr(text.size() - width) : text;
}

}  // namespace

PrefixChoice::PrefixChoice(Kind kind, std::vector<PrefixRecord> candidates, std::string qso_text)
    : kind_(kind), candidates_(std::move(candidates)), qso_text_(std::move(qso_text)) {
  // Candidates after the first kMaxPrefixChoices are dropped here, so size(), candidate() and
  // Row() only ever see the kept ones.
  if (candidates_.size() > static_cast<size_t>(kMaxPrefixChoices)) {
    candidates_.resize(kMaxPrefixChoices);
  }
}

const char* PrefixChoice::Caption() {
  return "Auswahl DXCC";
}

std::string PrefixChoice::Line1() const {
  return kind_ == Kind::kQso ? "F\xFCr das aktuelle Rufzeichen stehen mehrere DXCC zur Auswahl. "
                               "Durch Doppelklick auf"
                             : "F\xFCr den Pr\xE4"
                               "fix stehen mehrere DXCC zur Auswahl. Durch Doppelklick auf";
}

std::string PrefixChoice::Line2() const {
  return kind_ == Kind::kQso ? "einen der unteren Eintr\xE4ge wird dem QSO ein DXCC zugeordnet."
                             : "einen der unteren Eintr\xE4ge wird dem Pr\xE4"
                               "fix ein DXCC zugeordnet.";
}

const char* PrefixChoice::HintLine1() {
  return "Sie k\xF6nnen auch die Pfeiltasten ";
}
const char* PrefixChoice::HintLine2() {
  return "<hoch> und <runter> nutzen.";
}
const char* PrefixChoice::QsoLabel() {
  return "QSO:";
}
const char* PrefixChoice::AcceptCaption() {
  return "\xDC"
         "bernehmen";
}
const char* PrefixChoice::CancelCaption() {
  return "Abbrechen";
}

const char* PrefixChoice::ColumnTitle(int column) {
  static const char* const kTitles[6] = {"Nr", "DXCC", "CQ", "ITU", "Land", "Bemerkung"};
  // Any column outside 0..5 gets an empty title rather than an out-of-range read.
  return column >= 0 && column < 6 ? kTitles[column] : "";
}

PrefixChoiceRow PrefixChoice::Row(int i) const {
  // at() throws std::out_of_range for an index outside the candidates, where candidate() does not
  // check.
  const PrefixRecord& r = candidates_.at(i);
  PrefixChoiceRow row;
  row.nr = RightAligned(r.dxcc, kChoiceColumnWidths[0]);
  row.dxcc = Fit(r.dxcc_prefix, kChoiceColumnWidths[1]);
  row.cq = RightAligned(r.cq_zone, kChoiceColumnWidths[2]);
  row.itu = RightAligned(r.itu_zone, kChoiceColumnWidths[3]);
  row.land = Fit(r.name, kChoiceColumnWidths[4]);
  row.remark = Fit(r.remark, kChoiceColumnWidths[5]);
  return row;
}

}  // namespace korvelant
