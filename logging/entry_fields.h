// The entry row of the logging window as plain values: one text per input field, with the
// maximum length and the case rule of each field.
//
// The window's typed edits (eCall, eRSTs1 ...) map one to one onto these texts; the core session
// (contest_log_session.h) reads and writes them, so that every decision about the entry is made
// without widgets. Texts are Windows-1252.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvelant {

// The input fields of the entry row, in the order of the row (not the tab order, which depends
// on the layout: entry_layout.h).
enum class EntryField {
  kCall,    // eCall
  kRSTs1,   // eRSTs1: sent signal report
  kRSTs2,   // eRSTs2..4: sent exchange parts 2, 3, 4
  kRSTs3,
  kRSTs4,
  kCall2,   // eCall2: listener log only, the second station heard
  kRSTr1,   // eRSTr1: received signal report
  kRSTr2,   // eRSTr2..4: received exchange parts 2, 3, 4
  kRSTr3,
  kRSTr4,
  kFreq,    // eFreq
  kName,    // eName
  kQTH,     // eQTH
  kDatum,   // eDatum
  kZeit,    // ezeit
  kMode,    // emode: free mode text, shown with the mode "DIGITAL"
};

inline constexpr size_t kEntryFieldCount = 16;

inline constexpr size_t Index(EntryField field) { return static_cast<size_t>(field); }

// The control name of a field ("eCall", "eRSTr2", "ezeit").
std::string_view ControlName(EntryField field);

// The token the command line uses for a field ("call", "rsts", "s2", "r3", "freq", "dmode").
std::string_view FieldToken(EntryField field);
std::optional<EntryField> FieldFromToken(std::string_view token);

// Received part 2, 3 or 4 as a field (part 2..4; anything else gives kRSTr2).
EntryField ReceivedPartField(int part);
EntryField SentPartField(int part);
// The exchange part (2..4) of a part field, or 0 for any other field.
int ExchangePartOf(EntryField field);
bool IsReceivedPart(EntryField field);
bool IsSentPart(EntryField field);

// How a field treats what is typed into it.
struct FieldRule {
  size_t max_length;
  bool upper_case;  // false: mixed case (name, QTH)
};
FieldRule RuleOf(EntryField field);

// The text as the field holds it: upper-cased when the field is an upper-case one (a..z and the
// Windows-1252 letters with accents) and cut to the field's maximum length.
std::string FieldText(EntryField field, std::string_view typed);

// The texts of the entry row.
struct EntryFields {
  std::array<std::string, kEntryFieldCount> text;

  std::string& operator[](EntryField field) { return text[Index(field)]; }
  const std::string& operator[](EntryField field) const { return text[Index(field)]; }

  friend bool operator==(const EntryFields&, const EntryFields&) = default;
};

}  // namespace korvelant
