// The Cabrillo 3.0 export that contest robots take: "START-OF-LOG: 3.0", the header tags
// (CONTEST, CALLSIGN, the CATEGORY-* tags the chosen class implies, CLAIMED-SCORE, the own
// station's name and address, OPERATORS, CREATED-BY), one "QSO:" line per contact in date and
// time order, and "END-OF-LOG:". Unlike the module's own Cabrillo-style file it follows the public
// format: tag values unquoted, QSO lines with the frequency in kHz (HF) or the band (50 MHz and
// up), the mode as CW, PH, FM, RY or DG, the date as yyyy-mm-dd and the time as hhmm, then the
// sent and the received call and exchange.
//
// Robots read plain ASCII: German letters are written as ae, oe, ue, ss, any other character
// outside ASCII as "?". Lines end with CR LF.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "output/export_writer.h"
#include "output/list_context.h"

namespace korvelant {

// The contest's name as a Cabrillo CONTEST value: upper case, German letters spelt out
// (Ä -> AE, ß -> SS), every run of other characters outside A-Z and 0-9 one "-", no "-" at either
// end; at most 32 characters, whole words dropped from the end while it is longer (a first word
// that is longer on its own is cut). "Kurzwellenaktivitätstag des Distriktes Nordsee" gives
// "KURZWELLENAKTIVITAETSTAG-DES".
std::string CabrilloContestName(std::string_view contest_name);

// A Windows-1252 text in plain ASCII as described above.
std::string CabrilloAscii(std::string_view text);

// The CATEGORY-* lines the chosen class implies (tag and value), in this order:
//   CATEGORY-OPERATOR: MULTI-OP when the class's description or name says "multi" or
//     "Mehrmann", else SINGLE-OP;
//   CATEGORY-ASSISTED: NON-ASSISTED or ASSISTED when the class says so;
//   CATEGORY-BAND: the band when the class permits exactly one band that Cabrillo names, else ALL;
//   CATEGORY-MODE: CW, SSB, FM, RTTY or DIGI when the class's modes all fall in one of these
//     groups, else MIXED;
//   CATEGORY-POWER: QRP, LOW ("LP", "low power") or HIGH ("HP", "high power", "QRO") when the
//     class says so;
//   CATEGORY-STATION: PORTABLE when the class says "portable";
//   CATEGORY-TRANSMITTER: SWL for a listener class.
std::vector<std::pair<std::string, std::string>> CabrilloCategories(const ExportContext& context);

// The frequency field of a QSO line: the frequency in kHz for the HF bands (the band's nominal
// frequency when none is stored or it lies outside the band), the band for 50 MHz and up ("50",
// "144", "432", "1.2G", "2.3G", "3.4G", "5.7G", "10G", "24G").
std::string Cabrillo3Frequency(const QsoRecord& qso);
// The mode field: CW, PH (SSB, AM), FM, RY (RTTY) or DG (every other mode).
std::string Cabrillo3Mode(std::string_view mode);

class Cabrillo3Writer {
 public:
  Cabrillo3Writer(const ExportContext& context, const ListTotals& totals, std::ostream& out);
  void Begin();
  // One line per contact, given in date and time order; a band-change marker gives none.
  void Record(const QsoRecord& qso);
  void End();

  std::string QsoLine(const QsoRecord& qso) const;

 private:
  const ExportContext& context_;
  const ListTotals& totals_;
  std::ostream& out_;
  std::string own_call_;
};

// The whole Cabrillo 3.0 file; `options` are not used.
FileStatus WriteCabrillo3File(const ExportContext& context, QsoSource& qsos,
                              const ExportOptions& options, std::ostream& out);

}  // namespace korvelant
