/*
 * Holds the EDI participant header values and reaches each field through one table of member
 * pointers. Lookup by name, the name list, SetEdiField and EdiField all go through FieldTable, so
 * a field added there becomes settable and readable by name. OpenEdiParticipant fills the opening
 * values from the contest record, the chosen class's description and the own-station data.
 */
#include "output/edi_participant.h"

#include <utility>

namespace korvelant {
namespace {

// One table of the fields, so that names, reading and writing can never disagree.
using FieldMember = std::string EdiParticipant::*;

// The table is built once, on first use, as a function-local static; its order is the order
// EdiFieldNames returns.
const std::vector<std::pair<std::string_view, FieldMember>>& FieldTable() {
  static const std::vector<std::pair<std::string_view, FieldMember>> table = {
      {"pcall", &EdiParticipant::pcall},       {"ploc", &EdiParticipant::ploc},
      {"padr1", &EdiParticipant::padr1},       {"padr2", &EdiParticipant::padr2},
      {"psect", &EdiParticipant::psect},       {"pband", &EdiParticipant::pband},
      {"pclub1", &EdiParticipant::pclub1},     {"pclub2", &EdiParticipant::pclub2},
      {"remail", &EdiParticipant::remail},     {"rname", &EdiParticipant::rname},
      {"radr1", &EdiParticipant::radr1},       {"radr2", &EdiParticipant::radr2},
      {"rpoco", &EdiParticipant::rpoco},       {"rcity", &EdiParticipant::rcity},
      {"rcoun", &EdiParticipant::rcoun},       {"mope1", &EdiParticipant::mope1},
      {"mope2", &EdiParticipant::mope2},       {"rtrx", &EdiParticipant::rtrx},
      {"rant", &EdiParticipant::rant},         {"rpower", &EdiParticipant::rpower},
      {"rremarks", &EdiParticipant::rremarks},
  };
  return table;
}

// Linear search with an exact, case-sensitive comparison; nullptr means no field has that name,
// which callers turn into false or nullptr.
FieldMember FindField(std::string_view name) {
  for (const auto& [field_name, member] : FieldTable()) {
    if (field_name == name) return member;
  }
  return nullptr;
}

// Turns each backslash followed by 'n' into one line break; a backslash before any other
// character, or at the end, stays. E.g. the characters a, backslash, n, b, backslash become a,
// line break, b, backslash.
std::string CommandLineBreaks(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += value[i];
    }
  }
  return text;
}

}  // namespace

EdiParticipant OpenEdiParticipant(const ContestRecord& contest, const ContestDefinition& definition,
                                  const OwnStationData& station) {
  EdiParticipant p;
  p.pcall = contest.Get(contest::kOwnCall);
  p.ploc = station.locator;
  p.rname = station.name;
  const std::string& postcode_place = station.town;
  // The town text is split at its first blank: "12345 Town" gives rpoco "12345" and rcity "Town".
  // Without a blank, substr(0, npos) puts the whole text into rpoco.
  const size_t blank = postcode_place.find(' ');
  p.rpoco = postcode_place.substr(0, blank);
  p.padr2 = postcode_place;
  p.rcity = blank == std::string::npos ? std::string() : postcode_place.substr(blank + 1);
  p.padr1 = station.street;
  p.radr2 = station.street;
  p.rcoun = station.country;
  p.pclub2 = station.dok;

  // Without a chosen class the description is empty, so psect keeps its default and pband stays
  // empty.
  const ContestClass* chosen = definition.Class(contest.Get(contest::kParticipationType));
  const std::string description = chosen != nullptr ? chosen->Description : std::string();
  if (!description.empty()) p.psect = description.substr(0, 1);
  if (description.find("2m") != std::string::npos) p.pband = "144 MHz";
  if (description.find("70cm") != std::string::npos) p.pband = "432 MHz";
  return p;
}

const std::vector<std::string_view>& EdiFieldNames() {
  // The names are copied once from the table, so they always match what FindField accepts.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const auto& entry : FieldTable()) list.push_back(entry.first);
    return list;
  }();
  return names;
}

bool SetEdiField(EdiParticipant& participant, std::string_view name, std::string_view value) {
  const FieldMember member = FindField(name);
  if (member == nullptr) return false;
  // Member pointers compare equal only for the same member; this picks out the remarks, the one
  // field that may hold several lines.
  if (member == &EdiParticipant::rremarks) {
    participant.*member = CommandLineBreaks(value);
    return true;
  }
  // Every other field is one header line: a line break in it would end the line early and
  // make the rest of the value a line of its own.
  std::string text(value);
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  participant.*member = std::move(text);
  return true;
}

const std::string* EdiField(const EdiParticipant& participant, std::string_view name) {
  const FieldMember member = FindField(name);
  // The pointer points into `participant` and is valid only while that object lives.
  return member == nullptr ? nullptr : &(participant.*member);
}

}  // namespace korvelant
