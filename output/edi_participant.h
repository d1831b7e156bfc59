// The VHF/UHF participant data of an EDI file: the header values the contest record does not
// hold, as the participant dialog (Tuhfteilnehmer, caption "VHF/UHF-Contest") shows them. The
// dialog opens with values taken from the contest record, the contest definition and the suite's
// own-station data (OpenEdiParticipant); the user completes them; the EDI writer uses the values
// at closing. The command line sets single fields by their lower-case names (SetEdiField).
//
// Texts are Windows-1252. The remarks are kept as one text whose lines are separated by "\n"
// (a "\r" before it is ignored when the lines are written).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "suite/settings_record.h"

namespace korvelant {

// The texts of the band list of the dialog ("Band", pband).
inline constexpr std::array<std::string_view, 15> kEdiBandTexts = {
    "50 MHz", "70 MHz", "144 MHz", "432 MHz", "1,3 GHz", "2,3 GHz", "3,4 GHz", "5,7 GHz",
    "10 GHz", "24 GHz", "47 GHz",  "76 GHz",  "120 GHz", "144 GHz", "248 GHz"};

struct EdiParticipant {
  // Group "Teilnehmer".
  std::string pcall;            // "Call"
  std::string ploc;             // "Locator"
  std::string padr1;            // "Adresszeile 1"
  std::string padr2;            // "Adresszeile 2"
  std::string psect = "1";      // "Teilnahmeklasse:"
  std::string pband;            // "Band": one of kEdiBandTexts, or empty
  std::string pclub1 = "DARC";  // "Club"
  std::string pclub2;           // "DOK"
  std::string remail;           // "EMail"
  // Group "zuständiger Funkamateur".
  std::string rname;         // "Name"
  std::string radr1;         // "Adresszeile 1"
  std::string radr2;         // "Adresszeile 2"
  std::string rpoco;         // "PLZ"
  std::string rcity;         // "Stadt"
  std::string rcoun = "DL";  // "Land"
  // Group "Mehrmann", "Teilnehmer (Rufzeichen mit ; trennen)".
  std::string mope1;
  std::string mope2;
  // Group "Station".
  std::string rtrx;    // "TRX"
  std::string rant;    // "Ant."
  std::string rpower;  // "Power"
  // "Bemerkungen, Ausrüstung": lines separated by "\n".
  std::string rremarks;

  friend bool operator==(const EdiParticipant&, const EdiParticipant&) = default;
};

// The values the dialog opens with:
//   pcall = OwnCall of the contest record; ploc = own locator; rname = own operator name;
//   padr2 = the whole "PLZ+Ort" text (station.town), rpoco = its text before the first blank,
//   rcity = its text after the first blank (empty without a blank); padr1 and radr2 = own street;
//   rcoun = own country; pclub2 = own DOK;
//   psect = the first character of the chosen class's description (the designed "1" stays while
//   no class is chosen);
//   pband = "144 MHz" when that description contains "2m", "432 MHz" when it contains "70cm"
//   (the second wins when both match), else empty.
// Every other field keeps its designed text (pclub1 "DARC") or stays empty.
EdiParticipant OpenEdiParticipant(const ContestRecord& contest, const ContestDefinition& definition,
                                  const OwnStationData& station);

// The lower-case names of the fields, in dialog order: pcall, ploc, padr1, padr2, psect, pband,
// pclub1, pclub2, remail, rname, radr1, radr2, rpoco, rcity, rcoun, mope1, mope2, rtrx, rant,
// rpower, rremarks.
const std::vector<std::string_view>& EdiFieldNames();

// Sets the field named `name` (one of EdiFieldNames, exact lower case) to `value`. For rremarks
// the two characters "\n" (backslash, n) in `value` stand for a line break, as the command line
// writes them; in every other field, a value of one header line, a line break (CR or LF) becomes
// a blank. False, with nothing changed, for a name that is no field.
[[nodiscard]] bool SetEdiField(EdiParticipant& participant, std::string_view name,
                               std::string_view value);

// The value of a field by name, or nullptr for a name that is no field.
const std::string* EdiField(const EdiParticipant& participant, std::string_view name);

}  // namespace korvelant
