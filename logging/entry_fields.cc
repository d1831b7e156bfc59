/*
 * Maps each entry field to its window control name, command-line token and input rule through one
 * table, and turns typed text into the form a field holds. The table is indexed by the EntryField
 * value, so its rows must stay in the enum's order.
 */
#include "logging/entry_fields.h"

#include "base/code_page.h"

namespace korvelant {
namespace {

struct FieldInfo {
  std::string_view control;
  std::string_view token;
  FieldRule rule;
};

// Indexed by EntryField.
constexpr std::array<FieldInfo, kEntryFieldCount> kFields = {{
    {"eCall", "call", {14, true}},
    {"eRSTs1", "rsts", {3, true}},
    {"eRSTs2", "s2", {10, true}},
    {"eRSTs3", "s3", {10, true}},
    {"eRSTs4", "s4", {10, true}},
    {"eCall2", "call2", {14, true}},
    {"eRSTr1", "rstr", {3, true}},
    {"eRSTr2", "r2", {21, true}},
    {"eRSTr3", "r3", {21, true}},
    {"eRSTr4", "r4", {21, true}},
    {"eFreq", "freq", {10, true}},
    {"eName", "name", {25, false}},
    {"eQTH", "qth", {25, false}},
    {"eDatum", "date", {10, true}},
    {"ezeit", "time", {14, true}},
    {"emode", "dmode", {6, true}},
}};

}  // namespace

std::string_view ControlName(EntryField field) {
  return kFields[Index(field)].control;
}

std::string_view FieldToken(EntryField field) {
  return kFields[Index(field)].token;
}

std::optional<EntryField> FieldFromToken(std::string_view token) {
  for (size_t i = 0; i < kEntryFieldCount; ++i) {
    // The comparison is exact and case-sensitive; an unknown token gives nullopt.
    if (kFields[i].token == token) return static_cast<EntryField>(i);
  }
  return std::nullopt;
}

EntryField ReceivedPartField(int part) {
  switch (part) {
    case 3:
      return EntryField::kRSTr3;
    case 4:
      return EntryField::kRSTr4;
    default:
      // Part numbers other than 3 and 4, including out-of-range ones, fall back to part 2.
      return EntryField::kRSTr2;
  }
}

EntryField SentPartField(int part) {
  switch (part) {
    case 3:
      return EntryField::kRSTs3;
    case 4:
      return EntryField::kRSTs4;
    default:
      return EntryField::kRSTs2;
  }
}

int ExchangePartOf(EntryField field) {
  switch (field) {
    case EntryField::kRSTr2:
    case EntryField::kRSTs2:
      return 2;
    case EntryField::kRSTr3:
    case EntryField::kRSTs3:
      return 3;
    case EntryField::kRSTr4:
    case EntryField::kRSTs4:
      return 4;
    default:
      // Reports, calls, name and every other non-part field give 0.
      return 0;
  }
}

bool IsReceivedPart(EntryField field) {
  return field == EntryField::kRSTr2 || field == EntryField::kRSTr3 || field == EntryField::kRSTr4;
}

bool IsSentPart(EntryField field) {
  return field == EntryField::kRSTs2 || field == EntryField::kRSTs3 || field == EntryField::kRSTs4;
}

FieldRule RuleOf(EntryField field) {
  return kFields[Index(field)].rule;
}

std::string FieldText(EntryField field, std::string_view typed) {
  const FieldRule rule = RuleOf(field);
  std::string text = rule.upper_case ? UpperCase1252(typed) : std::string(typed);
  // The text is cut after upper-casing and counted in bytes: "dl1abc/portable" (15 characters) in
  // the call field becomes "DL1ABC/PORTABL".
  if (text.size() > rule.max_length) text.resize(rule.max_length);
  return text;
}

}  // namespace korvelant
