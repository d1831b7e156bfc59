// The choice among several DXCC entities for one call or prefix: the core of the dialog
// TPrefAuswahl. The dialog shows the texts and rows of a PrefixChoice and returns the row picked
// (double click, "Übernehmen" or Enter) or none ("Abbrechen" or Escape). Everything it shows is
// decided here; the window only draws it.
//
// All texts are Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "suite/prefix_record.h"

namespace korvelant {

// At most this many candidates are offered.
inline constexpr int kMaxPrefixChoices = 30;

// Column widths in characters: "Nr", "DXCC", "CQ", "ITU", "Land", "Bemerkung".
inline constexpr int kChoiceColumnWidths[6] = {3, 7, 3, 3, 25, 20};
// The window is this many digit widths plus 20 pixels wide.
inline constexpr int kChoiceWindowDigits = 30;
inline constexpr int kChoiceWindowExtraPixels = 20;

struct PrefixChoiceRow {
  std::string nr;      // entity number, right-aligned in 3
  std::string dxcc;    // DXCC prefix, 7
  std::string cq;      // CQ zone, right-aligned in 3
  std::string itu;     // ITU zone, right-aligned in 3
  std::string land;    // country name, 25
  std::string remark;  // remark, 20
};

class PrefixChoice {
 public:
  enum class Kind { kQso, kPrefix };

  // `candidates` beyond kMaxPrefixChoices are left out. `qso_text` is shown after "QSO:"
  // (kind kQso only).
  PrefixChoice(Kind kind, std::vector<PrefixRecord> candidates, std::string qso_text = {});

  Kind kind() const { return kind_; }
  static const char* Caption();  // "Auswahl DXCC"
  // The two lines of the explanation (they depend on the kind) and the hint below them.
  std::string Line1() const;
  std::string Line2() const;
  static const char* HintLine1();  // "Sie können auch die Pfeiltasten "
  static const char* HintLine2();  // "<hoch> und <runter> nutzen."
  static const char* QsoLabel();   // "QSO:"
  const std::string& qso_text() const { return qso_text_; }
  static const char* AcceptCaption();          // "Übernehmen"
  static const char* CancelCaption();          // "Abbrechen"
  static const char* ColumnTitle(int column);  // "Nr", "DXCC", "CQ", "ITU", "Land", "Bemerkung"

  int size() const { return static_cast<int>(candidates_.size()); }
  const PrefixRecord& candidate(int i) const { return candidates_[i]; }
  // The row of candidate i, every cell cut or padded to its column width.
  PrefixChoiceRow Row(int i) const;

 private:
  Kind kind_;
  std::vector<PrefixRecord> candidates_;
  std::string qso_text_;
};

// Asks the user. Returns the index of the candidate taken, or nothing when the choice was
// cancelled. An index outside the candidates counts as cancelled.
class PrefixChooser {
 public:
  virtual ~PrefixChooser() = default;
  virtual std::optional<int> Choose(const PrefixChoice& choice) = 0;
};

}  // namespace korvelant
