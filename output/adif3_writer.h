// The ADIF 3.1 export that today's logbooks read without loss: a title line, the header fields
// ADIF_VER, PROGRAMID, PROGRAMVERSION and CREATED_TIMESTAMP, "<EOH>", then one record per
// contact in date and time order, each on its own line and ending with "<EOR>".
//
// Unlike the module's own ADIF file it uses the standard fields (CALL, QSO_DATE, TIME_ON, BAND,
// FREQ, MODE and SUBMODE, RST_SENT, RST_RCVD, STX_STRING, SRX_STRING and the serial numbers STX
// and SRX, DARC_DOK, GRIDSQUARE, NAME, QTH, DXCC, QSL_SENT, QSL_RCVD, STATION_CALLSIGN,
// MY_GRIDSQUARE, CONTEST_ID, SWL) with standard values, and carries the module's own values as
// application fields APP_KORVELANT_... (points, QSO number, prefix, LDK, area, second call and a
// mode ADIF does not name). The file is UTF-8: names and places are written unchanged, and every
// length counts bytes. Lines end with CR LF.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "output/export_writer.h"
#include "output/list_context.h"

namespace korvelant {

inline constexpr std::string_view kAdif3Version = "3.1.4";
inline constexpr std::string_view kAdif3ProgramId = "Korvelant";

// One field: "<NAME:n>value", the value already UTF-8 and n its length in bytes.
std::string Adif3Field(std::string_view name, std::string_view utf8_value);

// The ADIF band of a band code: the compact band name, except "2190m" for the 2189 m band and
// "1.25cm" for 1.2 cm; empty for no band.
std::string Adif3Band(char band_code);

// The ADIF MODE and SUBMODE of a mode text. `mode` is empty when ADIF names no mode for it
// ("DIGI"): the text is then carried as APP_KORVELANT_MODE.
struct Adif3Mode {
  std::string mode;
  std::string submode;
};
Adif3Mode Adif3ModeOf(std::string_view mode_text);

class Adif3Writer {
 public:
  Adif3Writer(const ExportContext& context, std::ostream& out);
  void Begin();
  // One record per contact, given in date and time order; a band-change marker gives none.
  void Record(const QsoRecord& qso);
  void End() {}

  std::string QsoRecordText(const QsoRecord& qso) const;

 private:
  const ExportContext& context_;
  // The DXCC number of a prefix as DxccNumberOf gives it, kept per prefix: a log has few
  // distinct prefixes, and the lookup scans the entity table.
  const std::string& DxccNumber(const std::string& prefix) const;

  std::ostream& out_;
  std::string contest_id_;
  mutable std::map<std::string, std::string> dxcc_numbers_;
};

// The whole ADIF 3.1 file; `options` are not used.
FileStatus WriteAdif3File(const ExportContext& context, QsoSource& qsos,
                          const ExportOptions& options, std::ostream& out);

}  // namespace korvelant
